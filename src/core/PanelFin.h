#pragma once
// The end-of-level panel: shows the run's coins, kills and chests, rates the
// run (kills goal 1 star, chests goal 2), records the stars and the completion
// in the level progress, and plays the star animations one after the other.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/Tween.h"

class PanelFin : public tz::Component {
 public:
  int _coins = 0;
  int _totalStars = 0;
  tz::Ref<tz::Text> _coinText, _mobText, _cofreText;
  tz::Ref<tz::GameObject> _btnAd;                    // the bonus-coins button
  std::vector<tz::Ref<tz::TweenAnimation>> _dgAnim;  // one per star, in star order

  PanelFin();
  // Unset labels and the bonus button are found by child name: "Coins",
  // "Kills", "Chests" and "Bonus".
  void Awake() override;
  void Start() override;

  void ObtenerDatos();
  void SetStars();
  void PlayStarAnimation(int _cantidad);
  void PlayNextStar(int _cantidad);
  void MostrarCompras();
  void MostrarAdParaBonoCoins();
  void VioAnuncio();
  void StarsToProgress(int _amount);
  void GuardarDatos() {}
  void FinalizoNivel() {}
  void CheckeoTiempoFinal() {}

 private:
  void PlayStar(int _index, int _number);
};
