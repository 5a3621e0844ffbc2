#pragma once
// Crouching: Down held on the ground enters Crouching; walking is forbidden
// meanwhile (or slowed, when ForbidMovementWhileCrouched is false). Letting go
// of Down or leaving the ground stands up.
#include "platform/framework/CharacterAbility.h"

namespace tz {

class CharacterCrouch : public CharacterAbility {
 public:
  bool ForbidMovementWhileCrouched = true;
  float CrouchSpeedFactor = 0.5f;  // of WalkSpeed, when movement is allowed

  bool isCrouching() const { return _crouching; }

  void HandleInput() override;
  void ProcessAbility() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;
  void OnDisable() override;

 private:
  void StandUp();
  bool _downHeld = false;
  bool _crouching = false;
  int _param = -1;
};

}  // namespace tz
