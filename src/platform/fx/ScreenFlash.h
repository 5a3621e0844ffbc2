#pragma once
// Full-screen colour flash that the renderer draws over the frame. One flash
// at a time; its alpha decays linearly to 0 over its duration of unscaled time.
#include "platform/engine/EngineRef.h"
#include "platform/engine/Ui.h"

namespace tz {

struct FlashState {
  Tint color{1, 1, 1, 0};
  float alpha = 0;  // 0 = nothing drawn
};

class ScreenFlash {
 public:
  // Starts a flash of `tint` (its alpha is the peak alpha) lasting `duration` s.
  static void Trigger(Tint tint, float duration);
  static void Stop();
  // The flash as of the current engine's unscaled time.
  static FlashState Current();
  static bool Active() { return Current().alpha > 0; }
  // Player setting: flashes are drawn at most kReducedAlpha strong and never
  // shorter than kReducedMinSeconds, so nothing strobes.
  struct ReducedTag;
  static inline EngineValue<bool, ReducedTag> reduced;
  static constexpr float kReducedAlpha = 0.2f;
  static constexpr float kReducedMinSeconds = 0.5f;

 private:
  // The running flash, kept by the current engine.
  struct State {
    Tint tint{1, 1, 1, 0};
    double start = 0;
    float duration = 0;
  };
  static State& S() { return Engine::CurrentOrStandIn().Get<State>(); }
};

}  // namespace tz
