#pragma once
// The ability that holds a weapon and fires it from a shoot button: down
// starts shooting, held keeps an Auto weapon going when ContinuousPress, up
// stops; a weapon waiting between uses with the button off is told its input
// stopped. Derived handlers read other buttons (ShootButton / ReloadButton)
// and report another HandleWeaponID; HandleInput and the helpers are public
// and virtual so the game can write its own input step.
#include <string>
#include <string_view>

#include "platform/framework/CharacterAbility.h"
#include "platform/framework/Weapon.h"

namespace tz {

class CharacterHandleWeapon : public CharacterAbility {
 public:
  Ref<Weapon> InitialWeapon;   // equipped at initialization (a weapon already in the scene)
  Ref<Weapon> CurrentWeapon;
  int HandleWeaponID = 1;
  bool ContinuousPress = false;
  std::string ShootButton = "Shoot";
  std::string ReloadButton = "Reload";

  virtual int HandleWeaponIDValue() const { return HandleWeaponID; }
  Weapon* currentWeapon() const { return CurrentWeapon.Get(); }

  void Initialization() override;
  void HandleInput() override;
  void ProcessAbility() override;
  void ResetAbility() override;

  virtual void ShootStart();
  virtual void ShootStop();
  virtual void Reload();
  // Equips `weapon` (nullptr: none): the old one stops and is switched off,
  // the new one is owned, initialized, switched on and flipped to the facing.
  virtual void ChangeWeapon(Weapon* weapon, const std::string& weaponID, bool combo = false);

  // A button by id: the character's InputManager, else the engine's input.
  // AI characters read Off (they call ShootStart / ShootStop directly).
  ButtonState ReadButton(std::string_view id) const;

 protected:
  void MatchFlipToOwner(Weapon* w);
};

// Reads "SecondaryShoot" / "SecondaryReload" and reports handle id 2.
class CharacterHandleSecondaryWeapon : public CharacterHandleWeapon {
 public:
  CharacterHandleSecondaryWeapon() {
    HandleWeaponID = 2;
    ShootButton = "SecondaryShoot";
    ReloadButton = "SecondaryReload";
  }
};

}  // namespace tz
