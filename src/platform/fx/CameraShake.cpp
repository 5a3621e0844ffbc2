#include "platform/fx/CameraShake.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace tz {

float CameraShake::_amplitude = 0;
double CameraShake::_start = 0;
float CameraShake::_duration = 0;
bool CameraShake::reduced = false;

namespace {
double Now() { return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0; }
}  // namespace

float CameraShake::CurrentAmplitude(double now) {
  if (_duration <= 0) return 0;
  double t = (now - _start) / _duration;
  if (t < 0 || t >= 1) return 0;
  return _amplitude * static_cast<float>(1.0 - t);
}

void CameraShake::Trigger(float amplitude, float duration) {
  double now = Now();
  if (reduced) amplitude *= kReducedScale;
  // A weaker shake does not cut a stronger one short.
  if (CurrentAmplitude(now) > amplitude) return;
  _amplitude = amplitude;
  _start = now;
  _duration = duration;
}

void CameraShake::Stop() { _duration = 0; }

bool CameraShake::Active() { return CurrentAmplitude(Now()) > 0; }

Vec2 CameraShake::Offset() {
  double now = Now();
  float a = CurrentAmplitude(now);
  if (a <= 0) return {};
  // Two incommensurate frequencies: a deterministic jitter that uses no random draws.
  double t = now - _start;
  return {a * static_cast<float>(std::sin(t * 71.0)), a * static_cast<float>(std::sin(t * 53.0 + 1.3))};
}

}  // namespace tz
