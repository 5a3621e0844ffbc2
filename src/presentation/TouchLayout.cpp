#include "presentation/TouchLayout.h"

#include <algorithm>

#include "core/GameOptions.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"

namespace tazu {

namespace opt = options;

namespace {
template <class T>
void Collect(tz::GameObject* o, std::vector<T*>& out) {
  o->GetComponents(out);
  for (tz::GameObject* c : o->children()) Collect(c, out);
}
}  // namespace

tz::Rect TouchLayout::Place(const tz::Rect& d, const Params& p) {
  const float s = std::max(1.f, p.size);
  const float viewW = std::max(p.viewW, kViewW);
  tz::Vec2 c{d.x + d.w * 0.5f, d.y + d.h * 0.5f};
  // Scaled away from the nearest bottom (or, for the top row, top) corner,
  // which on a wider screen is that many pixels further right.
  const bool right = c.x >= kViewW * 0.5f;
  const bool top = c.y < kViewH * 0.5f;
  const float shift = right ? viewW - kViewW : 0.f;
  tz::Vec2 anchor{right ? kViewW : 0.f, top ? 0.f : kViewH};
  const float k = s / kDesignSize;
  auto scaleX = [&](float x) { return anchor.x + (x - anchor.x) * k + shift; };
  c = anchor + (c - anchor) * k;
  c.x += shift;
  if (p.leftHanded && !top) {
    // The group moves across whole: its near edge keeps its distance to the
    // screen edge, and the buttons keep their order.
    float lo = scaleX(right ? p.rightMin : p.leftMin), hi = scaleX(right ? p.rightMax : p.leftMax);
    c.x += viewW - hi - lo;
  }
  c = c + p.moved;
  tz::Rect r = tz::Rect::FromCenter(c, {s, s});
  r.x = std::clamp(r.x, p.inset, std::max(p.inset, viewW - p.inset - s));
  r.y = std::clamp(r.y, kBannerBottom, std::max(kBannerBottom, kViewH - s));
  return r;
}

void TouchLayout::Start() {
  engine().Get<TouchLayouts>().live.push_back(this);
  // Design places are on the 480-wide layout: the centred canvas's margin comes off.
  const float margin = engine().Get<tz::VirtualScreen>().Margin();
  for (tz::GameObject* o : gameObject()->children())
    if (auto* img = o->GetComponent<tz::Image>()) {
      tz::Rect r = img->ScreenRect();
      r.x -= margin;
      _design.push_back({tz::Ref<tz::GameObject>(o), r});
    }
  Apply();
}

void TouchLayout::GroupExtents(Params& p) const {
  bool anyLeft = false, anyRight = false;
  auto visit = [&](const TouchLayout& t) {
    for (const Design& d : t._design) {
      float cx = d.rect.x + d.rect.w * 0.5f, cy = d.rect.y + d.rect.h * 0.5f;
      if (cy < kViewH * 0.5f) continue;
      float& lo = cx >= kViewW * 0.5f ? p.rightMin : p.leftMin;
      float& hi = cx >= kViewW * 0.5f ? p.rightMax : p.leftMax;
      bool& any = cx >= kViewW * 0.5f ? anyRight : anyLeft;
      lo = any ? std::min(lo, d.rect.x) : d.rect.x;
      hi = any ? std::max(hi, d.rect.x + d.rect.w) : d.rect.x + d.rect.w;
      any = true;
    }
  };
  for (TouchLayout* t : engine().Get<TouchLayouts>().live) visit(*t);
}

void TouchLayout::OnDestroy() {
  if (auto* all = engine().TryGet<TouchLayouts>()) std::erase(all->live, this);
}

namespace {
// The settings a layout depends on, as one text to compare.
std::string Signature() {
  std::string s;
  for (const opt::IntOption* o : {&opt::kTouchSize, &opt::kTouchOpacity, &opt::kLeftHanded, &opt::kSafeArea})
    s += std::to_string(opt::Get(*o)) + "/";
  return s + tz::PlayerPrefs::GetString(opt::kTouchMovedKey, "");
}
}  // namespace

void TouchLayout::Update() {
  // The groups span every touch button on screen: one built later moves them.
  Params p;
  GroupExtents(p);
  if (Signature() != _applied || p.leftMax != _extents.x || p.rightMin != _extents.y ||
      tz::VirtualWidth(engine()) != _width)
    Apply();
}

void TouchLayout::Apply() {
  _applied = Signature();
  Params p;
  p.size = static_cast<float>(opt::Get(opt::kTouchSize)) * tz::ScreenMetrics::pixelsPerDp;
  p.leftHanded = opt::On(opt::kLeftHanded);
  p.inset = static_cast<float>(opt::Get(opt::kSafeArea)) * tz::ScreenMetrics::pixelsPerDp;
  _width = tz::VirtualWidth(engine());
  p.viewW = static_cast<float>(_width);
  GroupExtents(p);
  _extents = {p.leftMax, p.rightMin};
  const float alpha = static_cast<float>(opt::Get(opt::kTouchOpacity)) / 100.f;
  const auto moved = opt::TouchMoved();
  for (const Design& d : _design) {
    tz::GameObject* o = d.object.Get();
    if (!o) continue;
    p.moved = {0, 0};
    for (const auto& m : moved)
      if (m.name == o->name()) p.moved = {static_cast<float>(m.dx), static_cast<float>(m.dy)};
    tz::Rect r = Place(d.rect, p);
    // The button and the full-size parts inside it (a skill's touch area and ring).
    std::vector<tz::UiElement*> els;
    Collect(o, els);
    if (els.empty()) continue;
    for (tz::UiElement* el : els) el->size = {r.w, r.h};
    const tz::Vec2 pivot = o->GetComponent<tz::UiElement>()->pivot;
    o->SetPosition({r.x + r.w * pivot.x, r.y + r.h * pivot.y, o->position().z});
    if (auto* img = o->GetComponent<tz::Image>()) img->color.a = alpha;
  }
}

}  // namespace tazu
