/*
 * Filters contacts through IsCollisionMarker; the finish marker itself is left in place.
 */
#include "presentation/HeartMove.h"

#include "presentation/EventosColision.h"

void HeartMove::OnTriggerEnter2D(tz::Collider2D* other) {
  if (!other) return;
  if (IsCollisionMarker(other->gameObject(), "EventosColision", 5)) engine().Destroy(gameObject());
}
