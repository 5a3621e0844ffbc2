#pragma once
// On-screen buttons for touch screens. Lives on a UI canvas object and holds a
// list of {UI object, button name}. Every frame, a button is held while a
// held pointer (several fingers at once) lies inside its object's UI
// rectangle, else in its edge zone (EdgeZone: a button near a screen edge
// reaches to it), else nearest to it within its finger area
// (UiElement::HitRect); the named input button is written only when that changes, so the
// keyboard and gamepad keep working alongside. A held button shows pressed
// (its picture tinted gold). Input is latched at the start
// of a tick, so a touch is seen by the game one tick later.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

class TouchControls : public Component {
 public:
  struct TouchButton {
    Ref<GameObject> object;  // carries a UiElement (Image, Button...) giving the rect
    std::string button;      // input button name: "Left", "Jump", ...
  };
  std::vector<TouchButton> Buttons;

  void AddButton(GameObject* object, std::string button) { Buttons.push_back({object, std::move(button)}); }
  // Held state as written by these controls (false for unknown names).
  bool IsHeld(std::string_view button) const;
  // A button's rect reaching out to the left, right or bottom edge of the
  // screen wherever the gap to it is thinner than the button (or a finger).
  static Rect EdgeZone(const Rect& r, float screenW, float screenH = 270);

  void Update() override;
  // Releases every button this component holds.
  void OnDisable() override;

 private:
  struct Written {
    std::string button;
    bool held = false;
    bool want = false;  // scratch: held this frame by any of its on-screen buttons
    bool listed = false;  // scratch: some button in the list still feeds it
  };
  Written& Slot(const std::string& button);
  static void ShowPressed(GameObject* o, bool held);
  std::vector<Written> _written;
  std::vector<bool> _warned;
  std::vector<bool> _chosen;  // scratch: held by some finger this frame
};

}  // namespace tz
