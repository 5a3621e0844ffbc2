#include "presentation/MenuMain.h"

#include <string>

#include "core/ProfileKeys.h"

#include "presentation/Musica.h"

tz::Ref<MenuMain> MenuMain::_instance;

void MenuMain::Awake() { _instance = this; }

void MenuMain::BonoExtraCoins() {
  kCoins.Add(_bonoCoins);
  if (tz::Text* t = _coinText.Get()) t->text = std::to_string(kCoins.Get());
  if (Musica* m = Musica::_instance.Get()) m->PlaySfx(1);
}
