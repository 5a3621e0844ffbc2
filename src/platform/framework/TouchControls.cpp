#include "platform/framework/TouchControls.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/VirtualScreen.h"

#include <algorithm>

namespace tz {

TouchControls::Written& TouchControls::Slot(const std::string& button) {
  for (Written& w : _written)
    if (w.button == button) return w;
  _written.push_back({button, false});
  return _written.back();
}

Rect TouchControls::EdgeZone(const Rect& r, float screenW, float screenH) {
  // A button closer to an edge than its own size (or a finger's width) reaches
  // to that edge: the gap is too thin to mean anything else.
  const float reach = std::max(r.w, ScreenMetrics::MinTouch());
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  if (x0 < reach) x0 = std::min(x0, 0.f);
  if (screenW - x1 < reach) x1 = std::max(x1, screenW);
  if (screenH - y1 < reach) y1 = std::max(y1, screenH);
  return {x0, y0, x1 - x0, y1 - y0};
}

void TouchControls::ShowPressed(GameObject* o, bool held) {
  // The picture is the object's image, or its parent's when the object is an
  // invisible touch area laid over it (the skill buttons).
  Image* img = o->GetComponent<Image>();
  if ((!img || img->color.a == 0) && o->parent()) img = o->parent()->GetComponent<Image>();
  if (!img) return;
  // Pressed: the white rim and icon turn gold and the disc darkens with them.
  const Tint pressed = Tint::Rgb(255, 200, 60);
  img->color.r = held ? pressed.r : 1;
  img->color.g = held ? pressed.g : 1;
  img->color.b = held ? pressed.b : 1;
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
  const float screenW = static_cast<float>(VirtualWidth(engine()));
  for (const auto& p : pointers) {
    // 0: the finger area (nearest centre), 1: the edge zone (nearest centre), 2: under the finger.
    int pick = -1, rank = -1;
    float best = 0;
    for (size_t i = 0; i < Buttons.size(); ++i) {
      GameObject* o = Buttons[i].object.Get();
      UiElement* el = o ? o->GetComponent<UiElement>() : nullptr;
      if (!el || !el->IsActiveAndEnabled()) continue;
      Rect r = el->ScreenRect();
      if (r.Contains(p.pos)) {
        pick = static_cast<int>(i), rank = 2;
        continue;  // the last (topmost) one under the finger
      }
      const int here = EdgeZone(r, screenW).Contains(p.pos) ? 1 : el->HitRect().Contains(p.pos) ? 0 : -1;
      if (here < 0 || here < rank) continue;
      float d = (Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f} - p.pos).Length();
      if (here > rank || d < best) pick = static_cast<int>(i), rank = here, best = d;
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
    if (el) ShowPressed(o, held);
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
