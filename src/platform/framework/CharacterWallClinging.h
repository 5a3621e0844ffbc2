#pragma once
// Wall clinging: airborne, falling and pushing toward a wall the body touches,
// the character clings (WallClinging) and slides down slowly. Jump while
// clinging is a wall jump: away from the wall and up, with the horizontal
// input locked for a moment. Pointing away (or letting go) releases.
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

  void HandleInput() override;
  void ProcessAbility() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;
  void OnDisable() override;

 private:
  void StopClinging();
  float _horizontalInput = 0;
  bool _jumpPressed = false;
  bool _clinging = false;
  bool _wallOnRight = false;
  int _param = -1;
};

}  // namespace tz
