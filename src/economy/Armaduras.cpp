/*
 * Draws an armour's three sprites on the preview character and leaves the states and shop views to
 * ItemBrowser. Start loads the states before it shows armour 0, because the view shown depends on
 * them.
 */
#include "economy/Armaduras.h"

#include <algorithm>

Armaduras::Armaduras() : ItemBrowser(kArmorStatus, 0, "armour") {
  Bind<&Armaduras::ComprobandoStatus>("ComprobandoStatus");
  Bind<&Armaduras::MostrarCategoria>("MostrarCategoria");
}

void Armaduras::Awake() {
  ItemBrowser::Awake();
  if (!_hombroLeft) _hombroLeft = PanelImage("Preview/Body/LShoulder");
  if (!_hombroRight) _hombroRight = PanelImage("Preview/Body/RShoulder");
  if (!_chest) _chest = PanelImage("Preview/Body/Chest");
}

void Armaduras::Start() {
  ComprobandoStatus();
  CambiarArmadura(0);
}

void Armaduras::CambiarArmadura(int _id) {
  // The shortest list sets the limit: with sizes 5, 5, 4 and 5, id 4 is refused before any image
  // changes.
  size_t n = std::min({_propiedadesArmor.size(), _hombroLeftSwitch.size(), _hombroRightSwitch.size(),
                       _chestSwitch.size()});
  if (!Valid(_id, n)) return;
  const size_t i = static_cast<size_t>(_id);
  ShowProperties(_propiedadesArmor, _id);
  if (tz::Image* img = _hombroLeft.Get()) img->sprite = _hombroLeftSwitch[i];
  if (tz::Image* img = _hombroRight.Get()) img->sprite = _hombroRightSwitch[i];
  if (tz::Image* img = _chest.Get()) img->sprite = _chestSwitch[i];
  ShowViewFor(_id);
}
