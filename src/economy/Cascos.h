#pragma once
// Helmet browser of the equipment shop. Helmet 0 is no helmet: the preview
// character's hair shows instead of a helmet image.
#include "economy/ItemBrowser.h"

class Cascos : public ItemBrowser {
 public:
  std::vector<std::string> _propiedadesCasco;
  tz::Ref<tz::Image> _cascoUi;
  tz::Ref<tz::Image> _hairUi;
  std::vector<std::string> _cascoSwitch;  // sprite by id

  Cascos();
  void Awake() override;
  // Only reloads the states: the armour browser shows the panel's first view.
  void Start() override { ComprobandoStatus(); }
  void CambiarCasco(int _id);
  // A second way of showing a helmet; no caller in the game's own code.
  void CambiarArma(int _id);

 protected:
  void ShowItem(int _id) override { CambiarCasco(_id); }
};
