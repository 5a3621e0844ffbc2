#pragma once
// Small shared helpers of the combat and level-object components: easing
// curves for timed moves and null-safe feedback calls.
#include <functional>

namespace tz {

class FeedbackPlayer;

// Shape of a timed move: maps elapsed fraction 0..1 to travelled fraction 0..1.
enum class MovementCurve { Linear, EaseIn, EaseOut, EaseInOut };

// Travelled fraction for `t` (clamped to 0..1). A custom curve, when set, wins.
float EvaluateCurve(MovementCurve curve, float t, const std::function<float(float)>& custom = {});

// Plays / stops a feedback player when there is one.
void PlayFeedbacksIfAny(FeedbackPlayer* f);
void StopFeedbacksIfAny(FeedbackPlayer* f);

}  // namespace tz
