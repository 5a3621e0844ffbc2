/*
 * Turns a touch into a hit: both trigger callbacks lead to Colliding, which first rules out
 * contacts that must not count and only then acts. A hit deals damage, pushes the target, tells
 * the listeners and lastly charges this object's own Health.
 */
#include "platform/framework/DamageOnTouch.h"

#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterKnockback.h"
#include "platform/framework/Health.h"

namespace tz {

bool DamageOnTouch::HurtsLayer(int layer) const {
  // Shifting the 32-bit mask by a negative amount or by 32 and more is undefined, so such layers
  // match nothing.
  if (layer < 0 || layer >= 32) return false;
  return (TargetLayerMask >> layer) & 1u;
}

bool DamageOnTouch::Colliding(Collider2D* other) {
  if (!other || !IsActiveAndEnabled()) return false;
  GameObject* target = other->gameObject();
  if (!target || target == gameObject()) return false;
  if (GameObject* owner = _owner.Get())
    if (target == owner || target->IsChildOf(owner)) return false;
  if (!HurtsLayer(target->layer())) return false;
  Health* health = target->GetComponentInParent<Health>();
  // Ends here while the target is invulnerable, so a lasting contact does not repeat the push and
  // the listener calls every tick.
  if (!health || !health->CanTakeDamage()) return false;
  // Our own Health (a projectile's) is not a target.
  if (health->gameObject() == gameObject() || gameObject()->IsChildOf(health->gameObject())) return false;

  health->Damage(DamageCaused, gameObject(), FlickerDuration, InvincibilityDuration);
  if (DamageCausedKnockbackForce.x != 0 || DamageCausedKnockbackForce.y != 0) {
    float side = health->gameObject()->position().x >= gameObject()->position().x ? 1.0f : -1.0f;
    if (auto* kb = health->gameObject()->GetComponent<CharacterKnockback>())
      kb->Knock(side, DamageCausedKnockbackForce.y);  // a short push of its own length
    else if (auto* cc = health->gameObject()->GetComponent<CharacterController>())
      cc->SetForce({DamageCausedKnockbackForce.x * side, DamageCausedKnockbackForce.y});
  }
  // Runs over a copy, so a listener that adds another does not invalidate the loop.
  auto listeners = OnHitDamageable;
  for (auto& fn : listeners)
    if (fn) fn(health);
  if (DamageTakenOnHit > 0)
    if (Health* self = gameObject()->GetComponentInParent<Health>()) self->Damage(DamageTakenOnHit, target, 0, 0);
  return true;
}

}  // namespace tz
