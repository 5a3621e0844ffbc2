/*
 * Previews a weapon sprite with its properties on top of ItemBrowser. The states are loaded before
 * weapon 0 is shown, since they decide the view.
 */
#include "economy/ArmasUi.h"

#include <algorithm>

ArmasUi::ArmasUi() : ItemBrowser(kArmaStatus, 1, "weapon") {
  Bind<&ArmasUi::ComprobandoStatus>("ComprobandoStatus");
  Bind<&ArmasUi::MostrarCategoria>("MostrarCategoria");
}

void ArmasUi::Awake() {
  ItemBrowser::Awake();
  if (!_armaImage) _armaImage = PanelImage("Preview/Body/Weapon");
}

void ArmasUi::Start() {
  ComprobandoStatus();
  CambiarArma(0);
}

void ArmasUi::CambiarArma(int _id) {
  // The shorter list bounds the id, keeping the sprite lookup in range.
  if (!Valid(_id, std::min(_propiedadesArma.size(), _armaSwitch.size()))) return;
  if (tz::Image* img = _armaImage.Get()) img->sprite = _armaSwitch[static_cast<size_t>(_id)];
  ShowProperties(_propiedadesArma, _id);
  ShowViewFor(_id);
}
