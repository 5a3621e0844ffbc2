#pragma once
// Common base of the character's abilities. The Character calls, every frame
// while it is active: HandleInput (input step), ProcessAbility, then
// UpdateAnimator; InitializeAnimatorParameters once at start; ResetAbility on a
// respawn. Abilities set velocities and states; they never touch collision.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/framework/Character.h"

namespace tz {

class FeedbackPlayer;

class CharacterAbility : public Component {
 public:
  bool AbilityPermitted = true;          // false: the ability does nothing
  Ref<FeedbackPlayer> AbilityStartFeedbacks;  // played when the ability starts

  void PermitAbility(bool permitted) { AbilityPermitted = permitted; }
  void Start() override;

  // Initialization step (called once from Start, before the first input step).
  virtual void Initialization();
  // Input step: read buttons.
  virtual void HandleInput() {}
  // Processing step: act on the character (velocities, states).
  virtual void ProcessAbility() {}
  // Animator parameter registration step.
  virtual void InitializeAnimatorParameters() {}
  // Per-frame animator step.
  virtual void UpdateAnimator() {}
  // Reset step (respawn).
  virtual void ResetAbility() {}

  void PlayAbilityStartFeedbacks();
  void StopStartFeedbacks();
  bool initialized() const { return _initialized; }
  Character* character() const { return _character; }

 protected:
  friend class Character;  // keeps the links (input manager, animator) current
  // Seconds of the current tick (scaled).
  float DeltaTime() const;
  // Registers a boolean animator parameter with the character; keeps its id.
  void RegisterAnimatorParameter(const std::string& name, int& id);
  // Sets a registered boolean on the character's animator.
  void UpdateAnimatorBool(int id, bool value);

  Character* _character = nullptr;
  CharacterController* _controller = nullptr;
  Health* _health = nullptr;
  InputManager* _inputManager = nullptr;
  Animator* _animator = nullptr;
  bool _initialized = false;
};

}  // namespace tz
