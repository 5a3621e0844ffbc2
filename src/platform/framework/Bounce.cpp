/*
 * Drives a body's fall and rebound by writing its vertical velocity each frame, with the body's
 * last move telling when it has landed.
 */
#include "platform/framework/Bounce.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace tz {

void Bounce::Awake() {
  _body = gameObject()->GetComponent<Body2D>();
  if (!_body) {
    Debug::LogError("Bounce on \"" + gameObject()->name() + "\" has no Body2D");
    return;
  }
  _body->collides = true;
}

void Bounce::Update() {
  if (!_body || !_body->IsActiveAndEnabled()) return;
  const float dt = engine().time().deltaTime;
  const bool landed = _body->lastMove().below && _body->velocity.y <= 0;
  if (landed) {
    // With the defaults the speeds are 6, 4.5, 3.375 and so on. The tenth would be 0.45, below
    // MinBounceSpeed, so nine bounces happen.
    float speed = BounceForce * std::pow(Damping, static_cast<float>(_bounces));
    if (speed >= MinBounceSpeed) {
      _body->velocity.y = speed;
      ++_bounces;
    } else {
      _body->velocity.y = 0;
    }
    return;
  }
  _body->velocity.y += Gravity * dt;
}

}  // namespace tz
