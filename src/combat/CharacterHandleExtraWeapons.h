#pragma once
// Weapon handlers for the third and fourth shoot buttons: the secondary
// handler's rules on other buttons, with a debug line when shooting starts.
// Both report handle id 2.
#include "platform/framework/CharacterHandleWeapon.h"

class CharacterHandleExtraWeapon : public tz::CharacterHandleWeapon {
 public:
  std::string ShootAxis;  // the button fed by the gamepad's trigger axis
  void HandleInput() override;

 protected:
  const char* _startLine = "";
};

class CharacterHandleThirdWeapon : public CharacterHandleExtraWeapon {
 public:
  CharacterHandleThirdWeapon();
};

class CharacterHandleFourthWeapon : public CharacterHandleExtraWeapon {
 public:
  CharacterHandleFourthWeapon();
};
