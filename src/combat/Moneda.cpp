/*
 * Adds the coin's value to TheManager's running total; without a manager it only logs, and the
 * coin still plays its feedback and is used up.
 */
#include "combat/Moneda.h"

#include "core/ProfileKeys.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"

void Moneda::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other || !other->gameObject() || !other->gameObject()->CompareTag("Player")) return;
  if (TheManager* m = TheManager::_instance.Get()) m->_coins = SatAdd(m->_coins, PointsToAdd);
  else tz::Debug::Log("Moneda: no TheManager to add the coins to");
  if (tz::FeedbackPlayer* f = PickFeedbacks.Get()) f->PlayFeedbacks();
  // Comes last, so the feedback starts while the coin is still active.
  if (DisableObjectOnPick) gameObject()->SetActive(false);
}
