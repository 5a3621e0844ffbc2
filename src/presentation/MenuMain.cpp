#include "presentation/MenuMain.h"

#include <string>

#include "core/ProfileKeys.h"

#if __has_include("presentation/Musica.h")
#include "presentation/Musica.h"
#define TAZU_HAS_MUSICA 1
#endif

tz::Ref<MenuMain> MenuMain::_instance;

void MenuMain::Awake() { _instance = this; }

void MenuMain::BonoExtraCoins() {
  kCoins.Add(_bonoCoins);
  if (tz::Text* t = _coinText.Get()) t->text = std::to_string(kCoins.Get());
#ifdef TAZU_HAS_MUSICA
  if (Musica* m = Musica::_instance.Get()) m->PlaySfx(1);
#endif
}
