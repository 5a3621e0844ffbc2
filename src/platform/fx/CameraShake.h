#pragma once
// Camera shake: an offset (world units) that the camera adds to its view
// centre. It decays linearly to zero over its duration of unscaled time.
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
  static bool reduced;
  static constexpr float kReducedScale = 0.25f;

 private:
  static float CurrentAmplitude(double now);
  static float _amplitude;
  static double _start;
  static float _duration;
};

}  // namespace tz
