/*
 * Steers the controller's horizontal speed from one stored input value. HandleInput fills that
 * value for players and SetHorizontalMove for other callers; ProcessAbility then moves the current
 * speed toward input times MovementSpeed in a limited step. Other abilities influence it through
 * its public fields, as crouching does with MovementForbidden and MovementSpeed. The Walking and
 * Running states are only read here, for the animator.
 */
#include "platform/framework/CharacterHorizontalMovement.h"

#include <cmath>

#include "platform/framework/CharacterController.h"
#include "platform/framework/InputManager.h"

namespace tz {

void CharacterHorizontalMovement::Initialization() {
  CharacterAbility::Initialization();
  ResetHorizontalSpeed();
}

void CharacterHorizontalMovement::HandleInput() {
  if (_character && _character->characterType == CharacterType::Player && _inputManager)
    _horizontalInput = _inputManager->PrimaryMovement().x;
}

void CharacterHorizontalMovement::ProcessAbility() {
  if (!_controller || !_character) return;
  float dt = DeltaTime();
  if (WallJumpLockTimer > 0) {
    WallJumpLockTimer -= dt;
    // Returning here also skips the facing change, so input cannot turn the character during the
    // lock.
    return;
  }
  // Without permission the speed is left as it is, whereas MovementForbidden sets it to 0.
  if (!AbilityPermitted) return;
  if (_character->movementState() == MovementState::Dashing) return;  // the dash owns the speed
  if (MovementForbidden) {
    _controller->SetHorizontalForce(0);
    return;
  }
  float in = std::fabs(_horizontalInput) < InputThreshold ? 0.0f : _horizontalInput;
  if (in > 0 && !_character->isFacingRight()) _character->Face(FacingDirection::Right);
  if (in < 0 && _character->isFacingRight()) _character->Face(FacingDirection::Left);
  bool grounded = _controller->state().isGrounded;
  float current = _controller->speed().x;
  float target = in * MovementSpeed;
  float rate;
  if (in != 0) rate = grounded ? GroundAcceleration : AirAcceleration;
  else rate = grounded ? GroundFriction : AirFriction;
  // At a dt of 0.02 s, GroundAcceleration 60 allows 1.2 units/s per tick, so going from rest to 6
  // takes 5 ticks.
  _controller->SetHorizontalForce(MoveTowards(current, target, rate * dt));
}

void CharacterHorizontalMovement::InitializeAnimatorParameters() {
  RegisterAnimatorParameter("Walking", _walkingParam);
  RegisterAnimatorParameter("Running", _runningParam);
}

void CharacterHorizontalMovement::UpdateAnimator() {
  if (!_character) return;
  UpdateAnimatorBool(_walkingParam, _character->movementState() == MovementState::Walking);
  UpdateAnimatorBool(_runningParam, _character->movementState() == MovementState::Running);
}

void CharacterHorizontalMovement::ResetAbility() {
  _horizontalInput = 0;
  WallJumpLockTimer = 0;
  MovementForbidden = false;
  ResetHorizontalSpeed();
}

}  // namespace tz
