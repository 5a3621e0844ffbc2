#pragma once
// Walking: reads the horizontal input, accelerates the controller toward
// input x MovementSpeed (faster on the ground than in the air), slows down by
// friction without input, and turns the character to face the input.
#include "platform/framework/CharacterAbility.h"

namespace tz {

class CharacterHorizontalMovement : public CharacterAbility {
 public:
  float WalkSpeed = 6.0f;          // units/s
  float MovementSpeed = 6.0f;      // current top speed (WalkSpeed unless changed)
  bool MovementForbidden = false;  // true: the horizontal force goes to 0
  float GroundAcceleration = 60.0f;  // units/s^2 toward the input speed
  float AirAcceleration = 35.0f;
  float GroundFriction = 50.0f;      // units/s^2 toward 0 without input
  float AirFriction = 20.0f;
  float InputThreshold = 0.1f;       // smaller input counts as none
  // While above 0 the input is ignored and the current speed kept (wall jumps,
  // a hit's push).
  float WallJumpLockTimer = 0.0f;

  // MovementSpeed = WalkSpeed (a new WalkSpeed takes effect at once).
  void ResetHorizontalSpeed() { MovementSpeed = WalkSpeed; }
  // Horizontal input for AI and scripts, -1..1 (players' input overwrites it).
  void SetHorizontalMove(float value) { _horizontalInput = Clamp(value, -1.0f, 1.0f); }
  float horizontalInput() const { return _horizontalInput; }

  void Initialization() override;
  void HandleInput() override;
  void ProcessAbility() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;

 private:
  float _horizontalInput = 0;
  int _walkingParam = -1, _runningParam = -1;
};

}  // namespace tz
