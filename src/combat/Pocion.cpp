/*
 * Heals the player by a share of the maximum health, not of the health that is missing, then
 * refreshes the health bar.
 */
#include "combat/Pocion.h"

#include <algorithm>

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/framework/Health.h"

void Pocion::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other || !other->gameObject() || !other->gameObject()->CompareTag("Player")) return;
  tz::Health* h = other->gameObject()->GetComponentInParent<tz::Health>();
  if (!h) {
    tz::Debug::Log("Pocion: the player has no Health to heal");
  } else if (h->CurrentHealth < h->MaximumHealth) {
    // With a maximum of 90, an amount of 0.25 gives 22.5, cut to 22; from 80 health the sum of 102
    // is capped at 90.
    const int cura = TruncateToInt(_cantidadVida * static_cast<float>(h->MaximumHealth));
    // A negative amount from bad scene data never takes the health below 0.
    h->CurrentHealth = std::clamp(SatAdd(h->CurrentHealth, cura), 0, h->MaximumHealth);
    h->UpdateHealthBar(true);
  }
  if (tz::FeedbackPlayer* f = _RecoverFeedbacks.Get()) f->PlayFeedbacks();
  gameObject()->SetActive(false);
}
