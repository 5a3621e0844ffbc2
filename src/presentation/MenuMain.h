#pragma once
// The main menu: the coin balance, the main theme, the equipment shop and the
// coin shop spawned as panels over the menu (the menu panel hidden meanwhile),
// and the bonus of a doubled daily reward. Registered in `_instance` while it
// exists; coin panels show the menu again through GameSignals::mostrarMainMenu.
#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Ui.h"

class MenuMain : public tz::Component {
 public:
  static inline tz::EngineRef<MenuMain> _instance;
  tz::Ref<tz::Text> _coinText;
  tz::Ref<tz::GameObject> _mainMenuPanel;
  tz::Prefab _shopPanel;      // the equipment shop
  tz::Prefab _coinShopPanel;  // the coin shop
  tz::Ref<tz::GameObject> _padre;  // parent and position of the spawned panels
  int _bonoCoins = 0;

  MenuMain();
  void Awake() override;
  void Start() override;

  void PlayMainTheme();
  void MostrarShop();
  void MostrarCoinShop();
  void MostrarMainMenu(bool _estado);
  void SacarBanner();
  void TestAnuncio();
  // "Coins" grows by `_bonoCoins`, the coin label shows the new balance and
  // sound effect 1 plays.
  void BonoExtraCoins();

 private:
  void Spawn(const tz::Prefab& panel, const char* what);
  void ShowCoins();
};
