/*
 * Keeps one flash per engine and computes its fading alpha from the clock on demand, so nothing
 * has to update it; a new Trigger replaces the running flash.
 */
#include "platform/fx/ScreenFlash.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace tz {

namespace {
double Now() { return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0; }
}  // namespace

void ScreenFlash::Trigger(Tint tint, float duration) {
  if (reduced) {
    // With the setting on, alpha 0.8 for 0.2 s becomes 0.2 for 0.5 s.
    tint.a = std::min(tint.a, kReducedAlpha);
    duration = std::max(duration, kReducedMinSeconds);
  }
  State& st = S();
  st.tint = tint;
  st.start = Now();
  st.duration = duration;
}

void ScreenFlash::Stop() { S().duration = 0; }

FlashState ScreenFlash::Current() {
  const State& st = S();
  FlashState s;
  s.color = st.tint;
  if (st.duration <= 0) return s;
  double t = (Now() - st.start) / st.duration;
  if (t < 0 || t >= 1) return s;
  s.alpha = st.tint.a * static_cast<float>(1.0 - t);
  return s;
}

}  // namespace tz
