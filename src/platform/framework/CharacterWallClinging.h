#pragma once
// Wall clinging: airborne, falling and pushing toward a wall the body touches,
// the character clings (WallClinging) and slides down slowly. Jump while
// clinging is a wall jump: away from the wall and up, with the horizontal
// input locked for a moment. Pointing away (or letting go) releases. Jump on
// the very tick the input points away, or within the jump's coyote time
// after letting go, is still a wall jump off the wall just left.
// Switched off by PermitAbility(false) or SetEnabled(false).
#include "platform/framework/CharacterAbility.h"

namespace tz {

class CharacterWallClinging : public CharacterAbility {
 public:
  float WallClingingSlowFactor = 0.35f;   // falling gravity and fall-speed cap multiplier
  float InputThreshold = 0.3f;            // horizontal input that counts as pushing
  float WallJumpHorizontalSpeed = 7.0f;   // units/s away from the wall
  float WallJumpInputLockDuration = 0.15f;  // seconds the horizontal input is ignored

  bool isClinging() const { return _clinging; }
  // Wall jump now (when clinging).
  void WallJump();
  // True while a Jump press this tick goes to the wall jump (clinging, or just
  // let go of the wall, airborne): the jump ability leaves the press to it.
  bool WallJumpReady() const;

  void HandleInput() override;
  void ProcessAbility() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;
  void OnDisable() override;

 private:
  void StopClinging();
  void JumpOffWall();
  bool Blocked() const;
  float CoyoteTime() const;
  float _horizontalInput = 0;
  float _sinceLeftWall = -1;  // seconds since letting go of the wall; < 0: none to jump off
  bool _jumpPressed = false;
  bool _clinging = false;
  bool _wallOnRight = false;
  int _param = -1;
};

}  // namespace tz
