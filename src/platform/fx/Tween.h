#pragma once
// Prepared tween on its own object: fades or tints the object's Image, Text or
// SpriteRenderer, or moves/scales the object's local transform.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

enum class TweenType { Fade, Move, Scale, Color };
enum class Ease { Linear, OutQuad, OutBack, InOutSine };

float ApplyEase(Ease e, float t);

class TweenAnimation : public Component {
 public:
  std::string id;
  TweenType type = TweenType::Fade;
  float duration = 1;  // seconds per pass
  float delay = 0;     // seconds before the first pass
  Ease ease = Ease::Linear;
  Vec3 fromVec{0, 0, 0}, toVec{1, 1, 1};  // Move / Scale
  float fromAlpha = 0, toAlpha = 1;       // Fade
  Tint fromColor = Tint::White(), toColor = Tint::White();  // Color
  int loops = 0;       // extra passes: 0 once, -1 forever
  bool yoyo = false;   // every other pass runs backwards
  bool autoPlay = false;  // restart whenever the component is enabled
  bool unscaledTime = true;
  std::vector<std::function<void()>> onComplete;

  // Resumes a paused tween; starts from the beginning when not started or finished.
  void Play();
  // Starts from the beginning (the "from" value is applied at once).
  void Restart();
  void Pause();
  // Jumps to the end value, stops and runs the completion listeners.
  void Complete();
  bool IsPlaying() const { return _playing; }
  bool IsComplete() const { return _finished; }

  // Act on every TweenAnimation with this id on root and its descendants;
  // return how many matched.
  static int RestartById(GameObject* root, std::string_view id);
  static int PlayById(GameObject* root, std::string_view id);

  void OnEnable() override;
  void Update() override;

 private:
  template <class F>
  static int ForEachById(GameObject* root, std::string_view id, F&& f);
  void Apply(float progress);  // progress 0..1 of a forward pass
  void Finish();
  float _elapsed = 0;
  int _passes = 0;        // passes completed
  bool _reverse = false;  // current pass runs to -> from
  bool _playing = false;
  bool _started = false;
  bool _finished = false;
};

}  // namespace tz
