/*
 * Runs a timed level burst at constant speed. HandleInput latches a press, the next ProcessAbility
 * consumes it, and DashStart and DashStop bracket the burst by switching the controller's gravity
 * off and on. In between, ProcessAbility rewrites the velocity and watches the timer, the walls,
 * the permission and the movement state for a reason to stop.
 */
#include "platform/framework/CharacterDash.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/InputManager.h"

namespace tz {

void CharacterDash::HandleInput() {
  if (!_inputManager || !_character || _character->characterType != CharacterType::Player) return;
  if (_inputManager->Down("Dash")) _requested = true;
}

bool CharacterDash::DashStart() {
  // DashDuration must be above 0 because the speed is divided by it.
  if (!_controller || !_character || !AbilityPermitted || _dashing || _cooldown > 0 || DashDuration <= 0) return false;
  MovementState ms = _character->movementState();
  if (_character->CastBlocks(kCastBlocksDash) || ms == MovementState::Attacking) return false;
  _dashing = true;
  _timer = DashDuration;
  _cooldown = DashCooldown;
  _direction = _character->isFacingRight() ? 1.0f : -1.0f;
  _controller->gravityActive = false;
  // 3 units in 0.15 s gives 20 units/s.
  _controller->SetForce({_direction * DashDistance / DashDuration, 0});
  _character->ChangeMovementState(MovementState::Dashing);
  PlayAbilityStartFeedbacks();
  return true;
}

void CharacterDash::DashStop() {
  if (!_dashing) return;
  _dashing = false;
  if (_controller) {
    // Gravity stays off when the dash ends on a Frozen character.
    if (!_character || _character->condition() != CharacterCondition::Frozen) _controller->gravityActive = true;
    // Leave the dash at no more than the walking top speed.
    auto* hm = _character ? _character->FindAbility<CharacterHorizontalMovement>() : nullptr;
    float keep = hm ? hm->MovementSpeed : 6.0f;
    Vec2 v = _controller->speed();
    // With MovementSpeed 6, a 20 units/s dash leaves at 6; one stopped by a wall, its speed
    // already zeroed by the controller, leaves at 0.
    _controller->SetForce({_direction * std::min(std::fabs(v.x), keep), 0});
  }
  if (_character && _character->movementState() == MovementState::Dashing) {
    bool grounded = _controller && _controller->state().isGrounded;
    _character->ChangeMovementState(grounded ? MovementState::Idle : MovementState::Falling);
  }
}

void CharacterDash::ProcessAbility() {
  bool requested = _requested;
  // Cleared before any return, so a press made during a dash or the cooldown is dropped instead of
  // firing later.
  _requested = false;
  if (!_controller || !_character) return;
  float dt = DeltaTime();
  if (_cooldown > 0) _cooldown -= dt;
  if (_dashing) {
    _timer -= dt;
    const ControllerState& st = _controller->state();
    bool hitWall = (_direction > 0 && st.isCollidingRight) || (_direction < 0 && st.isCollidingLeft);
    // The small tolerance keeps a rounding remainder in the timer from adding another tick to the
    // dash.
    if (!AbilityPermitted || _timer <= 1e-4f || hitWall || _character->movementState() != MovementState::Dashing) {
      DashStop();
    } else {
      _controller->SetForce({_direction * DashDistance / DashDuration, 0});
    }
    return;
  }
  if (requested) DashStart();
}

void CharacterDash::InitializeAnimatorParameters() { RegisterAnimatorParameter("Dashing", _param); }

void CharacterDash::UpdateAnimator() {
  if (_character) UpdateAnimatorBool(_param, _character->movementState() == MovementState::Dashing);
}

void CharacterDash::ResetAbility() {
  if (_dashing) {
    // Ends the dash without DashStop, so velocity and movement state are not changed here.
    _dashing = false;
    if (_controller) _controller->gravityActive = true;
  }
  _requested = false;
  _timer = 0;
  _cooldown = 0;
}

void CharacterDash::OnDisable() { DashStop(); }

}  // namespace tz
