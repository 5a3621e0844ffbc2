/*
 * Turns a held Down into the Crouching movement state and back. HandleInput only records the
 * button; ProcessAbility decides from that, the ground contact and the movement state, and StandUp
 * is the one way out, shared by release, takeover by another state, reset and disable. While
 * crouched it writes to the horizontal movement ability, and StandUp gives that control back.
 */
#include "platform/framework/CharacterCrouch.h"

#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/InputManager.h"

namespace tz {

void CharacterCrouch::HandleInput() {
  if (!_inputManager || !_character || _character->characterType != CharacterType::Player) return;
  _downHeld = _inputManager->PrimaryMovement().y < -0.5f;
}

void CharacterCrouch::StandUp() {
  if (!_crouching) return;
  _crouching = false;
  if (_character) {
    if (auto* hm = _character->FindAbility<CharacterHorizontalMovement>()) {
      hm->MovementForbidden = false;
      hm->ResetHorizontalSpeed();
    }
    // A jump or dash that has already set its own state keeps it.
    if (_character->movementState() == MovementState::Crouching) _character->ChangeMovementState(MovementState::Idle);
  }
}

void CharacterCrouch::ProcessAbility() {
  if (!_controller || !_character) return;
  MovementState ms = _character->movementState();
  // Another ability took over (a jump from a crouch, a dash).
  if (_crouching && ms != MovementState::Crouching) StandUp();
  // isGrounded can still be true just after a jump sets an upward speed, so the speed is tested
  // too.
  bool grounded = _controller->state().isGrounded && _controller->speed().y <= 0;
  // Falling counts because the state can still say so when the controller is already grounded.
  bool standing = ms == MovementState::Idle || ms == MovementState::Walking || ms == MovementState::Running ||
                  ms == MovementState::Crouching || ms == MovementState::Falling;
  bool want = AbilityPermitted && _downHeld && grounded && standing;
  if (want && !_crouching) {
    _crouching = true;
    _character->ChangeMovementState(MovementState::Crouching);
    PlayAbilityStartFeedbacks();
  } else if (!want && _crouching) {
    StandUp();
  }
  if (_crouching) {
    if (auto* hm = _character->FindAbility<CharacterHorizontalMovement>()) {
      // Written again on every pass while crouched; WalkSpeed 6 with factor 0.5 gives a top speed
      // of 3.
      if (ForbidMovementWhileCrouched) hm->MovementForbidden = true;
      else hm->MovementSpeed = hm->WalkSpeed * CrouchSpeedFactor;
    }
  }
}

void CharacterCrouch::InitializeAnimatorParameters() { RegisterAnimatorParameter("Crouching", _param); }

void CharacterCrouch::UpdateAnimator() {
  if (_character) UpdateAnimatorBool(_param, _character->movementState() == MovementState::Crouching);
}

void CharacterCrouch::ResetAbility() {
  StandUp();
  _downHeld = false;
}

void CharacterCrouch::OnDisable() { StandUp(); }

}  // namespace tz
