#pragma once
// The revive offer panel: watch a rewarded ad to revive, or refuse and end
// the run. A countdown bar empties over `_tiempoLimite` seconds of unscaled
// time; when it runs out the offer counts as refused.
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/Tween.h"

class RevivirUi : public tz::Component {
 public:
  tz::Ref<tz::TweenAnimation> _barraTime;  // optional tween of the bar (paused on the revive)
  tz::Ref<tz::Image> _barra;               // the countdown bar (horizontal fill)
  float _tiempoLimite = 8.0f;              // unscaled seconds of the countdown

  RevivirUi();
  // An unset bar is the child "Bar".
  void Awake() override;
  void Update() override;

  // The watch-ad button: asks the ad manager for the "revivir" rewarded ad.
  void QuiereAnuncio();
  // The ad was watched to the end: the revive happens and the panel goes.
  void Revivir();
  // The refuse button (and the end of the countdown): game over.
  void NoQuiereAd();

  float TiempoRestante() const { return _tiempoLimite - _transcurrido; }
  bool Resuelto() const { return _resuelto; }

 private:
  float _transcurrido = 0;
  bool _contando = true;   // the countdown stops while an ad is asked for
  bool _resuelto = false;  // revived or refused: the panel acts only once
};
