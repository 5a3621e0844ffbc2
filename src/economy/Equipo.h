#pragma once
// A second dresser with its own saved labels ("helmet", "armor") and sprite
// categories. Nothing in the game writes those keys, so by default it shows
// the armour "plomo" and leaves the helmet slot alone.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class Equipo : public tz::Component {
 public:
  std::vector<tz::Ref<tz::SpriteResolver>> _armadura;  // body, left arm, right arm
  tz::Ref<tz::SpriteResolver> _helmet;
  tz::Ref<tz::SpriteResolver> _weapon;

  void Start() override;
  void SetHelmet(const std::string& _nombre);
  void SetArmadura(const std::string& _nombre);
  // Uses the weapon category of the level character's sprite library, "Armas".
  void SetWeapon(const std::string& _nombre);
};
