#pragma once
// Dash: on "Dash", a short straight burst in the facing direction (DashDistance
// units in DashDuration seconds) with gravity off, then a cooldown. A wall
// ends it early.
#include "platform/framework/CharacterAbility.h"

namespace tz {

class CharacterDash : public CharacterAbility {
 public:
  float DashDistance = 3.0f;   // units
  float DashDuration = 0.15f;  // seconds
  float DashCooldown = 0.5f;   // seconds from the start of one dash to the next

  bool isDashing() const { return _dashing; }
  float cooldownLeft() const { return _cooldown; }
  // Starts a dash when the cooldown allows; false otherwise.
  bool DashStart();
  void DashStop();

  void HandleInput() override;
  void ProcessAbility() override;
  void InitializeAnimatorParameters() override;
  void UpdateAnimator() override;
  void ResetAbility() override;
  void OnDisable() override;

 private:
  bool _requested = false;
  bool _dashing = false;
  float _timer = 0;
  float _cooldown = 0;
  float _direction = 1;
  int _param = -1;
};

}  // namespace tz
