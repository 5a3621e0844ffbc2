#pragma once
// Camera shake: an offset (world units) that the camera adds to its view
// centre. It decays linearly to zero over its duration of unscaled time.
#include "platform/engine/EngineRef.h"
#include "platform/engine/Math.h"

namespace tz {

class CameraShake {
 public:
  // Starts (or replaces with a stronger one) a shake of `amplitude` world units.
  static void Trigger(float amplitude, float duration);
  static void Stop();
  // Current offset; zero when no shake runs.
  static Vec2 Offset();
  static bool Active();
  // Player setting: shakes start at kReducedScale of their amplitude.
  struct ReducedTag;
  static inline EngineValue<bool, ReducedTag> reduced;
  static constexpr float kReducedScale = 0.25f;

 private:
  // The running shake, kept by the current engine.
  struct State {
    float amplitude = 0;
    double start = 0;
    float duration = 0;
  };
  static State& S() { return Engine::CurrentOrStandIn().Get<State>(); }
  static float CurrentAmplitude(double now);
};

}  // namespace tz
