/*
 * Interpolates from the recorded start to the target's current position, so a finish that moves is
 * still followed. While no target resolves, the clock stands still and the error is logged once.
 */
#include "presentation/HeartTravel.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

void HeartTravel::Start() {
  _from = gameObject()->position();
  _elapsed = 0;
  _started = true;
}

float HeartTravel::Progress() const {
  // A zero or negative duration arrives on the first update instead of dividing by zero.
  if (_duration <= 0) return 1;
  return tz::Clamp01(_elapsed / _duration);
}

void HeartTravel::Update() {
  tz::GameObject* target = _target.Get();
  if (!target) {
    if (!_reportedNoTarget) tz::Debug::LogError("HeartTravel: no finish to travel to");
    _reportedNoTarget = true;
    return;
  }
  if (!_started) Start();
  if (_arrived) {
    gameObject()->SetPosition(target->position());
    return;
  }
  _elapsed += engine().time().deltaTime;
  float t = Progress();
  // At t = 0.25 this gives 0.0625 * 2.5 = 0.156, at 0.5 exactly half.
  float eased = t * t * (3 - 2 * t);  // smoothstep: gentle start and landing
  tz::Vec3 to = target->position();
  tz::Vec3 p = _from + (to - _from) * eased;
  p.y += std::sin(2 * kPi * _bobFrequency * _elapsed) * _bobHeight * (1 - t);
  gameObject()->SetPosition(p);
  if (t >= 1) {
    gameObject()->SetPosition(to);
    _arrived = true;
  }
}
