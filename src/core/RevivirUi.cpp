/*
 * Runs a timed offer that ends once, in either Resurrection or Perdiste on TheManager. Update
 * counts down and refuses by itself at the limit, while asking for an ad stops the count and
 * leaves the ending to a later call of Revivir or NoQuiereAd. Both endings set _resuelto first, so
 * calls that come after return at once.
 */
#include "core/RevivirUi.h"

#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"

using tz::Debug;

RevivirUi::RevivirUi() {
  Bind<&RevivirUi::QuiereAnuncio>("QuiereAnuncio");
  Bind<&RevivirUi::Revivir>("Revivir");
  Bind<&RevivirUi::NoQuiereAd>("NoQuiereAd");
}

void RevivirUi::Awake() {
  if (_barra) return;
  if (tz::GameObject* o = gameObject()->FindChild("Bar")) _barra = o->GetComponent<tz::Image>();
}

void RevivirUi::Update() {
  if (_resuelto || !_contando) return;
  _transcurrido += engine().time().unscaledDeltaTime;
  // A negative limit counts as 0, which empties the bar and refuses on the first counted frame.
  // With a limit of 8, 2 seconds elapsed give a fill of 0.75.
  const float limite = _tiempoLimite > 0 ? _tiempoLimite : 0;
  if (tz::Image* bar = _barra.Get()) bar->SetFillAmount(limite > 0 ? 1 - _transcurrido / limite : 0);
  if (_transcurrido >= limite) NoQuiereAd();
}

void RevivirUi::QuiereAnuncio() {
  if (_resuelto) return;
  tz::Signal<const std::string&, tz::Component*>& ad = engine().Get<GameSignals>().mostrarAd;
  // Without a listener the countdown goes on, so the offer still ends by itself.
  if (ad.HasListeners()) {
    // The countdown holds while the ad runs, so it cannot refuse mid-ad.
    _contando = false;
    ad.Emit("revivir", this);
  }
}

void RevivirUi::Revivir() {
  if (_resuelto) return;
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
