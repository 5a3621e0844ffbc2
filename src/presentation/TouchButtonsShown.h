#pragma once
// Shows on-screen touch buttons only where they help: once the screen has
// been touched (a phone or a touch screen shows them from the start), or
// always, or never, by the "Touch buttons" setting. It hides every UI element
// of its object and below by not drawing it: the buttons still take a finger,
// so the first touch on one both presses it and brings the buttons up.
#include "platform/engine/Engine.h"

namespace tazu {

class TouchButtonsShown : public tz::Component {
 public:
  void Start() override;
  void Update() override;
  // What the setting and the input say now.
  static bool Wanted(tz::Engine& e);

 private:
  void Apply(bool shown);
  bool _shown = true;
};

}  // namespace tazu
