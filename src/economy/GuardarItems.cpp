/*
 * Passes two actions on to the framework inventory, from the keyboard or through the bound method
 * names. Each action checks its own reference, so one works without the other.
 */
#include "economy/GuardarItems.h"

#include "platform/engine/Log.h"

namespace {
constexpr int kSlotArma = 1;  // the inventory slot that holds the weapon
}

GuardarItems::GuardarItems() {
  Bind<&GuardarItems::GuardarInventario>("GuardarInventario");
  Bind<&GuardarItems::CambiarArma>("CambiarArma");
}

void GuardarItems::Update() {
  if (engine().input().GetKeyDown("Q")) GuardarInventario();
  if (engine().input().GetKeyDown("W")) CambiarArma();
}

void GuardarItems::GuardarInventario() {
  if (tz::Inventory* inv = _inventory.Get()) inv->SaveInventory();
  else tz::Debug::Log("GuardarItems: no inventory set");
}

void GuardarItems::CambiarArma() {
  tz::InventoryInputManager* input = _invInput.Get();
  if (!input) {
    tz::Debug::Log("GuardarItems: no inventory input set");
    return;
  }
  // The selection has to come first, because EquipOrUse takes no slot and acts on the selected
  // one.
  input->SetSelectedSlot(kSlotArma);
  input->EquipOrUse();
}
