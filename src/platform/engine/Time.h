#pragma once
// Game clocks. The engine steps a fixed tick of 1/60 s; the time scale
// multiplies game time (0 holds it); UI animation reads the unscaled clock.
#include <cstdint>

namespace tz {

struct Time {
  static constexpr float kFixedDelta = 1.0f / 60.0f;  // seconds per tick
  double time = 0;            // scaled game seconds since the engine started
  double unscaledTime = 0;    // real seconds of ticks since the engine started
  float deltaTime = 0;        // scaled seconds of the current tick
  float unscaledDeltaTime = 0;
  float timeScale = 1;        // 0 pauses game time
  float gameSpeed = 1;        // the player's assist speed (0.6..1); multiplies the time scale
  uint64_t frameCount = 0;    // ticks so far
};

}  // namespace tz
