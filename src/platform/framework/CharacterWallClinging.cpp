/*
 * Slows the fall of a character pushing against a wall and launches it away on Jump. HandleInput
 * stores the press, and ProcessAbility uses or drops it in the same tick across three cases:
 * clinging, letting go, and a short window afterwards. _sinceLeftWall holds the age of that window
 * in seconds, or -1 when it is closed. The launch borrows CharacterJump's JumpStart, while
 * CharacterJump asks WallJumpReady so that one press does not start two jumps.
 */
#include "platform/framework/CharacterWallClinging.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/InputManager.h"

namespace tz {

void CharacterWallClinging::HandleInput() {
  if (!_inputManager || !_character || _character->characterType != CharacterType::Player) return;
  _horizontalInput = _inputManager->PrimaryMovement().x;
  if (_inputManager->Down("Jump")) _jumpPressed = true;
}

void CharacterWallClinging::StopClinging() {
  _clinging = false;
  // Another ability may already have set its own state, which must not be overwritten with
  // Falling.
  if (_character && _character->movementState() == MovementState::WallClinging)
    _character->ChangeMovementState(MovementState::Falling);
}

bool CharacterWallClinging::Blocked() const {
  MovementState ms = _character->movementState();
  return ms == MovementState::Dashing || _character->CastBlocks(kCastBlocksWallCling) ||
         ms == MovementState::Attacking;
}

float CharacterWallClinging::CoyoteTime() const {
  auto* j = _character ? _character->FindAbility<CharacterJump>() : nullptr;
  return j ? j->CoyoteTime : 0.1f;
}

bool CharacterWallClinging::WallJumpReady() const {
  if (!AbilityPermitted || !_controller || !_character || _controller->state().isGrounded) return false;
  return (_clinging || _sinceLeftWall >= 0) && !Blocked();
}

void CharacterWallClinging::ProcessAbility() {
  bool jump = _jumpPressed;
  _jumpPressed = false;
  if (!_controller || !_character) return;
  if (!AbilityPermitted) {
    if (_clinging) StopClinging();
    _sinceLeftWall = -1;
    return;
  }
  // The state may have been taken by another ability (dash, a spell).
  if (_clinging && _character->movementState() != MovementState::WallClinging) {
    _clinging = false;
    _sinceLeftWall = -1;
  }

  const ControllerState& st = _controller->state();
  bool blocked = Blocked();
  bool pushRight = _horizontalInput > InputThreshold;
  bool pushLeft = _horizontalInput < -InputThreshold;
  bool wall = (pushRight && _controller->TouchingWall(true)) || (pushLeft && _controller->TouchingWall(false));
  // Upward speed prevents a cling, so a jump beside a wall keeps rising until that speed is spent.
  bool cling = !blocked && !st.isGrounded && _controller->speed().y <= 0 && wall;

  if (cling) {
    if (!_clinging) {
      _clinging = true;
      // Kept for the launch, since the input may be released or reversed by the time Jump comes.
      _wallOnRight = pushRight;
      _character->ChangeMovementState(MovementState::WallClinging);
      if (auto* j = _character->FindAbility<CharacterJump>()) j->ResetNumberOfJumps();
      PlayAbilityStartFeedbacks();
    }
    if (jump) {
      WallJump();
      return;
    }
    // The controller resets the factor to 1 after each step, so it is set again every clinging
    // tick. A factor of 0.5 would turn a cap of 18 into 9 units/s.
    _controller->fallSlowFactor = WallClingingSlowFactor;
    float cap = _controller->settings.maxFallSpeed * WallClingingSlowFactor;
    if (_controller->speed().y < -cap) _controller->SetVerticalForce(-cap);
  } else if (_clinging) {
    // Letting go: Jump on this very tick still jumps off the wall, and so
    // does one within the coyote time after.
    if (jump && !blocked && !st.isGrounded) {
      JumpOffWall();
      return;
    }
    StopClinging();
    _sinceLeftWall = st.isGrounded ? -1.0f : 0.0f;
  } else if (_sinceLeftWall >= 0) {
    if (st.isGrounded || blocked) {
      _sinceLeftWall = -1;
    } else if (jump) {
      JumpOffWall();
    } else {
      _sinceLeftWall += DeltaTime();
      // The small margin absorbs rounding in the summed ticks: five steps of 0.02 s still count as
      // within 0.1 s.
      if (_sinceLeftWall > CoyoteTime() + 1e-4f) _sinceLeftWall = -1;
    }
  }
}

void CharacterWallClinging::WallJump() {
  if (!_clinging || !_controller || !_character) return;
  JumpOffWall();
}

void CharacterWallClinging::JumpOffWall() {
  float away = _wallOnRight ? -1.0f : 1.0f;
  _clinging = false;
  _sinceLeftWall = -1;
  auto* jump = _character->FindAbility<CharacterJump>();
  // Must come before the state change below, because JumpStart sets Jumping or DoubleJumping
  // itself. It also spends a jump: of two refilled by the cling, one is left.
  if (jump) jump->JumpStart();
  else _controller->SetVerticalForce(std::sqrt(2.0f * std::fabs(_controller->settings.gravity) * 3.2f));
  _controller->SetHorizontalForce(away * WallJumpHorizontalSpeed);
  // Without the lock, input still held toward the wall would work against the push away.
  if (auto* hm = _character->FindAbility<CharacterHorizontalMovement>()) hm->WallJumpLockTimer = WallJumpInputLockDuration;
  _character->Face(away > 0 ? FacingDirection::Right : FacingDirection::Left);
  _character->ChangeMovementState(MovementState::WallJumping);
}

void CharacterWallClinging::InitializeAnimatorParameters() { RegisterAnimatorParameter("WallClinging", _param); }

void CharacterWallClinging::UpdateAnimator() {
  if (_character) UpdateAnimatorBool(_param, _character->movementState() == MovementState::WallClinging);
}

void CharacterWallClinging::ResetAbility() {
  _clinging = false;
  _sinceLeftWall = -1;
  _jumpPressed = false;
  _horizontalInput = 0;
}

// Unlike ResetAbility, this goes through StopClinging, so a character whose ability is switched
// off mid-cling does not stay in WallClinging.
void CharacterWallClinging::OnDisable() {
  if (_clinging) StopClinging();
  _sinceLeftWall = -1;
  _jumpPressed = false;
}

}  // namespace tz
