#pragma once
// Weapon browser of the equipment shop: the weapon's preview in the preview
// character's hand, its properties, and the view its state asks for.
#include "economy/ItemBrowser.h"

class ArmasUi : public ItemBrowser {
 public:
  std::vector<std::string> _propiedadesArma;
  tz::Ref<tz::Image> _armaImage;
  std::vector<std::string> _armaSwitch;  // sprite by id

  ArmasUi();
  void Awake() override;
  void Start() override;
  void CambiarArma(int _id);

 protected:
  void ShowItem(int _id) override { CambiarArma(_id); }
};
