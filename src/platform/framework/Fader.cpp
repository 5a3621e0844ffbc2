/*
 * Moves the Image's alpha from a start to an end value: FadeTo records the run and Update advances
 * it until the end value is set. A new fade replaces the one in progress.
 */
#include "platform/framework/Fader.h"

#include "platform/engine/Log.h"

namespace tz {

void Fader::Awake() {
  if (auto* img = gameObject()->GetComponent<Image>())
    _alpha = img->color.a;
  else
    Debug::LogWarning("fader: no Image on " + gameObject()->name());
}

void Fader::SetAlpha(float a) {
  _alpha = Clamp01(a);
  if (auto* img = gameObject()->GetComponent<Image>()) img->color.a = _alpha;
}

void Fader::FadeTo(float from, float to, float duration) {
  // Jumps straight to the end value, which also keeps Update from dividing by a zero duration.
  if (duration <= 0) {
    _running = false;
    SetAlpha(to);
    return;
  }
  _from = from;
  _to = to;
  _duration = duration;
  _elapsed = 0;
  _running = true;
  SetAlpha(from);
}

void Fader::FadeIn(float duration) { FadeTo(0, 1, duration); }
void Fader::FadeOut(float duration) { FadeTo(1, 0, duration); }

void Fader::Update() {
  if (!_running) return;
  _elapsed += engine().time().unscaledDeltaTime;
  // Finishes on the exact end value: with a duration of 1, an elapsed time of 1.03 sets _to
  // instead of interpolating past it.
  if (_elapsed >= _duration) {
    _running = false;
    SetAlpha(_to);
    return;
  }
  SetAlpha(Lerp(_from, _to, _elapsed / _duration));
}

}  // namespace tz
