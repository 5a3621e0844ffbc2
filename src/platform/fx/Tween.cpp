/*
 * Drives one property of an object from a start to an end value over one or more passes. Update
 * advances the clock, counts finished passes and hands the progress to Apply, which eases it and
 * writes the value. Restart resets all of this state, and both Update and Complete end a tween
 * through Finish, which runs the listeners.
 */
#include "platform/fx/Tween.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace tz {

float ApplyEase(Ease e, float t) {
  t = Clamp01(t);
  switch (e) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      float u = t - 1;
      // Overshoots before settling: t = 0.5 gives about 1.09, while t = 0 gives 0 and t = 1 gives
      // 1. Callers must accept values above 1.
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutSine: return -(std::cos(3.14159265f * t) - 1) / 2;
  }
  return t;
}

void TweenAnimation::Apply(float progress) {
  // A reverse pass flips the progress before easing, so it retraces the forward curve: OutQuad at
  // progress 0.25 gives 0.9375 in reverse.
  float k = ApplyEase(ease, _reverse ? 1 - progress : progress);
  GameObject* o = gameObject();
  switch (type) {
    case TweenType::Move:
      o->SetLocalPosition(fromVec + (toVec - fromVec) * k);
      break;
    case TweenType::Scale:
      o->SetLocalScale(fromVec + (toVec - fromVec) * k);
      break;
    case TweenType::Fade: {
      float a = Lerp(fromAlpha, toAlpha, k);
      bool any = false;
      if (auto* i = o->GetComponent<Image>()) i->color.a = a, any = true;
      if (auto* t = o->GetComponent<Text>()) t->color.a = a, any = true;
      if (auto* s = o->GetComponent<SpriteRenderer>()) s->color.a = a, any = true;
      if (!any) Debug::LogWarning("tween " + id + ": nothing to fade on " + o->name());
      break;
    }
    case TweenType::Color: {
      // Writes alpha as well as the colour channels, so a Fade tween on the same object would
      // compete with this one for alpha.
      Tint c{Lerp(fromColor.r, toColor.r, k), Lerp(fromColor.g, toColor.g, k), Lerp(fromColor.b, toColor.b, k),
             Lerp(fromColor.a, toColor.a, k)};
      if (auto* i = o->GetComponent<Image>()) i->color = c;
      if (auto* t = o->GetComponent<Text>()) t->color = c;
      if (auto* s = o->GetComponent<SpriteRenderer>()) s->color = c;
      break;
    }
  }
}

void TweenAnimation::Restart() {
  _elapsed = 0;
  _passes = 0;
  _reverse = false;
  _started = true;
  _finished = false;
  _playing = true;
  Apply(0);
}

void TweenAnimation::Play() {
  if (!_started || _finished) {
    Restart();
    return;
  }
  _playing = true;
}

void TweenAnimation::Pause() { _playing = false; }

void TweenAnimation::Finish() {
  _playing = false;
  // The flags are set before the listeners run, so a listener may call Restart and the tween keeps
  // playing.
  _finished = true;
  auto listeners = onComplete;  // a listener may edit the list
  for (auto& fn : listeners)
    if (fn) fn();
}

void TweenAnimation::Complete() {
  if (_finished) return;
  // The end of the last pass: a finite yoyo with an odd number of extra passes ends on "from".
  _reverse = yoyo && loops > 0 && (loops % 2 == 1);
  _started = true;
  Apply(1);
  Finish();
}

void TweenAnimation::OnEnable() {
  if (autoPlay) Restart();
}

void TweenAnimation::Update() {
  if (!_playing) return;
  const Time& tm = engine().time();
  _elapsed += unscaledTime ? tm.unscaledDeltaTime : tm.deltaTime;
  float t = _elapsed - delay;
  if (t < 0) return;
  // Must come before the loop below, which would never end for an endless tween with zero
  // duration.
  if (duration <= 0) {
    Complete();
    return;
  }
  while (t >= duration) {
    if (loops >= 0 && _passes >= loops) {
      Apply(1);
      Finish();
      return;
    }
    ++_passes;
    // Subtracting whole passes keeps the surplus time and applies the delay only once. With
    // duration 1, delay 0.5 and loops 2, an elapsed 2.75 gives t = 2.25, so two passes are counted
    // and the third stands at 0.25.
    _elapsed -= duration;
    t -= duration;
    if (yoyo) _reverse = !_reverse;
  }
  Apply(t / duration);
}

template <class F>
int TweenAnimation::ForEachById(GameObject* root, std::string_view id, F&& f) {
  if (!root) {
    Debug::LogError("tween: no root object for id " + std::string(id));
    return 0;
  }
  int n = 0;
  // Matches on this object are handled before its children, depth first. A null root logs an error
  // and counts as zero matches.
  std::vector<TweenAnimation*> found;
  root->GetComponents(found);
  for (auto* t : found)
    if (t->id == id) f(t), ++n;
  for (GameObject* ch : root->children()) n += ForEachById(ch, id, f);
  return n;
}

int TweenAnimation::RestartById(GameObject* root, std::string_view id) {
  return ForEachById(root, id, [](TweenAnimation* t) { t->Restart(); });
}

int TweenAnimation::PlayById(GameObject* root, std::string_view id) {
  return ForEachById(root, id, [](TweenAnimation* t) { t->Play(); });
}

}  // namespace tz
