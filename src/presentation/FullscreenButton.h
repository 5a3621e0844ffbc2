#pragma once
// The "Fullscreen" button of the pause menu and the settings: switches the
// window or the page into and out of fullscreen. Where there is no fullscreen
// (headless runs) the button hides itself as soon as it is built.
#include "platform/engine/Engine.h"

namespace tazu {

class FullscreenButton : public tz::Component {
 public:
  void Awake() override;
};

}  // namespace tazu
