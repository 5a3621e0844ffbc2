#pragma once
// Minimal inventory: slots of stacked items, saved as JSON text in the
// preference store under "Inventory_" + name.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

struct InventoryItem {
  std::string ItemID;
  int Quantity = 1;
};

class Inventory : public Component {
 public:
  std::string InventoryName = "Main";
  int Size = 8;  // slot count; Content is padded to it
  std::vector<std::optional<InventoryItem>> Content;

  void Awake() override;
  // Stacks onto a slot with the same id, else takes the first empty slot.
  // False (and a log line) when full or the item is invalid.
  bool AddItem(const std::string& itemId, int quantity = 1);
  int Count(const std::string& itemId) const;
  std::string PrefKey() const { return "Inventory_" + InventoryName; }
  void SaveInventory();
  // Replaces the content with the stored one; bad data is logged and ignored.
  void LoadSavedInventory();
};

class InventoryInputManager : public Component {
 public:
  int CurrentlySelectedSlot = 0;
  Ref<Inventory> TargetInventory;
  // Out-of-range slots are logged and ignored.
  void SetSelectedSlot(int slot);
  // Logs "equip <id>" for the selected item; false for an empty slot.
  bool EquipOrUse();
};

}  // namespace tz
