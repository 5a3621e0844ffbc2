#pragma once
// The level timer (whole seconds shown as "42 s") and the time rating: under
// L1 seconds three stars, under L2 two, from L2 on one; under L0 none.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/fx/Tween.h"

class NivelManager : public tz::Component {
 public:
  int _tiempoTranscurrido = 0;
  float Timer = 0;
  int DelayAmount = 1;
  bool _timeEnabled = true;
  tz::Ref<tz::Text> _tiempoTranscurridoText;
  std::vector<int> _lapsoTiempo;  // thresholds L0, L1, L2 in seconds
  int _starsObtained = 0;
  int _starCount = 0;
  std::vector<tz::Ref<tz::TweenAnimation>> _dtAnim;  // one per star
  // Scene values the game does not use.
  int Power = 5;
  tz::Ref<tz::Text> PowerText;
  int _levelNumber = 0;
  int _tiempoMaximo = 0;

  NivelManager();
  void Start() override;
  void Update() override;

  void FinalizoNivel();
  void CheckeoTiempoFinal();
  void SetStars(int _setCountStars);
  void StarsToProgress(int _amount);
  void AnimStars(int _number);
  void ShowText(tz::GameObject* _gameOb);
};
