/*
 * Turns a display's aspect into a virtual width and shifts the UI to suit it. SetVirtualWidth
 * stores the new width before moving the root canvases and enabled anchors, because both take
 * their shift from Margin(), which reads it. Canvases and anchors enabled later place themselves
 * in OnEnable.
 */
#include "platform/engine/VirtualScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderList.h"
#include "platform/engine/Ui.h"

namespace tz {

int VirtualScreen::WidthFor(double displayW, double displayH) {
  // The negated tests also catch NaN, which compares false with everything.
  if (!(displayW > 0) || !(displayH > 0) || !std::isfinite(displayW / displayH)) return kDesignWidth;
  // A 2340x1080 display gives 585, rounded down to 584; an even width keeps Margin() whole, here
  // 52.
  const double w = std::floor(kHeight * displayW / displayH / 2.0) * 2.0;
  return static_cast<int>(std::clamp(w, double(kDesignWidth), double(kMaxWidth)));
}

namespace {

void PlaceCanvas(Canvas& c, float margin) {
  GameObject* o = c.gameObject();
  // A nested canvas already moves with its parent, so shifting it would add the margin twice.
  if (o->parent()) return;
  Vec3 p = o->localPosition();
  if (p.x != margin) o->SetLocalPosition({margin, p.y, p.z});
}

}  // namespace

void SetVirtualWidth(Engine& engine, int width) {
  VirtualScreen& s = engine.Get<VirtualScreen>();
  width = std::clamp(width, VirtualScreen::kDesignWidth, VirtualScreen::kMaxWidth);
  if (width == s.width) return;
  s.width = width;
  for (Canvas* c : engine.Get<RenderList>().RootCanvases(engine)) PlaceCanvas(*c, s.Margin());
  // Disabled canvases are placed when they are enabled again.
  for (UiAnchor* a : s.anchors) a->Apply();
}

int VirtualWidth(Engine& engine) { return engine.Get<VirtualScreen>().width; }

void Canvas::OnEnable() {
  engine().Get<RenderList>().AddCanvas(this);
  PlaceCanvas(*this, engine().Get<VirtualScreen>().Margin());
}

void UiAnchor::OnEnable() {
  engine().Get<VirtualScreen>().anchors.push_back(this);
  Apply();
}

void UiAnchor::OnDisable() {
  if (auto* s = engine().TryGet<VirtualScreen>()) std::erase(s->anchors, this);
}

void UiAnchor::Apply() {
  GameObject* o = gameObject();
  auto* el = o->GetComponent<UiElement>();
  // Captured once, so repeated calls start from the built layout instead of adding up shifts.
  if (!_captured) {
    _captured = true;
    _designX = o->localPosition().x;
    _designW = el ? el->size.x : 0;
  }
  const float m = engine().Get<VirtualScreen>().Margin();
  float x = _designX;
  switch (edge) {
    case Edge::Left: x -= m; break;
    case Edge::Center: break;
    case Edge::Right: x += m; break;
    case Edge::Stretch:
      x -= m;
      // At margin 52 a 480-wide element becomes 584, growing equally on both sides.
      if (el) el->size.x = _designW + 2 * m;
      break;
  }
  Vec3 p = o->localPosition();
  o->SetLocalPosition({x, p.y, p.z});
}

}  // namespace tz
