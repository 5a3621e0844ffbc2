/*
 * Drives one reusable damage area by timers: Initialization builds it once and leaves it off,
 * WeaponUse starts or schedules EnableDamageArea, and that in turn schedules DisableDamageArea.
 * The timers go by name, so the strings bound in the constructor must match those given to Invoke
 * and CancelInvoke.
 */
#include "platform/framework/MeleeWeapon.h"

#include "platform/framework/Character.h"
#include "platform/framework/DamageOnTouch.h"

namespace tz {

MeleeWeapon::MeleeWeapon() {
  Bind<&MeleeWeapon::EnableDamageArea>("EnableDamageArea");
  Bind<&MeleeWeapon::DisableDamageArea>("DisableDamageArea");
}

void MeleeWeapon::Initialization() {
  Weapon::Initialization();
  if (_area.Get()) return;
  engine().Build([&] {
    GameObject* area = engine().CreateObject("MeleeDamageArea", gameObject());
    area->SetLayer(gameObject()->layer());
    auto* col = area->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = AreaSize;
    _damage = area->AddComponent<DamageOnTouch>();
    _area = area;
  });
  if (GameObject* a = _area.Get()) a->SetActive(false);
}

bool MeleeWeapon::FacingRight() const {
  if (Character* c = _owner.Get()) return c->isFacingRight();
  return !Flipped;
}

void MeleeWeapon::WeaponUse() {
  Weapon::WeaponUse();
  if (!_area.Get()) Initialization();
  // Drops the timers of an earlier use, whose pending switch-off could otherwise cut this one
  // short.
  CancelInvoke("EnableDamageArea");
  CancelInvoke("DisableDamageArea");
  if (InitialDelay > 0) Invoke("EnableDamageArea", InitialDelay);
  else EnableDamageArea();
}

void MeleeWeapon::EnableDamageArea() {
  GameObject* area = _area.Get();
  DamageOnTouch* dot = _damage.Get();
  if (!area || !dot) return;
  // Copied at switch-on, so values changed during InitialDelay still count for this hit.
  dot->DamageCaused = DamageCaused;
  dot->TargetLayerMask = TargetLayerMask;
  dot->InvincibilityDuration = InvincibilityDuration;
  dot->DamageCausedKnockbackForce = KnockbackForce;
  if (Character* c = _owner.Get()) dot->SetOwner(c->gameObject());
  if (auto* col = area->GetComponent<Collider2D>()) col->size = AreaSize;
  // World placement ahead of the owner, independent of the weapon's own flip.
  GameObject* ref = _owner.Get() ? _owner.Get()->gameObject() : gameObject();
  Vec3 p = ref->position();
  // With the reference object at x 5 and AreaOffset.x 1, the area lands at 6 facing right and at 4
  // facing left.
  area->SetPosition(Vec3{p.x + (FacingRight() ? AreaOffset.x : -AreaOffset.x), p.y + AreaOffset.y, p.z});
  area->SetActive(true);
  CancelInvoke("DisableDamageArea");
  Invoke("DisableDamageArea", ActiveDuration);
}

void MeleeWeapon::DisableDamageArea() {
  if (GameObject* area = _area.Get()) area->SetActive(false);
}

}  // namespace tz
