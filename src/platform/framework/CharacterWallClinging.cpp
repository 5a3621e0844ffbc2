/*
 * HandleInput stores the horizontal direction and a pending jump press, and ProcessAbility spends
 * them to decide whether the character enters, keeps or leaves the cling. _clinging is the
 * ability's own flag beside the character's movement state, which other abilities may overwrite,
 * so the two are compared before the flag is relied on. WallJump clears the flag and leaves the
 * upward launch to CharacterJump when the character has one.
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
  // Only set here, never cleared, so a press stays pending until ProcessAbility consumes it.
  if (_inputManager->Down("Jump")) _jumpPressed = true;
}

void CharacterWallClinging::StopClinging() {
  _clinging = false;
  // A state that another ability has already set is left alone; only a character still in
  // WallClinging starts to fall.
  if (_character && _character->movementState() == MovementState::WallClinging)
    _character->ChangeMovementState(MovementState::Falling);
}

void CharacterWallClinging::ProcessAbility() {
  // Consumed before the early returns, so a press made away from a wall is dropped and cannot fire
  // a wall jump on a later cling.
  bool jump = _jumpPressed;
  _jumpPressed = false;
  if (!_controller || !_character) return;
  if (!AbilityPermitted) {
    if (_clinging) StopClinging();
    return;
  }
  // The state may have been taken by another ability (dash, a spell).
  if (_clinging && _character->movementState() != MovementState::WallClinging) _clinging = false;

  const ControllerState& st = _controller->state();
  MovementState ms = _character->movementState();
  bool blocked = ms == MovementState::Dashing || _character->CastBlocks(kCastBlocksWallCling) ||
                 ms == MovementState::Attacking;
  bool pushRight = _horizontalInput > InputThreshold;
  bool pushLeft = _horizontalInput < -InputThreshold;
  bool wall = (pushRight && _controller->TouchingWall(true)) || (pushLeft && _controller->TouchingWall(false));
  // The speed test keeps a character that is still rising past a wall from sticking to it.
  bool cling = !blocked && !st.isGrounded && _controller->speed().y <= 0 && wall;

  if (cling) {
    if (!_clinging) {
      _clinging = true;
      _wallOnRight = pushRight;
      _character->ChangeMovementState(MovementState::WallClinging);
      if (auto* j = _character->FindAbility<CharacterJump>()) j->ResetNumberOfJumps();
      PlayAbilityStartFeedbacks();
    }
    if (jump) {
      WallJump();
      return;
    }
    _controller->fallSlowFactor = WallClingingSlowFactor;
    // With a maxFallSpeed of 20 and a factor of 0.35 the cap is 7: a speed of -12 is raised to -7,
    // while -3 is left as it is.
    float cap = _controller->settings.maxFallSpeed * WallClingingSlowFactor;
    if (_controller->speed().y < -cap) _controller->SetVerticalForce(-cap);
  } else if (_clinging) {
    StopClinging();
  }
}

void CharacterWallClinging::WallJump() {
  if (!_clinging || !_controller || !_character) return;
  float away = _wallOnRight ? -1.0f : 1.0f;
  _clinging = false;
  auto* jump = _character->FindAbility<CharacterJump>();
  // Without a CharacterJump the launch speed is sqrt(2 * g * h), which rises 3.2 units under
  // constant gravity: a gravity of -30 gives sqrt(192), about 13.9.
  if (jump) jump->JumpStart();
  else _controller->SetVerticalForce(std::sqrt(2.0f * std::fabs(_controller->settings.gravity) * 3.2f));
  _controller->SetHorizontalForce(away * WallJumpHorizontalSpeed);
  if (auto* hm = _character->FindAbility<CharacterHorizontalMovement>()) hm->WallJumpLockTimer = WallJumpInputLockDuration;
  _character->Face(away > 0 ? FacingDirection::Right : FacingDirection::Left);
  // Set last, so WallJumping is the state that remains whatever the jump ability chose.
  _character->ChangeMovementState(MovementState::WallJumping);
}

void CharacterWallClinging::InitializeAnimatorParameters() { RegisterAnimatorParameter("WallClinging", _param); }

void CharacterWallClinging::UpdateAnimator() {
  if (_character) UpdateAnimatorBool(_param, _character->movementState() == MovementState::WallClinging);
}

void CharacterWallClinging::ResetAbility() {
  _clinging = false;
  _jumpPressed = false;
  _horizontalInput = 0;
}

void CharacterWallClinging::OnDisable() {
  if (_clinging) StopClinging();
  _jumpPressed = false;
}

}  // namespace tz
