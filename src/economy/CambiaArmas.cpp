/*
 * Equips one weapon from a list at start and again on each A press. `_weaponId` is read afresh
 * each time, so a changed value takes effect at the next press.
 */
#include "economy/CambiaArmas.h"

#include <string>

#include "platform/engine/Log.h"

void CambiaArmas::Start() { CambiarArma(_weaponId); }

void CambiaArmas::Update() {
  if (engine().input().GetKeyDown("A")) CambiarArma(_weaponId);
}

void CambiaArmas::CambiarArma(int _id) {
  tz::CharacterHandleWeapon* handler = _charHandleWeapon.Get();
  if (!handler) {
    tz::Debug::Log("CambiaArmas: no weapon handler set");
    return;
  }
  if (_id < 0 || static_cast<size_t>(_id) >= _armas.size()) {
    tz::Debug::Log("CambiaArmas: no weapon with id " + std::to_string(_id));
    return;
  }
  // An id in range can still hold an empty reference, hence this separate check.
  tz::Weapon* weapon = _armas[static_cast<size_t>(_id)].Get();
  if (!weapon) {
    tz::Debug::Log("CambiaArmas: weapon " + std::to_string(_id) + " is missing");
    return;
  }
  handler->ChangeWeapon(weapon, "espada", false);
}
