#pragma once
// A weapon that hits what is in front of its owner: on each use it switches on
// a damage area (a trigger Collider2D + DamageOnTouch on a child object it
// creates, on the weapon's layer) for ActiveDuration seconds, after
// InitialDelay, placed AreaOffset ahead of the way the owner faces.
#include <cstdint>

#include "platform/framework/Weapon.h"

namespace tz {

class DamageOnTouch;

class MeleeWeapon : public Weapon {
 public:
  int DamageCaused = 10;             // read at each use (game components change it)
  Vec2 AreaSize{1, 1};
  Vec2 AreaOffset{1, 0};             // x is forward: mirrored when facing left
  float InitialDelay = 0;
  float ActiveDuration = 0.15f;
  uint32_t TargetLayerMask = 0xFFFFFFFFu;
  float InvincibilityDuration = 0.5f;
  Vec2 KnockbackForce{0, 0};

  MeleeWeapon();
  void Initialization() override;
  void WeaponUse() override;
  void EnableDamageArea();
  void DisableDamageArea();
  GameObject* damageArea() const { return _area.Get(); }
  DamageOnTouch* damageOnTouch() const { return _damage.Get(); }

 private:
  bool FacingRight() const;
  Ref<GameObject> _area;
  Ref<DamageOnTouch> _damage;
};

}  // namespace tz
