#pragma once
// Jumping: ground jumps with coyote time and an input buffer, air jumps up to
// NumberOfJumps, variable height (releasing the button early cuts the rising
// speed), and dropping through a one-way platform with Down + Jump.
#include "platform/framework/CharacterAbility.h"

namespace tz {

class CharacterJump : public CharacterAbility {
 public:
  int NumberOfJumps = 2;          // 1 = single jump, 2 = double jump
  float JumpHeight = 3.2f;        // units, for a held jump
  bool JumpIsProportionalToThePressTime = true;
  float JumpReleaseSpeedFactor = 0.4f;  // rising speed kept when released early
  float JumpMinimumAirTime = 0.05f;     // seconds before an early release cuts
  float CoyoteTime = 0.1f;              // seconds after leaving ground a ground jump is still allowed
  float InputBufferDuration = 0.12f;    // seconds a press waits for landing
  bool CanJumpDownOneWayPlatforms = true;
  float OneWayDropDuration = 0.15f;     // seconds one-way platforms are ignored after a drop
  int NumberOfJumpsLeft = 2;

  // Starts a jump now (does not check the conditions): sets the rising speed,
  // spends a jump and enters Jumping or DoubleJumping.
  void JumpStart();
  // Gives every jump back (landing, wall cling).
  void ResetNumberOfJumps();
  // Speed that reaches JumpHeight under the controller's rising gravity.
  float JumpSpeed() const;
  bool jumpBuffered() const { return _bufferTimer > 0; }

  void Initialization() override;
  void HandleInput() override;
  void ProcessAbility() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;

 private:
  void DropThroughOneWay();
  float _bufferTimer = 0;
  float _airTimer = 0;          // since last grounded or clinging
  float _jumpTimer = 0;         // since the last jump started
  float _dropTimer = 0;
  bool _jumping = false;        // rising from a jump, release not yet applied
  bool _leftGroundByJump = false;
  bool _released = false;       // jump button let go during this jump
  bool _downHeld = false;
  int _jumpingParam = -1, _doubleJumpingParam = -1;
};

}  // namespace tz
