/*
 * Previews helmets on a character whose hair and helmet image exclude each other, with ItemBrowser
 * keeping the states and shop views. Start shows no item, so the preview keeps its scene look
 * until a helmet is picked.
 */
#include "economy/Cascos.h"

#include <algorithm>

Cascos::Cascos() : ItemBrowser(kCascoStatus, 2, "helmet") {
  Bind<&Cascos::ComprobandoStatus>("ComprobandoStatus");
  Bind<&Cascos::MostrarCategoria>("MostrarCategoria");
}

void Cascos::Awake() {
  ItemBrowser::Awake();
  if (!_cascoUi) _cascoUi = PanelImage("Preview/Body/Helmet");
  if (!_hairUi) _hairUi = PanelImage("Preview/Body/Hair");
}

void Cascos::CambiarCasco(int _id) {
  // The sprite list needs an entry for id 0 too, although this method does not draw it.
  if (!Valid(_id, std::min(_propiedadesCasco.size(), _cascoSwitch.size()))) return;
  ShowProperties(_propiedadesCasco, _id);
  tz::Image* casco = _cascoUi.Get();
  tz::Image* hair = _hairUi.Get();
  if (_id != 0) {
    if (hair) hair->gameObject()->SetActive(false);
    if (casco) {
      // Showing helmet 0 switches this object off, so a new sprite alone would stay invisible.
      casco->gameObject()->SetActive(true);
      casco->sprite = _cascoSwitch[static_cast<size_t>(_id)];
    }
  } else {
    if (casco) casco->gameObject()->SetActive(false);
    if (hair) hair->gameObject()->SetActive(true);
  }
  ShowViewFor(_id);
}

void Cascos::CambiarArma(int _id) {
  if (!Valid(_id, std::min(_propiedadesCasco.size(), _cascoSwitch.size()))) return;
  if (tz::Image* casco = _cascoUi.Get()) casco->sprite = _cascoSwitch[static_cast<size_t>(_id)];
  ShowProperties(_propiedadesCasco, _id);
  const std::string& state = _lockedStatus[static_cast<size_t>(_id)];
  if (state == kLocked) {
    Compra(_id);
  } else if (state == kUnlocked) {
    if (tz::Image* casco = _cascoUi.Get()) casco->gameObject()->SetActive(false);
    if (tz::Image* hair = _hairUi.Get()) hair->gameObject()->SetActive(true);
    Choose(_id);
  }
}
