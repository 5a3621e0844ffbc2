/*
 * Turns a Jump press into a ground jump, an air jump or a drop through a one-way platform.
 * HandleInput only records the press, the release and Down; ProcessAbility then refreshes the jump
 * count and timers from the controller's state, cuts a released jump, and last decides what a
 * waiting press does. JumpStart checks no conditions, so the wall ability can call it too. Both
 * abilities see the same press, and this one gives it up when WallJumpReady is true.
 */
#include "platform/framework/CharacterJump.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/InputManager.h"

namespace tz {

void CharacterJump::Initialization() {
  CharacterAbility::Initialization();
  NumberOfJumpsLeft = NumberOfJumps;
}

// From v² = 2gh: gravity -45 and height 3.2 give sqrt(288), about 17 units/s. The fall multiplier
// plays no part, since the controller applies it only on the way down.
float CharacterJump::JumpSpeed() const {
  float g = _controller ? std::fabs(_controller->settings.gravity) : 45.0f;
  return std::sqrt(2.0f * g * std::max(0.0f, JumpHeight));
}

void CharacterJump::ResetNumberOfJumps() {
  NumberOfJumpsLeft = NumberOfJumps;
  _leftGroundByJump = false;
  _airTimer = 0;
}

void CharacterJump::HandleInput() {
  if (!_inputManager || !_character || _character->characterType != CharacterType::Player) return;
  if (_inputManager->Down("Jump")) _bufferTimer = InputBufferDuration;
  if (_jumping && !_inputManager->Held("Jump")) _released = true;
  _downHeld = _inputManager->PrimaryMovement().y < -0.5f;
}

void CharacterJump::JumpStart() {
  if (!_controller || !_character) return;
  bool grounded = _controller->state().isGrounded;
  bool groundJump = grounded || (!_leftGroundByJump && _airTimer <= CoyoteTime);
  _controller->SetVerticalForce(JumpSpeed());
  NumberOfJumpsLeft = std::max(0, NumberOfJumpsLeft - 1);
  _bufferTimer = 0;
  _jumpTimer = 0;
  _jumping = true;
  _released = false;
  _leftGroundByJump = true;
  _character->ChangeMovementState(groundJump ? MovementState::Jumping : MovementState::DoubleJumping);
  PlayAbilityStartFeedbacks();
}

void CharacterJump::DropThroughOneWay() {
  _bufferTimer = 0;
  _dropTimer = OneWayDropDuration;
  _leftGroundByJump = true;  // a drop is no ground jump: coyote time does not apply
  _controller->dropThroughOneWay = true;
  _character->ChangeMovementState(MovementState::Falling);
}

void CharacterJump::ProcessAbility() {
  if (!_controller || !_character) return;
  float dt = DeltaTime();
  const ControllerState& st = _controller->state();
  MovementState ms = _character->movementState();
  bool rising = _controller->speed().y > 0;

  if (_dropTimer > 0) {
    _dropTimer -= dt;
    // The controller clears this flag after each physics step, so it is raised again every tick
    // until the timer runs out.
    _controller->dropThroughOneWay = true;
  }
  // Upward speed rules out a landing even while the controller still reports ground from its last
  // step.
  if ((st.isGrounded && !rising) || ms == MovementState::WallClinging) {
    ResetNumberOfJumps();
    if (st.isGrounded) _jumping = false;
  } else {
    _airTimer += dt;
    // Walked off a ledge and the coyote time ran out: the ground jump is gone.
    if (!_leftGroundByJump && _airTimer > CoyoteTime) {
      _leftGroundByJump = true;
      // With two jumps, walking off a ledge leaves one air jump after 0.1 s; a count already below
      // full is not charged again.
      if (NumberOfJumpsLeft == NumberOfJumps) NumberOfJumpsLeft = std::max(0, NumberOfJumpsLeft - 1);
    }
  }
  _jumpTimer += dt;

  // Variable height: an early release cuts the rising speed once.
  if (_jumping && JumpIsProportionalToThePressTime && _released && _jumpTimer >= JumpMinimumAirTime) {
    if (rising) _controller->SetVerticalForce(_controller->speed().y * JumpReleaseSpeedFactor);
    _jumping = false;
  }
  if (_jumping && !rising && _jumpTimer > dt) _jumping = false;

  if (_bufferTimer > 0) {
    auto* wall = _character->FindAbility<CharacterWallClinging>();
    if (!AbilityPermitted || ms == MovementState::WallClinging || (wall && wall->IsActiveAndEnabled() && wall->WallJumpReady())) {
      _bufferTimer = 0;  // clinging, or just off a wall: the wall jump takes the press
    } else if (ms == MovementState::Dashing || _character->condition() != CharacterCondition::Normal) {
      // keep the press buffered until the dash ends
    } else if (st.isGrounded && !rising && _downHeld && CanJumpDownOneWayPlatforms &&
               _controller->StandingOnOneWay()) {
      DropThroughOneWay();
    } else {
      bool coyote = !st.isGrounded && !_leftGroundByJump && _airTimer <= CoyoteTime;
      bool canGroundJump = (st.isGrounded && !rising) || coyote;
      // Within coyote time a press counts as a ground jump; only once that chance is gone does it
      // become an air jump.
      bool canAirJump = !st.isGrounded && _leftGroundByJump && NumberOfJumpsLeft > 0;
      if ((canGroundJump && NumberOfJumpsLeft > 0) || canAirJump) JumpStart();
    }
  }
  // Counted down after the attempt, so a new press gets at least one try. It also runs during a
  // dash: at 0.12 s, only a press near the dash's end outlasts it.
  if (_bufferTimer > 0) _bufferTimer -= dt;
}

void CharacterJump::InitializeAnimatorParameters() {
  RegisterAnimatorParameter("Jumping", _jumpingParam);
  RegisterAnimatorParameter("DoubleJumping", _doubleJumpingParam);
}

void CharacterJump::UpdateAnimator() {
  if (!_character) return;
  UpdateAnimatorBool(_jumpingParam, _character->movementState() == MovementState::Jumping);
  UpdateAnimatorBool(_doubleJumpingParam, _character->movementState() == MovementState::DoubleJumping);
}

void CharacterJump::ResetAbility() {
  ResetNumberOfJumps();
  _bufferTimer = 0;
  _dropTimer = 0;
  _jumping = false;
  _released = false;
}

}  // namespace tz
