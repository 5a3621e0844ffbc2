#include "platform/fx/ScreenFlash.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace tz {

Tint ScreenFlash::_tint{1, 1, 1, 0};
double ScreenFlash::_start = 0;
float ScreenFlash::_duration = 0;
bool ScreenFlash::reduced = false;

namespace {
double Now() { return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0; }
}  // namespace

void ScreenFlash::Trigger(Tint tint, float duration) {
  if (reduced) {
    tint.a = std::min(tint.a, kReducedAlpha);
    duration = std::max(duration, kReducedMinSeconds);
  }
  _tint = tint;
  _start = Now();
  _duration = duration;
}

void ScreenFlash::Stop() { _duration = 0; }

FlashState ScreenFlash::Current() {
  FlashState s;
  s.color = _tint;
  if (_duration <= 0) return s;
  double t = (Now() - _start) / _duration;
  if (t < 0 || t >= 1) return s;
  s.alpha = _tint.a * static_cast<float>(1.0 - t);
  return s;
}

}  // namespace tz
