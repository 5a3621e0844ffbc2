#include "platform/framework/TouchControls.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace tz {

TouchControls::Written& TouchControls::Slot(const std::string& button) {
  for (Written& w : _written)
    if (w.button == button) return w;
  _written.push_back({button, false});
  return _written.back();
}

bool TouchControls::IsHeld(std::string_view button) const {
  for (const Written& w : _written)
    if (w.button == button) return w.held;
  return false;
}

void TouchControls::Update() {
  const auto& pointers = engine().ui().HeldPointers();
  if (_warned.size() < Buttons.size()) _warned.resize(Buttons.size(), false);
  // Several on-screen buttons may share a name: it is held while any of them is.
  // The per-name state lives in _written, so a steady frame allocates nothing.
  for (Written& w : _written) w.want = w.listed = false;
  for (size_t i = 0; i < Buttons.size(); ++i) {
    const TouchButton& b = Buttons[i];
    bool held = false;
    GameObject* o = b.object.Get();
    UiElement* el = o ? o->GetComponent<UiElement>() : nullptr;
    if (!el) {
      if (!_warned[i]) {
        _warned[i] = true;
        Debug::LogError("TouchControls: button \"" + b.button + "\" has no UI object");
      }
    } else if (el->IsActiveAndEnabled()) {
      Rect r = el->ScreenRect();
      for (const auto& p : pointers)
        if (r.Contains(p.pos)) {
          held = true;
          break;
        }
    }
    if (b.button.empty()) continue;
    Written& w = Slot(b.button);
    w.want = w.want || held;
    w.listed = true;
  }
  for (Written& w : _written) {
    if (!w.listed) continue;
    if (w.held != w.want) {
      w.held = w.want;
      engine().input().SetButton(w.button, w.held);
    }
  }
  // A button taken out of the list lets go of what it held.
  for (Written& w : _written) {
    if (w.held && !w.listed) {
      w.held = false;
      engine().input().SetButton(w.button, false);
    }
  }
}

void TouchControls::OnDisable() {
  for (Written& w : _written)
    if (w.held) {
      w.held = false;
      engine().input().SetButton(w.button, false);
    }
}

}  // namespace tz
