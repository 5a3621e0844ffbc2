#include "platform/fx/CameraShake.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace tz {

namespace {
double Now() { return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0; }
}  // namespace

float CameraShake::CurrentAmplitude(double now) {
  const State& s = S();
  if (s.duration <= 0) return 0;
  double t = (now - s.start) / s.duration;
  if (t < 0 || t >= 1) return 0;
  return s.amplitude * static_cast<float>(1.0 - t);
}

void CameraShake::Trigger(float amplitude, float duration) {
  double now = Now();
  if (reduced) amplitude *= kReducedScale;
  // A weaker shake does not cut a stronger one short.
  if (CurrentAmplitude(now) > amplitude) return;
  State& s = S();
  s.amplitude = amplitude;
  s.start = now;
  s.duration = duration;
}

void CameraShake::Stop() { S().duration = 0; }

bool CameraShake::Active() { return CurrentAmplitude(Now()) > 0; }

Vec2 CameraShake::Offset() {
  double now = Now();
  float a = CurrentAmplitude(now);
  if (a <= 0) return {};
  // Two incommensurate frequencies: a deterministic jitter that uses no random draws.
  double t = now - S().start;
  return {a * static_cast<float>(std::sin(t * 71.0)), a * static_cast<float>(std::sin(t * 53.0 + 1.3))};
}

}  // namespace tz
