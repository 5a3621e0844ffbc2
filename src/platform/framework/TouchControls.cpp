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
  // Each finger holds one button: the one under it, else the nearest whose
  // finger area holds it. So a finger sliding from one arrow onto the next
  // lets go of the first as it takes the second.
  _chosen.assign(Buttons.size(), false);
  for (const auto& p : pointers) {
    int pick = -1;
    bool exact = false;
    float best = 0;
    for (size_t i = 0; i < Buttons.size(); ++i) {
      GameObject* o = Buttons[i].object.Get();
      UiElement* el = o ? o->GetComponent<UiElement>() : nullptr;
      if (!el || !el->IsActiveAndEnabled()) continue;
      Rect r = el->ScreenRect();
      if (r.Contains(p.pos)) {
        pick = static_cast<int>(i), exact = true;
        continue;  // the last (topmost) one under the finger
      }
      if (exact || !el->HitRect().Contains(p.pos)) continue;
      float d = (Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} - p.pos).Length();
      if (pick < 0 || d < best) pick = static_cast<int>(i), best = d;
    }
    if (pick >= 0) _chosen[static_cast<size_t>(pick)] = true;
  }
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
    } else {
      held = _chosen[i];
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
