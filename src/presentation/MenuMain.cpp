/*
 * Runs the menu from named calls and signals: the constructor binds the methods reachable by name,
 * Awake registers the instance and listens for mostrarMainMenu, and Start ties the coin label to
 * CoinBank. Theme, banner and ad requests go out through GameSignals, while the bonus sound calls
 * the music player directly.
 */
#include "presentation/MenuMain.h"

#include <string>

#include "core/CoinBank.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "platform/engine/Log.h"
#include "presentation/Musica.h"


MenuMain::MenuMain() {
  Bind<&MenuMain::MostrarShop>("MostrarShop");
  Bind<&MenuMain::MostrarCoinShop>("MostrarCoinShop");
  Bind<&MenuMain::PlayMainTheme>("PlayMainTheme");
  Bind<&MenuMain::SacarBanner>("SacarBanner");
  Bind<&MenuMain::TestAnuncio>("TestAnuncio");
  Bind<&MenuMain::BonoExtraCoins>("BonoExtraCoins");
}

void MenuMain::Awake() {
  _instance = this;
  engine().Get<GameSignals>().mostrarMainMenu.Connect(this, [this](bool estado) { MostrarMainMenu(estado); });
}

void MenuMain::Start() {
  // The number sent is ignored because ShowCoins reads the balance itself; the direct call below
  // fills the label before any change arrives.
  CoinBank::Of(engine()).changed.Connect(this, [this](int) { ShowCoins(); });
  ShowCoins();
  if (Musica::_instance) PlayMainTheme();
}

void MenuMain::ShowCoins() {
  if (tz::Text* t = _coinText.Get()) t->text = std::to_string(CoinBank::Of(engine()).Balance());
}

void MenuMain::PlayMainTheme() {
  engine().Get<GameSignals>().colocarTema.Emit(0);
}

void MenuMain::Spawn(const tz::Prefab& panel, const char* what) {
  tz::GameObject* padre = _padre.Get();
  if (!panel || !padre) {
    tz::Debug::Log(std::string("MenuMain: no ") + what + " panel to show");
    return;
  }
  engine().Instantiate(panel, padre->position(), {}, padre);
  // Reached only when both template and parent exist, so a missing one leaves the menu on screen.
  MostrarMainMenu(false);
}

void MenuMain::MostrarShop() { Spawn(_shopPanel, "shop"); }
void MenuMain::MostrarCoinShop() { Spawn(_coinShopPanel, "coin shop"); }

void MenuMain::MostrarMainMenu(bool _estado) {
  if (tz::GameObject* p = _mainMenuPanel.Get()) p->SetActive(_estado);
  // Back from a shop: the balance may have changed there.
  if (_estado) ShowCoins();
}

void MenuMain::SacarBanner() {
  engine().Get<GameSignals>().ocultarBanner.Emit();
}

void MenuMain::TestAnuncio() {
  engine().Get<GameSignals>().mostrarAdPorCofre.Emit();
}

void MenuMain::BonoExtraCoins() {
  CoinBank::Of(engine()).Earn(_bonoCoins);
  ShowCoins();
  if (Musica* m = Musica::_instance.Get()) m->PlaySfx(1);
}
