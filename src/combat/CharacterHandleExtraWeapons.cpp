/*
 * Turns a shoot button and an optional second input into start, stop and reload calls on the
 * inherited weapon handler. The two constructors only choose the buttons and the log text.
 */
#include "combat/CharacterHandleExtraWeapons.h"

#include "platform/engine/Log.h"

using tz::ButtonState;

void CharacterHandleExtraWeapon::HandleInput() {
  const ButtonState shoot = ReadButton(ShootButton);
  // An unset axis name counts as Off, so it neither starts nor stops a shot.
  const ButtonState axis = ShootAxis.empty() ? ButtonState::Off : ReadButton(ShootAxis);
  if (shoot == ButtonState::Down || axis == ButtonState::Down) {
    ShootStart();
    tz::Debug::Log(_startLine);
  }
  tz::Weapon* w = CurrentWeapon.Get();
  if (w && ContinuousPress) {
    const bool autoMode = w->TriggerMode == tz::Weapon::TriggerModes::Auto;
    // Holding repeats the start only for automatic weapons with ContinuousPress; other weapons
    // need a new press.
    if (autoMode && shoot == ButtonState::Held) ShootStart();
    if (autoMode && axis == ButtonState::Held) ShootStart();
  }
  if (ReadButton(ReloadButton) == ButtonState::Down) Reload();
  if (shoot == ButtonState::Up || axis == ButtonState::Up) ShootStop();
  // Fetched again so that a weapon changed by the calls above is not used through the old pointer.
  w = CurrentWeapon.Get();
  if (w && w->state() == tz::Weapon::WeaponState::WeaponDelayBetweenUses && shoot == ButtonState::Off &&
      axis == ButtonState::Off)
    w->WeaponInputStop();
}

CharacterHandleThirdWeapon::CharacterHandleThirdWeapon() {
  HandleWeaponID = 2;
  ShootButton = "ThirdShoot";
  ReloadButton = "Reload";
  _startLine = "third";
}

CharacterHandleFourthWeapon::CharacterHandleFourthWeapon() {
  HandleWeaponID = 2;
  ShootButton = "FourthShoot";
  ReloadButton = "Reload";
  _startLine = "Fourth";
}
