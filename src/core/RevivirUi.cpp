/*
 * Runs the revive offer as a small state machine: counting down, waiting for a video, or resolved.
 * Update drives the countdown and notices a video that ended unpaid; QuiereAnuncio starts the
 * wait; Revivir and NoQuiereAd resolve the offer through TheManager. `_contando` and `_resuelto`
 * hold the state, and each entry point checks them first, so late or repeated calls do nothing.
 */
#include "core/RevivirUi.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/framework/Pause.h"
#include "platform/services/Ads.h"

using tz::Debug;

RevivirUi::RevivirUi() {
  Bind<&RevivirUi::QuiereAnuncio>("QuiereAnuncio");
  Bind<&RevivirUi::Revivir>("Revivir");
  Bind<&RevivirUi::NoQuiereAd>("NoQuiereAd");
}

// Only references the scene left unset are looked up. A child that is missing leaves its reference
// empty, which the later uses check for.
void RevivirUi::Awake() {
  auto part = [this](const char* name) { return gameObject()->FindChild(name); };
  if (!_barra)
    if (tz::GameObject* o = part("Bar")) _barra = o->GetComponent<tz::Image>();
  if (!_segundos)
    if (tz::GameObject* o = part("Seconds")) _segundos = o->GetComponent<tz::Text>();
  if (!_estado)
    if (tz::GameObject* o = part("Status")) _estado = o->GetComponent<tz::Text>();
  if (!_botonAnuncio)
    if (tz::GameObject* o = part("WatchAd")) _botonAnuncio = o->GetComponent<tz::Button>();
}

void RevivirUi::Start() {
  if (tz::Text* t = _estado.Get()) t->gameObject()->SetActive(false);
  MostrarSegundos();
  // The question waits for an answer: the focus shows on the revive at once.
  _focusWasShown = engine().ui().FocusShown();
  if (tz::Button* b = _botonAnuncio.Get()) engine().ui().ShowFocus(b);
}

void RevivirUi::OnDestroy() {
  // The focus is hidden again only if this panel was what made it show.
  if (!_focusWasShown) engine().ui().HideFocus();
}

void RevivirUi::MostrarSegundos() {
  const float limite = std::max(0.0f, _tiempoLimite);
  // With a limit of 10 and 2.5 seconds gone, 7.5 remain: the bar stands at 0.75 and the label,
  // rounded up, reads 8. It reads 0 only once the time is out.
  const float resta = std::clamp(limite - _transcurrido, 0.0f, limite);
  if (tz::Image* bar = _barra.Get()) bar->SetFillAmount(limite > 0 ? resta / limite : 0);
  if (tz::Text* t = _segundos.Get()) t->text = std::to_string(static_cast<int>(std::ceil(resta)));
}

void RevivirUi::Update() {
  if (_resuelto) return;
  if (!_contando) {
    // The video ended (or never showed) without paying.
    if (!tz::Ads::AdShowing()) AnuncioSinPago();
    return;
  }
  // The pause menu (or the app sent away) holds the countdown too.
  if (tz::Pause::IsPaused()) return;
  // Unscaled time ignores the time scale, hence the explicit pause test above.
  _transcurrido += engine().time().unscaledDeltaTime;
  MostrarSegundos();
  if (_transcurrido >= std::max(0.0f, _tiempoLimite)) NoQuiereAd();
}

void RevivirUi::QuiereAnuncio() {
  if (_resuelto || !_contando) return;
  tz::Signal<const std::string&, tz::Component*>& ad = engine().Get<GameSignals>().mostrarAd;
  if (!ad.HasListeners()) return;  // no ad manager: the button does nothing
  // The countdown holds while the ad runs, so it cannot refuse mid-ad.
  _contando = false;
  ad.Emit("revivir", this);
  // A listener may resolve the offer or give up before Emit returns, so the state is read afresh
  // here.
  if (!_resuelto && !_contando && !tz::Ads::AdShowing()) AnuncioSinPago();
}

void RevivirUi::AnuncioSinPago() {
  _contando = true;
  const float limite = std::max(0.0f, _tiempoLimite);
  // With a limit of 10 and 4 seconds granted, 8 elapsed goes back to 6, while 3 elapsed stays 3.
  _transcurrido = std::min(_transcurrido, std::max(0.0f, limite - _tiempoTrasAnuncio));
  if (tz::Text* t = _estado.Get()) t->gameObject()->SetActive(true);
  MostrarSegundos();
  Debug::Log("revive: the video paid nothing, the countdown goes on");
}

void RevivirUi::Revivir() {
  if (_resuelto) return;
  // Set before the calls below, so a refusal arriving during them is ignored.
  _resuelto = true;
  if (tz::TweenAnimation* t = _barraTime.Get()) t->Pause();
  if (TheManager* m = TheManager::_instance.Get()) m->Resurrection();
  else Debug::Log("RevivirUi: no TheManager to revive the character");
  engine().Destroy(gameObject());
}

void RevivirUi::NoQuiereAd() {
  if (_resuelto) return;
  _resuelto = true;
  if (TheManager* m = TheManager::_instance.Get()) m->Perdiste();
  else Debug::Log("RevivirUi: no TheManager to end the run");
}
