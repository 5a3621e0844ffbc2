/*
 * Shapes timed moves with easing curves and forwards feedback calls that tolerate a null player.
 */
#include "platform/framework/Timed.h"

#include "platform/engine/Math.h"
#include "platform/fx/FeedbackPlayer.h"

namespace tz {

float EvaluateCurve(MovementCurve curve, float t, const std::function<float(float)>& custom) {
  t = Clamp01(t);
  // The custom curve gets the clamped t, but its result is returned unclamped, so it may
  // overshoot.
  if (custom) return custom(t);
  switch (curve) {
    case MovementCurve::Linear: return t;
    case MovementCurve::EaseIn: return t * t;
    case MovementCurve::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    // The halves meet at 0.5; t = 0.25 gives 0.125.
    case MovementCurve::EaseInOut: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  }
  return t;
}

void PlayFeedbacksIfAny(FeedbackPlayer* f) {
  if (f) f->PlayFeedbacks();
}

void StopFeedbacksIfAny(FeedbackPlayer* f) {
  if (f) f->StopFeedbacks();
}

}  // namespace tz
