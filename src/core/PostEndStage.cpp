/*
 * Shows the bank's balance and routes purchases, offers, rewards and scene changes from the coin
 * panel. Start subscribes to the bank, reads the balance and then decides on the offer. Spending
 * and earning go to CoinBank first, and _coinCounter is refreshed from it afterwards, so the bank
 * remains the only owner of the amount. The same panel works with or without a TheManager, which
 * is why the ways out of it test what is present.
 */
#include "core/PostEndStage.h"

#include "core/CoinBank.h"
#include "core/GameSignals.h"
#include "core/PanelFin.h"
#include "core/ProfileKeys.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/framework/SceneLoader.h"

using tz::Debug;

PostEndStage::PostEndStage() {
  Bind<&PostEndStage::ActualizarCoins>("ActualizarCoins");
  Bind<&PostEndStage::NuevoAnuncio>("NuevoAnuncio");
  Bind<&PostEndStage::CheckOferta>("CheckOferta");
  Bind<&PostEndStage::CrearOferta>("CrearOferta");
  Bind<&PostEndStage::MostrarAnuncio>("MostrarAnuncio");
  Bind<&PostEndStage::JugarSiguiente>("JugarSiguiente");
  Bind<&PostEndStage::VolverAlMenu>("VolverAlMenu");
  Bind<&PostEndStage::EsconderPanelShop>("EsconderPanelShop");
  Bind<&PostEndStage::DestruirShop>("DestruirShop");
  Bind<&PostEndStage::Cerrar>("Cerrar");
}

void PostEndStage::Start() {
  // The shown balance follows the bank: a payout landing while the panel is
  // open shows here at once.
  CoinBank::Of(engine()).changed.Connect(this, [this](int balance) {
    // The new balance arrives with the signal, so the label is redrawn without asking the bank
    // again.
    _coinCounter = balance;
    Mostrar();
  });
  ActualizarCoins();
  CheckOferta();
}

void PostEndStage::Mostrar() {
  if (tz::Text* t = _coinTotal.Get()) t->text = std::to_string(_coinCounter);
}

void PostEndStage::ActualizarCoins() {
  _coinCounter = CoinBank::Of(engine()).Balance();
  Mostrar();
}

void PostEndStage::CheckOferta() {
  // While "timesPlayed" stays at 5 every coin panel would offer it again:
  // once taken, it is gone for good.
  if (kTimesPlayed.Get() == kTimesPlayedOferta && kOfertaTomada.Get() != kSi) CrearOferta();
}

void PostEndStage::CrearOferta() {
  if (!_panelOferta) {
    Debug::Log("PostEndStage: no offer panel template set");
    return;
  }
  engine().Instantiate(_panelOferta, gameObject()->position(), {}, gameObject());
}

void PostEndStage::MostrarAnuncio() {
  if (TheManager* m = TheManager::_instance.Get()) m->MostrarReward();
  else Debug::Log("PostEndStage: no TheManager for the reward");
  if (tz::GameObject* b = _btnAd.Get()) b->SetActive(false);
  // Both delayed calls go by names bound in the constructor: the balance is read again after 2,
  // and the button returns after 10.
  Invoke("NuevoAnuncio", 10);
  Invoke("ActualizarCoins", 2);
}

void PostEndStage::NuevoAnuncio() {
  if (tz::GameObject* b = _btnAd.Get()) b->SetActive(true);
}

void PostEndStage::JugarSiguiente() {
  TheManager* m = TheManager::_instance.Get();
  tz::LevelSelector* sel = m ? m->_levelSel.Get() : nullptr;
  if (!sel) {
    Debug::Log("PostEndStage: no TheManager level selector for the next level");
    return;
  }
  // The selector takes its target from LevelName, so the name is set before GoToLevel. When the
  // next scene is "Level 9", VolverAlMenu replaces it with the menu scene.
  sel->LevelName = m->_sceneSiguiente;
  engine().Get<GameSignals>().anuncioSiguienteNivel.Emit();
  if (m->_sceneSiguiente == kSinMenuNivel) VolverAlMenu();
  else sel->GoToLevel();
}

void PostEndStage::VolverAlMenu() {
  TheManager* m = TheManager::_instance.Get();
  // sel is null both without a TheManager and without a selector on it, so either case falls
  // through to the direct load.
  if (tz::LevelSelector* sel = m ? m->_levelSel.Get() : nullptr) {
    sel->LevelName = kMenuScene;
    sel->GoToLevel();
    return;
  }
  // The main menu's coin shop has no level manager: load the menu directly.
  Debug::Log("PostEndStage: no TheManager level selector, loading the menu directly");
  tz::SceneLoader::LoadScene(kMenuScene);
}

void PostEndStage::ComprarConCoins(int _cantidad) {
  // A negative price would pass the balance test below, since a balance of 0 is not less than -50.
  if (_cantidad < 0) {
    Debug::Log("PostEndStage: refused a purchase at a negative price " + std::to_string(_cantidad));
    return;
  }
  if (_coinCounter < _cantidad) {
    Debug::Log("no hay suficientes");
    return;
  }
  // The test above uses the shown balance; the bank has the final word here. With 100 coins and a
  // price of 30, the refresh after the spend shows 70. That refresh also runs after a refusal,
  // which corrects a stale label.
  if (!CoinBank::Of(engine()).TrySpend(_cantidad)) {
    // The shown balance was stale and the stored one cannot pay.
    Debug::Log("no hay suficientes");
  }
  ActualizarCoins();
}

void PostEndStage::MegaOferta(int _cantidad) {
  CoinBank::Of(engine()).Earn(_cantidad);
  ActualizarCoins();
}

void PostEndStage::EsconderPanelShop() {
  // A missing listener is only logged; the panel is destroyed either way.
  if (engine().Get<GameSignals>().mostrarMainMenu.Emit(true) == 0) Debug::Log("PostEndStage: no main menu to show");
  engine().Destroy(gameObject());
}

void PostEndStage::DestruirShop() {
  EsconderPanelShop();
  engine().Destroy(gameObject());
}

void PostEndStage::Cerrar() {
  // A listener on mostrarMainMenu is the sign that the panel lies over the main menu. Without one,
  // the end panel, which PanelFin::MostrarCompras deactivated rather than destroyed, is activated
  // again.
  if (engine().Get<GameSignals>().mostrarMainMenu.HasListeners()) {
    EsconderPanelShop();
    return;
  }
  if (PanelFin* fin = engine().FindObjectOfType<PanelFin>(true)) fin->gameObject()->SetActive(true);
  engine().Destroy(gameObject());
}
