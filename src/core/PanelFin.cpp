/*
 * Fills the end panel from TheManager's run figures and turns kills and chests into a star total.
 * Start calls ObtenerDatos, which writes the labels and ends in SetStars; that hands the total to
 * the progress code and starts the first star. Later stars depend on PlayNextStar being called
 * with their number. The label and button references may be empty, so they are tested before use.
 */
#include "core/PanelFin.h"

#include <string>

#include "core/CoinBank.h"
#include "core/GameSignals.h"
#include "core/ProfileKeys.h"
#include "core/ProgressManagerTazu.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"

using tz::Debug;

PanelFin::PanelFin() {
  Bind<&PanelFin::ObtenerDatos>("ObtenerDatos");
  Bind<&PanelFin::SetStars>("SetStars");
  Bind<&PanelFin::MostrarCompras>("MostrarCompras");
  Bind<&PanelFin::MostrarAdParaBonoCoins>("MostrarAdParaBonoCoins");
  Bind<&PanelFin::VioAnuncio>("VioAnuncio");
}

void PanelFin::Awake() {
  auto text = [&](tz::Ref<tz::Text>& field, const char* name) {
    if (field) return;
    if (tz::GameObject* o = gameObject()->FindChild(name)) field = o->GetComponent<tz::Text>();
  };
  text(_coinText, "Coins");
  text(_mobText, "Kills");
  text(_cofreText, "Chests");
  if (!_btnAd) _btnAd = gameObject()->FindChild("Bonus");
}

void PanelFin::Start() {
  ObtenerDatos();
  engine().Get<GameSignals>().mostrarBanner.Emit();
}

void PanelFin::ObtenerDatos() {
  TheManager* m = TheManager::_instance.Get();
  if (!m) {
    Debug::Log("PanelFin: no TheManager, nothing to show");
    return;
  }
  // Kept in the panel because VioAnuncio reads it later, without going back to TheManager.
  _coins = m->_coins;
  if (tz::Text* t = _coinText.Get()) t->text = std::to_string(_coins);
  if (tz::Text* t = _mobText.Get()) t->text = std::to_string(m->_mobsObtenidos);
  if (tz::Text* t = _cofreText.Get()) t->text = hud::Contador(m->_cofresObtenidos, m->_cofresRequeridos);
  SetStars();
}

void PanelFin::SetStars() {
  TheManager* m = TheManager::_instance.Get();
  if (!m) {
    Debug::Log("PanelFin: no TheManager to rate the run");
    return;
  }
  // The two goals add up independently, and reaching a goal exactly counts. With 12 of 10 kills
  // and 3 of 4 chests the total is 1; chests alone give 2, both give 3.
  if (m->_mobsObtenidos >= m->_mobsRequeridos) _totalStars += 1;
  if (m->_cofresObtenidos >= m->_cofresRequeridos) _totalStars += 2;
  StarsToProgress(_totalStars);
  PlayStarAnimation(0);
  Debug::Log("ewstrellas" + std::to_string(_totalStars));
}

void PanelFin::PlayStar(int _index, int _number) {
  if (_index < 0 || static_cast<size_t>(_index) >= _dgAnim.size()) {
    Debug::Log("PanelFin: no star tween at index " + std::to_string(_index));
    return;
  }
  tz::TweenAnimation* tw = _dgAnim[static_cast<size_t>(_index)].Get();
  if (!tw) {
    Debug::Log("PanelFin: star tween " + std::to_string(_index) + " is missing");
    return;
  }
  // Tween ids count from 1 while _dgAnim counts from 0: the second star is index 1 with id
  // "fade2".
  const std::string id = "fade" + std::to_string(_number);
  if (tz::TweenAnimation::PlayById(tw->gameObject(), id) == 0) Debug::Log("PanelFin: no tween " + id);
}

void PanelFin::PlayStarAnimation(int _cantidad) {
  if (_cantidad == 0 && _totalStars > 0) PlayStar(0, 1);
}

void PanelFin::PlayNextStar(int _cantidad) {
  // With a total of 2, a call with 2 plays index 1 and a call with 3 plays nothing.
  if (_totalStars >= _cantidad) PlayStar(_cantidad - 1, _cantidad);
  Debug::Log("hola");
}

void PanelFin::MostrarCompras() {
  if (TheManager* m = TheManager::_instance.Get()) m->MostrarComprasPanel();
  else Debug::Log("PanelFin: no TheManager to show the shop");
  gameObject()->SetActive(false);
}

void PanelFin::MostrarAdParaBonoCoins() {
  // The button is hidden only if Emit returns more than 0; otherwise it stays available for
  // another try.
  if (engine().Get<GameSignals>().mostrarAd.Emit("plusDosi", nullptr) > 0) {
    if (tz::GameObject* b = _btnAd.Get()) b->SetActive(false);
  }
}

void PanelFin::VioAnuncio() {
  if (tz::Text* t = _coinText.Get()) t->text = std::to_string(_coins) + " + 200";
  if (tz::GameObject* b = _btnAd.Get()) b->SetActive(false);
  CoinBank::Of(engine()).Earn(_coins);
}

// The leading :: selects the free function; without it the method would call itself endlessly.
void PanelFin::StarsToProgress(int _amount) { ::StarsToProgress(_amount); }
