#pragma once
// Full-screen black UI Image fade, on unscaled time.
//   FadeIn:  goes to black (alpha 0 -> 1), before leaving a scene.
//   FadeOut: the scene appears from black (alpha 1 -> 0).
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

class Fader : public Component {
 public:
  void FadeIn(float duration);
  void FadeOut(float duration);
  void FadeTo(float from, float to, float duration);
  void TriggerFadeIn1s() { FadeIn(1); }
  void TriggerFadeOut1s() { FadeOut(1); }
  float alpha() const { return _alpha; }
  bool IsFading() const { return _running; }

  void Awake() override;
  void Update() override;

 private:
  void SetAlpha(float a);
  float _alpha = 0, _from = 0, _to = 0, _duration = 0, _elapsed = 0;
  bool _running = false;
};

}  // namespace tz
