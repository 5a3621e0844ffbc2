#pragma once
// Hurts the Health of whatever its trigger collider touches (on the touched
// collider's object or one of its parents), on contact and again every tick
// of the contact once the target's invulnerability has worn off. It never
// hurts its owner (or the owner's children) and only hurts objects on the
// layers of TargetLayerMask.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

class Health;

class DamageOnTouch : public Component {
 public:
  int DamageCaused = 10;
  uint32_t TargetLayerMask = 0xFFFFFFFFu;  // bit n set: hurts objects on layer n
  float InvincibilityDuration = 0.5f;      // given to the target after each hit
  float FlickerDuration = 0.5f;
  // Velocity given to a CharacterController target: x away from this object,
  // y as is. Zero: no knockback. A target with a CharacterKnockback is pushed
  // by that ability instead (its own short distance, y as the hop).
  Vec2 DamageCausedKnockbackForce{0, 0};
  // Damage this object takes (on its own Health) whenever it hurts something.
  int DamageTakenOnHit = 0;
  std::vector<std::function<void(Health*)>> OnHitDamageable;
  void AddOnHitDamageable(std::function<void(Health*)> fn) { OnHitDamageable.push_back(std::move(fn)); }

  void SetOwner(GameObject* owner) { _owner = owner; }
  GameObject* Owner() const { return _owner.Get(); }
  // True when `target` is on a layer of TargetLayerMask.
  bool HurtsLayer(int layer) const;

  void OnTriggerEnter2D(Collider2D* other) override { Colliding(other); }
  void OnTriggerStay2D(Collider2D* other) override { Colliding(other); }
  // Applies the contact rules to one touched collider; true when it hurt it.
  bool Colliding(Collider2D* other);

 private:
  Ref<GameObject> _owner;
};

}  // namespace tz
