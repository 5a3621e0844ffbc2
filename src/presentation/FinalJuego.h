#pragma once
// The ending ("Final"): after the last level the hero and the sweetheart stand
// together while a few lines of the story appear one by one; then the credits
// roll up the screen and the game goes back to the main menu. Any key, button
// or tap skips to the menu (after a short grace, so the press that finished
// the last level does not skip it at once).
//
// Finds its parts by child name when it starts: "Lines" (its children are the
// story lines, shown in order), "Credits" (the rolling credits) and "Shade"
// (dims the scene behind the credits; optional).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

class FinalJuego : public tz::Component {
 public:
  static constexpr const char* kMenu = "StartScreenTazu";

  float _lineTime = 2.2f;      // seconds between story lines
  float _holdTime = 2.0f;      // seconds the last line stays before the credits
  float _scrollSpeed = 24;     // credits' rise in virtual pixels per second
  float _creditsHeight = 300;  // virtual pixels the credits rise before the menu
  float _graceTime = 0.6f;     // seconds before a press can skip
  int _tema = 0;               // music theme of the ending

  FinalJuego();
  void Start() override;
  void Update() override;

  // Back to the main menu (once).
  void IrAlMenu();

  int linesShown() const { return _shown; }
  bool rolling() const { return _rolling; }

 private:
  bool SkipPressed() const;

  std::vector<tz::Ref<tz::GameObject>> _lines;
  tz::Ref<tz::GameObject> _credits;
  float _creditsY = 0;  // the credits' starting y
  float _t = 0;
  int _shown = 0;
  bool _rolling = false;
  bool _leaving = false;
};
