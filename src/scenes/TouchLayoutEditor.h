#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace tazu {

// The "touch_layout" screen: the touch and skill buttons as in a level, laid
// out from the settings; dragging one moves it (saved at once as an offset in
// "settings.touchMoved"), ResetPlaces puts every button back.
class TouchLayoutEditor : public tz::Component {
 public:
  TouchLayoutEditor();
  void Start() override;
  void Update() override;
  void ResetPlaces();

 private:
  struct Drag {
    int pointer = -1;
    std::string button;
    tz::Vec2 from{0, 0};
    tz::Vec2 start{0, 0};  // the button's offset when the drag began
  };
  Drag _drag;
  tz::Ref<tz::GameObject> _controls, _skills;
};

}  // namespace tazu
