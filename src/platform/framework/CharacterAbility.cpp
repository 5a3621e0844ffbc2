/*
 * Resolves an ability's links to its Character and that character's controller, health, input and
 * animator, and gives derived abilities null-tolerant helpers for feedbacks and animator booleans.
 * Start runs the virtual Initialization only while _initialized is false, so an override has to
 * call the base version before it uses the links. Animator parameters are registered last, once
 * the links are set.
 */
#include "platform/framework/CharacterAbility.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/CharacterController.h"
#include "platform/fx/FeedbackPlayer.h"

namespace tz {

void CharacterAbility::Start() {
  if (!_initialized) Initialization();
}

void CharacterAbility::Initialization() {
  _character = gameObject()->GetComponentInParent<Character>();
  if (!_character) {
    Debug::LogError(std::string(TypeName()) + " on \"" + gameObject()->name() + "\" has no Character");
    // Marked done even without a Character, so Start does not repeat the lookup.
    _initialized = true;
    return;
  }
  _controller = _character->controller();
  if (!_controller) _controller = gameObject()->GetComponentInParent<CharacterController>();
  _health = _character->health();
  _inputManager = _character->inputManager();
  _animator = _character->animator();
  _initialized = true;
  InitializeAnimatorParameters();
}

float CharacterAbility::DeltaTime() const { return engine().time().deltaTime; }

void CharacterAbility::PlayAbilityStartFeedbacks() {
  if (AbilityStartFeedbacks) AbilityStartFeedbacks->PlayFeedbacks();
}

void CharacterAbility::StopStartFeedbacks() {
  if (AbilityStartFeedbacks) AbilityStartFeedbacks->StopFeedbacks();
}

void CharacterAbility::RegisterAnimatorParameter(const std::string& name, int& id) {
  id = _character ? _character->RegisterAnimatorParameter(name) : -1;
}

void CharacterAbility::UpdateAnimatorBool(int id, bool value) {
  // A negative id means no registered parameter.
  if (id < 0 || !_animator) return;
  _animator->SetBool(id, value);
}

}  // namespace tz
