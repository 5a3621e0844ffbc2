/*
 * Applies saved labels to helmet and armour sprite slots at start, each slot on its own, so an
 * absent one costs a log line and the others are still dressed. The weapon changes just when
 * SetWeapon is called.
 */
#include "economy/Equipo.h"

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"

using tz::Debug;

namespace {
void SetSlot(const tz::Ref<tz::SpriteResolver>& slot, const char* category, const std::string& label) {
  if (tz::SpriteResolver* r = slot.Get()) r->SetCategoryAndLabel(category, label);
  else Debug::Log(std::string("Equipo: no sprite slot for ") + category);
}
}  // namespace

void Equipo::Start() {
  SetHelmet(kHelmet.Get());
  SetArmadura(kArmor.Get());
}

void Equipo::SetHelmet(const std::string& _nombre) {
  if (_nombre == kHelmet.def) return;  // "default": the helmet slot stays as it is
  SetSlot(_helmet, "helmet", _nombre);
}

void Equipo::SetArmadura(const std::string& _nombre) {
  // Position pairs a category with its slot, so the order of `_armadura` matters. With one slot in
  // the list, the body is dressed and two lines are logged.
  static constexpr const char* kCategorias[3] = {"armadura", "brazo_izq", "brazo_der"};
  for (size_t i = 0; i < 3; ++i) {
    if (i < _armadura.size()) SetSlot(_armadura[i], kCategorias[i], _nombre);
    else Debug::Log(std::string("Equipo: no sprite slot for ") + kCategorias[i]);
  }
}

void Equipo::SetWeapon(const std::string& _nombre) { SetSlot(_weapon, "Armas", _nombre); }
