#pragma once
// Saves the framework inventory (Q key) and equips inventory slot 1 (W key).
#include "platform/engine/Engine.h"
#include "platform/framework/Inventory.h"

class GuardarItems : public tz::Component {
 public:
  tz::Ref<tz::Inventory> _inventory;
  tz::Ref<tz::InventoryInputManager> _invInput;

  GuardarItems();
  void Update() override;
  void GuardarInventario();
  void CambiarArma();
  void GuardarJuego() {}
};
