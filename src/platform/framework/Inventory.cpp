/*
 * Keeps stacked items in a fixed order of slots, where an empty optional is a free slot, and
 * carries them through the preference store as a JSON array. Slot positions matter because the
 * input manager selects by index into the same Content, so saving and loading keep the gaps
 * between items.
 */
#include "platform/framework/Inventory.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace tz {

using nlohmann::json;

void Inventory::Awake() {
  if (Size < 0) Size = 0;
  // Only grows: content already longer than Size keeps its extra slots.
  if (Content.size() < static_cast<size_t>(Size)) Content.resize(static_cast<size_t>(Size));
}

bool Inventory::AddItem(const std::string& itemId, int quantity) {
  if (itemId.empty() || quantity <= 0) {
    Debug::LogError("inventory " + InventoryName + ": invalid item");
    return false;
  }
  // Looks through every slot for the id before taking a free one; otherwise a gap ahead of an
  // existing stack would split the item over two slots.
  for (auto& s : Content)
    if (s && s->ItemID == itemId) {
      s->Quantity += quantity;
      return true;
    }
  for (auto& s : Content)
    if (!s) {
      s = InventoryItem{itemId, quantity};
      return true;
    }
  Debug::LogWarning("inventory " + InventoryName + ": full, " + itemId + " not added");
  return false;
}

int Inventory::Count(const std::string& itemId) const {
  int n = 0;
  for (auto& s : Content)
    if (s && s->ItemID == itemId) n += s->Quantity;
  return n;
}

void Inventory::SaveInventory() {
  json j = json::array();
  // With slots potion x2, empty, key x1 the array holds an object, null and an object, so the key
  // returns to index 2.
  for (auto& s : Content) {
    if (s)
      j.push_back({{"id", s->ItemID}, {"quantity", s->Quantity}});
    else
      j.push_back(nullptr);
  }
  engine().prefs().SetString(PrefKey(), j.dump());
}

void Inventory::LoadSavedInventory() {
  if (!engine().prefs().HasKey(PrefKey())) return;
  json j;
  std::string why;
  if (!ParseJson(engine().prefs().GetString(PrefKey()), j, why) || !j.is_array()) {
    Debug::LogError("inventory " + InventoryName + ": stored content is unreadable, ignored");
    return;
  }
  // Built on the side and moved in at the end, so one bad entry leaves the current Content
  // untouched.
  std::vector<std::optional<InventoryItem>> content;
  for (const json& e : j) {
    if (e.is_null()) {
      content.emplace_back();
    } else if (e.is_object() && e.contains("id") && e["id"].is_string() && e.contains("quantity") &&
               e["quantity"].is_number_integer()) {
      content.push_back(InventoryItem{e["id"].get<std::string>(), e["quantity"].get<int>()});
    } else {
      Debug::LogError("inventory " + InventoryName + ": stored content is unreadable, ignored");
      return;
    }
  }
  // A stored list of 5 with Size 8 gains 3 empty slots; a longer one is not cut.
  if (content.size() < static_cast<size_t>(Size)) content.resize(static_cast<size_t>(Size));
  Content = std::move(content);
}

void InventoryInputManager::SetSelectedSlot(int slot) {
  Inventory* inv = TargetInventory.Get();
  if (!inv || slot < 0 || static_cast<size_t>(slot) >= inv->Content.size()) {
    Debug::LogError("inventory input: slot " + std::to_string(slot) + " out of range");
    return;
  }
  CurrentlySelectedSlot = slot;
}

bool InventoryInputManager::EquipOrUse() {
  Inventory* inv = TargetInventory.Get();
  if (!inv) {
    Debug::LogError("inventory input: no target inventory");
    return false;
  }
  // The index is checked again here because a load may have replaced Content since the slot was
  // selected.
  if (CurrentlySelectedSlot < 0 || static_cast<size_t>(CurrentlySelectedSlot) >= inv->Content.size() ||
      !inv->Content[static_cast<size_t>(CurrentlySelectedSlot)])
    return false;
  Debug::Log("equip " + inv->Content[static_cast<size_t>(CurrentlySelectedSlot)]->ItemID);
  return true;
}

}  // namespace tz
