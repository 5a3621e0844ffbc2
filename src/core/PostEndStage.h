#pragma once
// The coin panel (the level's shop panel and the main menu's coin shop): shows
// the coin balance, takes purchases and offers, and leads on to the next level
// or back to the main menu.
//
// `_coinCounter` is a view of the balance the coin bank (CoinBank) owns: it
// follows every change, and purchases and offers go through the bank, so coins
// paid out meanwhile (a +200 ad reward landing while the panel is open) show
// at once and are never overwritten.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class PostEndStage : public tz::Component {
 public:
  static constexpr const char* kMenuScene = "StartScreenTazu";
  static constexpr const char* kSinMenuNivel = "Level 9";  // its next button leads to the menu instead
  static constexpr int kTimesPlayedOferta = 5;

  int _coinCounter = 0;
  tz::Ref<tz::Text> _coinTotal;
  tz::Ref<tz::GameObject> _btnAd;
  tz::Prefab _panelOferta;

  PostEndStage();
  void Start() override;

  void ActualizarCoins();
  void CheckOferta();
  void CrearOferta();
  void MostrarAnuncio();
  void NuevoAnuncio();
  void JugarSiguiente();
  void VolverAlMenu();
  void ComprarConCoins(int _cantidad);
  void MegaOferta(int _cantidad);
  void EsconderPanelShop();
  void DestruirShop();
  // The panel's close button: over the main menu it shows the menu again; in a
  // level it goes back to the end-of-level panel the shop was opened from.
  void Cerrar();
  void RateGame() {}
  void MostrarObjetosCompra(int) {}

 private:
  void Mostrar();
};
