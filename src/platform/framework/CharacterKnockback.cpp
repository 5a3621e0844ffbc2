#include "platform/framework/CharacterKnockback.h"

#include <algorithm>

#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"

namespace tz {

void CharacterKnockback::Knock(float side, float hop) {
  if (!_character) _character = gameObject()->GetComponent<Character>();
  if (!_controller) _controller = gameObject()->GetComponent<CharacterController>();
  if (!_controller || Distance <= 0 || Duration <= 0) return;
  _side = side >= 0 ? 1.0f : -1.0f;
  _left = Distance;
  _stopNext = false;
  _controller->SetHorizontalForce(_side * Distance / Duration);
  if (hop > 0) _controller->SetVerticalForce(std::min(hop, MaxHop));
  // Walking waits until the push is over (ProcessAbility ends it sooner).
  if (auto* walk = gameObject()->GetComponent<CharacterHorizontalMovement>())
    walk->WallJumpLockTimer = std::max(walk->WallJumpLockTimer, Duration * 2);
}

void CharacterKnockback::ProcessAbility() {
  if (_stopNext) {
    _stopNext = false;
    Stop();
    return;
  }
  if (_left <= 0 || !_controller) return;
  const float dt = DeltaTime();
  if (dt <= 0) return;
  // The part of the distance this tick moves (the body moves after the abilities).
  const float step = std::min(Distance / Duration * dt, _left);
  _left -= step;
  _controller->SetHorizontalForce(_side * step / dt);
  // After the last step no speed is left from the hit.
  if (_left <= 1e-4f) {
    _left = 0;
    _stopNext = true;
  }
}

void CharacterKnockback::Stop() {
  _left = 0;
  if (auto* walk = gameObject()->GetComponent<CharacterHorizontalMovement>()) walk->WallJumpLockTimer = 0;
  if (_controller) _controller->SetHorizontalForce(0);
}

void CharacterKnockback::ResetAbility() {
  _left = 0;
  _side = 0;
  _stopNext = false;
}

}  // namespace tz
