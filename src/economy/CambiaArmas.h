#pragma once
// Hands the character's weapon-handling ability a weapon from a list: at start
// and on every press of the A key (a debug shortcut), weapon `_weaponId`.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/Weapon.h"

class CambiaArmas : public tz::Component {
 public:
  int _weaponId = 0;
  tz::Ref<tz::CharacterHandleWeapon> _charHandleWeapon;
  std::vector<tz::Ref<tz::Weapon>> _armas;

  void Start() override;
  void Update() override;
  // Equips `_armas[_id]` with the weapon id "espada", combo off. An id outside
  // the list (or a missing weapon) is a log line.
  void CambiarArma(int _id);
};
