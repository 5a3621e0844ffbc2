/*
 * Spends a distance budget along the path in each physics step, with Advance picking the next
 * point on every arrival. The net movement of the step ends up in _lastDelta, which is zeroed when
 * the platform stands still.
 */
#include "platform/framework/MovingPlatform.h"

namespace tz {

void MovingPlatform::Awake() {
  Body2D::Awake();
  if (!_originSet) {
    _origin = gameObject()->position();
    _originSet = true;
  }
}

void MovingPlatform::ResetPath() {
  _index = 0;
  _direction = 1;
  _ended = false;
  gameObject()->SetPosition(_origin + (PathElements.empty() ? Vec3{} : PathElements[0]));
}

void MovingPlatform::Advance() {
  // The path must not be empty here, as Loop divides by n; PhysicsStep returns early in that case.
  const int n = static_cast<int>(PathElements.size());
  switch (CycleOption) {
    case CycleOptions::Loop:
      _index = (_index + 1) % n;
      break;
    case CycleOptions::OnlyOnce:
      if (_index + 1 >= n) _ended = true;
      else ++_index;
      break;
    case CycleOptions::BackAndForth:
      if (_index + _direction >= n || _index + _direction < 0) _direction = -_direction;
      _index += _direction;
      break;
  }
}

void MovingPlatform::PhysicsStep(float dt) {
  _lastMove = {};
  const int n = static_cast<int>(PathElements.size());
  if (!CanMove || n == 0 || _ended || Speed <= 0) {
    _lastDelta = {0, 0};
    return;
  }
  // On a single-point path BackAndForth steps outside the list, so the index is brought back
  // before use.
  if (_index < 0 || _index >= n) _index = 0;
  const Vec3 start = gameObject()->position();
  Vec3 pos = start;
  // At Speed 2 and dt 0.1 this is 0.2: a point 0.05 away leaves 0.15 for the next leg. Coinciding
  // points use up nothing, hence the loop's guard.
  float budget = Speed * dt;
  // Spends the whole step's distance, turning at points on the way.
  for (int guard = 0; guard < 2 * n + 2 && budget > 0 && !_ended; ++guard) {
    Vec3 target = _origin + PathElements[_index];
    Vec3 d = target - pos;
    float len = d.Length();
    if (len <= budget) {
      pos = target;
      budget -= len;
      Advance();
      if (n == 1) break;
    } else {
      pos = pos + d * (budget / len);
      budget = 0;
    }
  }
  gameObject()->SetPosition(pos);
  _lastDelta = Vec2{pos.x - start.x, pos.y - start.y};
}

}  // namespace tz
