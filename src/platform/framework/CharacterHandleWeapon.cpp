/*
 * Passes the shoot and reload buttons on to the equipped weapon and manages which weapon that is.
 * HandleInput turns button states into calls of the virtual ShootStart, ShootStop and Reload,
 * which other code can also call directly. The methods fetch CurrentWeapon through its reference
 * and test it, so having no weapon is a normal case. ProcessAbility, ShootStart and ChangeWeapon
 * keep the weapon's flip in line with the owner's facing.
 */
#include "platform/framework/CharacterHandleWeapon.h"

#include "platform/framework/InputManager.h"

namespace tz {

void CharacterHandleWeapon::Initialization() {
  // The base call comes first because ChangeWeapon passes _character to the weapon as its owner.
  CharacterAbility::Initialization();
  if (Weapon* w = InitialWeapon.Get()) ChangeWeapon(w, w->WeaponID);
}

ButtonState CharacterHandleWeapon::ReadButton(std::string_view id) const {
  if (_character && _character->characterType != CharacterType::Player) return ButtonState::Off;
  if (_inputManager) return _inputManager->Get(id);
  return engine().input().GetState(id);
}

void CharacterHandleWeapon::HandleInput() {
  const ButtonState shoot = ReadButton(ShootButton);
  Weapon* w = CurrentWeapon.Get();
  if (shoot == ButtonState::Down) ShootStart();
  if (w && ContinuousPress && w->TriggerMode == Weapon::TriggerModes::Auto && shoot == ButtonState::Held) ShootStart();
  if (ReadButton(ReloadButton) == ButtonState::Down) Reload();
  if (shoot == ButtonState::Up) ShootStop();
  // Fetched again because the virtual calls above can change the weapon.
  w = CurrentWeapon.Get();
  // Off counts as well as Up, since the delay may begin after the button was let go.
  if (w && w->state() == Weapon::WeaponState::WeaponDelayBetweenUses &&
      (shoot == ButtonState::Off || shoot == ButtonState::Up))
    w->WeaponInputStop();
}

void CharacterHandleWeapon::ProcessAbility() {
  if (Weapon* w = CurrentWeapon.Get()) MatchFlipToOwner(w);
}

void CharacterHandleWeapon::MatchFlipToOwner(Weapon* w) {
  if (!w || !_character || !w->FlipWeaponOnCharacterFlip) return;
  const bool wantFlipped = !_character->isFacingRight();
  if (w->Flipped != wantFlipped) w->FlipWeapon();
}

void CharacterHandleWeapon::ShootStart() {
  if (!AbilityPermitted) return;
  Weapon* w = CurrentWeapon.Get();
  if (!w) return;
  if (_character && _character->condition() != CharacterCondition::Normal) return;
  // Input runs before ProcessAbility, so the flip is matched here before the shot.
  MatchFlipToOwner(w);
  PlayAbilityStartFeedbacks();
  w->WeaponInputStart();
}

void CharacterHandleWeapon::ShootStop() {
  Weapon* w = CurrentWeapon.Get();
  if (!AbilityPermitted || !w) return;
  using S = Weapon::WeaponState;
  const S s = w->state();
  // A release does not cut short a use or a reload, and it interrupts either delay only if the
  // weapon allows it.
  if (s == S::WeaponIdle || s == S::WeaponStop || s == S::WeaponUse) return;
  if (s == S::WeaponReloadNeeded || s == S::WeaponReloadStart || s == S::WeaponReload || s == S::WeaponReloadStop)
    return;
  if (s == S::WeaponDelayBeforeUse && !w->DelayBeforeUseReleaseInterruption) return;
  if (s == S::WeaponDelayBetweenUses && !w->TimeBetweenUsesReleaseInterruption) return;
  StopStartFeedbacks();
  w->WeaponInputReleased();
  w->TurnWeaponOff();
}

void CharacterHandleWeapon::Reload() {
  if (Weapon* w = CurrentWeapon.Get()) w->InitiateReloadWeapon();
}

void CharacterHandleWeapon::ChangeWeapon(Weapon* weapon, const std::string& weaponID, bool combo) {
  Weapon* old = CurrentWeapon.Get();
  // Equipping the current weapon again skips the shutdown but still sets the owner and initializes
  // it below.
  if (old && old != weapon) {
    old->TurnWeaponOff();
    old->ResetWeapon();
    // In a combo the weapons stay on and take turns.
    if (!combo) old->gameObject()->SetActive(false);
  }
  CurrentWeapon = weapon;
  if (!weapon) return;
  weapon->WeaponID = weaponID;
  weapon->SetOwner(_character, this);
  weapon->gameObject()->SetActive(true);
  weapon->Initialization();
  MatchFlipToOwner(weapon);
}

void CharacterHandleWeapon::ResetAbility() {
  if (Weapon* w = CurrentWeapon.Get()) {
    // The weapon is stopped and reset but stays equipped.
    w->TurnWeaponOff();
    w->ResetWeapon();
  }
}

}  // namespace tz
