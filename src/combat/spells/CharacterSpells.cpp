/*
 * Turns a button press into a guarded spell cast and ends that cast later through delayed calls.
 * HandleInput leads to DoSomething, which checks the character and then calls the spell's own
 * LanzarSkill. The casting spells enter a cast state there and schedule BackIdle, which puts the
 * character back to idle; the names given to Invoke must match those bound in the constructors.
 * The animator boolean is computed separately from the character's state on each UpdateAnimator.
 */
#include "combat/spells/CharacterSpells.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/InputManager.h"
#include "platform/fx/BulletEmitter.h"

using tz::MovementState;

namespace {

// The game's casting states and what each does to the framework's abilities.
const tz::CastTraits kSpellCasts[] = {
    {kCastFire, tz::kCastBlocksDash | tz::kCastBlocksWallCling, false},
    {kCastJupiter, tz::kCastBlocksDash | tz::kCastBlocksWallCling, false},
};

}  // namespace

void DefineSpellCasts(tz::CastTable& table) {
  for (const tz::CastTraits& c : kSpellCasts)
    if (!table.Id(c.name)) table.Define(c);
}

void CharacterSpell::HandleInput() {
  // Characters that are not the player never start a spell from input.
  if (!_inputManager || !_character || _character->characterType != tz::CharacterType::Player) return;
  if (_inputManager->Down(Button())) DoSomething();
}

void CharacterSpell::DoSomething() {
  if (!AbilityPermitted || !_character) return;
  if (_character->condition() != tz::CharacterCondition::Normal) return;
  if (NeedsGround() && !(_controller && _controller->state().isGrounded)) return;
  if (_character->movementState() == MovementState::Gripping) return;
  // This comes after all the guards, so a refused cast leaves the movement state alone.
  if (ChecksJupiterRelease() && _inputManager && _inputManager->Up("Jupiter")) SetState(MovementState::Idle);
  LanzarSkill();
  tz::Debug::TimedLog("We're doing something yay!");
}

void CharacterSpell::SetState(MovementState s) {
  if (_character) _character->ChangeMovementState(s);
}

void CharacterSpell::Cast(const char* name) {
  if (!_character) return;
  // The traits have to be in the table before StartCast looks for the name.
  DefineSpellCasts(engine().Get<tz::CastTable>());
  _character->StartCast(name);
}

// Spells that don't override this test the Jupiter cast, so a Fire cast alone leaves it false.
bool CharacterSpell::AnimatorCondition() const { return _character && _character->IsCasting(kCastJupiter); }

void CharacterSpell::InitializeAnimatorParameters() {
  RegisterAnimatorParameter(_todoParameterName, _todoAnimationParameter);
}

void CharacterSpell::UpdateAnimator() { UpdateAnimatorBool(_todoAnimationParameter, AnimatorCondition()); }

void CharacterSpell::ResetAbility() {
  if (ResetsAnimator() && _animator) UpdateAnimatorBool(_todoAnimationParameter, false);
}

void CharacterSpell::ShootOnce(tz::BulletEmitter* emitter) {
  if (!emitter) {
    tz::Debug::Log(std::string(TypeName()) + " on \"" + gameObject()->name() + "\": no bullet emitter wired, no shot");
    return;
  }
  // The facing is set before the shot; without a character it is right.
  emitter->FacingRight = !_character || _character->isFacingRight();
  emitter->Shoot();
}

// --- CharacterFuego ---

CharacterFuego::CharacterFuego() {
  _todoParameterName = "FireSpit";
  Bind<&CharacterFuego::BackIdle>("BackIdle");
  Bind<&CharacterFuego::StopSpits>("StopSpits");
}

// The character is idle again after 0.25 s, while the spread stays on automatic fire until 2.2 s,
// about 1.95 s longer. Both calls are scheduled even without a spread, so the cast still ends.
void CharacterFuego::LanzarSkill() {
  PlayAbilityStartFeedbacks();
  Cast(kCastFire);
  if (tz::SpreadPattern* s = _spread.Get()) {
    tz::Debug::Log("fireskill");
    if (tz::BulletEmitter* e = s->Emitter.Get()) e->FacingRight = !_character || _character->isFacingRight();
    s->SetFireMode(tz::SpreadPattern::FireMode::Automatic);
  }
  Invoke("BackIdle", 0.25f);
  Invoke("StopSpits", 2.2f);
}

void CharacterFuego::BackIdle() { SetState(MovementState::Idle); }

void CharacterFuego::StopSpits() {
  if (tz::SpreadPattern* s = _spread.Get()) {
    s->SetFireMode(tz::SpreadPattern::FireMode::PressToFire);
    tz::Debug::Log("no auto");
  }
}

// --- CharacterFire ---

CharacterFire::CharacterFire() {
  _todoParameterName = "Sword3";
  Bind<&CharacterFire::BackIdle>("BackIdle");
}

void CharacterFire::LanzarSkill() {
  PlayAbilityStartFeedbacks();
  Cast(kCastFire);
  Invoke("BackIdle", 0.2f);
}

void CharacterFire::BackIdle() {
  // The shot leaves at the end of the cast, 0.2 s after the press. With no emitter ShootOnce only
  // logs, and the return to idle still happens.
  ShootOnce(_fireBullet.Get());
  SetState(MovementState::Idle);
}

// --- CharacterJupiter ---

CharacterJupiter::CharacterJupiter() {
  _todoParameterName = "Sword3";
  Bind<&CharacterJupiter::BackIdle>("BackIdle");
}

void CharacterJupiter::LanzarSkill() {
  PlayAbilityStartFeedbacks();
  Cast(kCastJupiter);
  Invoke("BackIdle", 0.2f);
}

void CharacterJupiter::BackIdle() {
  ShootOnce(_fireBullet.Get());
  SetState(MovementState::Idle);
}

// --- CharacterMeteor ---

CharacterMeteor::CharacterMeteor() { _todoParameterName = "Sword3"; }

// No cast state is entered, so there is nothing to end and no delayed call.
void CharacterMeteor::LanzarSkill() { PlayAbilityStartFeedbacks(); }

// Follows crouching, whether or not the spell was used.
bool CharacterMeteor::AnimatorCondition() const {
  return _character && _character->movementState() == MovementState::Crouching;
}
