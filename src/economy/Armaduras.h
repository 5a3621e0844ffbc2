#pragma once
// Armour browser of the equipment shop: shows an armour's preview (both
// shoulder pieces and the chest, drawn on the preview character) and its
// properties, and the purchase or the choose view by its state.
#include "economy/ItemBrowser.h"

class Armaduras : public ItemBrowser {
 public:
  std::vector<std::string> _propiedadesArmor;
  tz::Ref<tz::Image> _hombroLeft, _hombroRight, _chest;
  std::vector<std::string> _hombroLeftSwitch, _hombroRightSwitch, _chestSwitch;  // sprites by id

  Armaduras();
  void Awake() override;
  void Start() override;
  void CambiarArmadura(int _id);

 protected:
  void ShowItem(int _id) override { CambiarArmadura(_id); }
};
