#pragma once
// The revive offer panel: watch a rewarded ad to revive, or refuse and end
// the run. A countdown of `_tiempoLimite` seconds of unscaled time shows as a
// bar and as whole seconds; when it runs out the offer counts as refused. The
// keyboard focus starts, shown, on the watch-ad button.
//
// The countdown holds while the video plays and while the game is paused. A video that does not pay
// (skipped, failed to show, none ready) lets it go on, with at least
// `_tiempoTrasAnuncio` seconds left and a line saying so; the watch-ad button
// stays, so the video can be asked for again. The panel never waits for ever.
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/Tween.h"

class RevivirUi : public tz::Component {
 public:
  tz::Ref<tz::TweenAnimation> _barraTime;  // optional tween of the bar (paused on the revive)
  tz::Ref<tz::Image> _barra;               // the countdown bar (horizontal fill)
  tz::Ref<tz::Text> _segundos;             // whole seconds left
  tz::Ref<tz::Text> _estado;               // shown after a video that did not pay
  tz::Ref<tz::Button> _botonAnuncio;       // the watch-ad button, focused first
  float _tiempoLimite = 10.0f;             // unscaled seconds of the countdown (scene)
  float _tiempoTrasAnuncio = 4.0f;         // least seconds left after a video that did not pay (scene)

  RevivirUi();
  // Unset parts are the children "Bar", "Seconds", "Status" and "WatchAd".
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The watch-ad button: asks the ad manager for the "revivir" rewarded ad.
  void QuiereAnuncio();
  // The ad was watched to the end: the revive happens and the panel goes.
  void Revivir();
  // The refuse button (and the end of the countdown): game over.
  void NoQuiereAd();

  float TiempoRestante() const { return _tiempoLimite - _transcurrido; }
  bool Resuelto() const { return _resuelto; }
  bool EsperandoAnuncio() const { return !_contando; }

 private:
  // The video asked for is over and paid nothing: the countdown goes on.
  void AnuncioSinPago();
  void MostrarSegundos();
  float _transcurrido = 0;
  bool _contando = true;   // false while a video asked for is playing
  bool _resuelto = false;  // revived or refused: the panel acts only once
  bool _focusWasShown = false;
};
