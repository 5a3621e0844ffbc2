// Keyboard and gamepad focus over the UI buttons (see Ui in Ui.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace tz {

namespace {

bool Reachable(const Button* b) {
  return b && b->interactable && b->IsActiveAndEnabled() && b->size.x > 0 && b->size.y > 0 &&
         !b->gameObject()->IsDestroyed();
}

void CollectButtons(GameObject* o, std::vector<Button*>& out) {
  if (!o->activeInHierarchy() || o->IsDestroyed()) return;
  if (auto* b = o->GetComponent<Button>(); Reachable(b)) out.push_back(b);
  for (GameObject* c : o->children()) CollectButtons(c, out);
}

Vec2 Centre(const Button* b) {
  Rect r = b->ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// The button to focus first: one marked firstFocus, else the top-left one.
Button* FirstOf(const std::vector<Button*>& buttons) {
  if (buttons.empty()) return nullptr;
  for (Button* b : buttons)
    if (b->firstFocus) return b;
  return *std::min_element(buttons.begin(), buttons.end(), [](const Button* a, const Button* b) {
    Vec2 ca = Centre(a), cb = Centre(b);
    // Rows first (within 4 px counts as the same row), then left to right.
    if (std::abs(ca.y - cb.y) > 4) return ca.y < cb.y;
    return ca.x < cb.x;
  });
}

// The nearest button from `from` in direction (dx, dy); null when none lies that way.
Button* Nearest(const std::vector<Button*>& buttons, const Button* from, float dx, float dy) {
  Vec2 c = Centre(from);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : buttons) {
    if (b == from) continue;
    Vec2 p = Centre(b);
    float ax = p.x - c.x, ay = p.y - c.y;
    float along = ax * dx + ay * dy;
    if (along < 1) continue;
    float across = std::abs(ax * dy - ay * dx);
    // Straight ahead wins over a closer button far off to the side.
    float score = along + 2 * across;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  return best;
}

Button* CancelOf(const std::vector<Button*>& buttons) {
  Button* found = nullptr;
  for (Button* b : buttons)
    if (b->cancel) found = b;  // the last drawn: the one on top
  if (found) return found;
  for (std::string_view name : {"Close", "Back", "Cancel"})
    for (Button* b : buttons)
      if (b->gameObject()->name() == name) found = b;
  return found;
}

}  // namespace

void Ui::FocusCandidates(std::vector<Button*>& out) const {
  out.clear();
  if (GameObject* modal = modalRoot.Get()) {
    CollectButtons(modal, out);
    return;
  }
  std::vector<std::pair<int, GameObject*>> canvases;
  for (GameObject* r : _engine.roots())
    if (auto* c = r->GetComponent<Canvas>(); c && c->navigable && r->activeInHierarchy())
      canvases.push_back({c->sortOrder, r});
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [order, root] : canvases) {
    CollectButtons(root, out);
    if (!out.empty()) return;
  }
}

Button* Ui::Focused() const {
  Button* b = _focusShown ? _focus.Get() : nullptr;
  return Reachable(b) ? b : nullptr;
}

void Ui::ShowFocus(Button* b) {
  if (!b) return;
  _focus = b;
  _focusShown = true;
  // What can be reached now counts as seen, so the next tick does not hand
  // the focus on to another "new" button of the same screen. A button not
  // reachable yet (its screen shows from the next tick) is kept as long as
  // it is among the buttons then.
  std::vector<Button*> buttons;
  FocusCandidates(buttons);
  if (std::find(buttons.begin(), buttons.end(), b) != buttons.end()) _lastCandidates.assign(buttons.begin(), buttons.end());
  else _lastCandidates.clear();
}

void Ui::ProcessNavigation() {
  const Input& in = _engine.input();
  struct Dir {
    const char* name;
    float dx, dy;
  };
  static constexpr std::array<Dir, 4> kDirs{{{"Left", -1, 0}, {"Right", 1, 0}, {"Up", 0, -1}, {"Down", 0, 1}}};
  const Dir* move = nullptr;
  for (const Dir& d : kDirs)
    if (in.GetButtonDown(d.name)) move = &d;
  const bool submit = in.GetButtonDown("Submit");
  const bool cancel = in.GetButtonDown("Cancel");
  if (!move && !submit && !cancel && !_focusShown) return;

  std::vector<Button*> buttons;
  FocusCandidates(buttons);
  if (_focusShown) {
    // A screen that opened over the focus (new buttons, the focused one not
    // among them or not new) hands the focus to its own first button.
    std::vector<Button*> fresh;
    for (Button* b : buttons)
      if (std::none_of(_lastCandidates.begin(), _lastCandidates.end(), [b](const Ref<Button>& r) { return r.Get() == b; }))
        fresh.push_back(b);
    Button* cur = _focus.Get();
    auto has = [](const std::vector<Button*>& v, const Button* b) { return std::find(v.begin(), v.end(), b) != v.end(); };
    if (!_lastCandidates.empty() && !fresh.empty() && !has(fresh, cur)) _focus = FirstOf(fresh);
    else if (!has(buttons, cur)) _focus = FirstOf(buttons);
  }
  _lastCandidates.assign(buttons.begin(), buttons.end());

  if (cancel) {
    if (Button* b = CancelOf(buttons)) b->Click();
    return;
  }
  if (!move && !submit) return;
  Button* cur = _focus.Get();
  if (!_focusShown || !Reachable(cur)) {
    // The first key press only shows where the focus is.
    _focus = FirstOf(buttons);
    _focusShown = _focus.Get() != nullptr;
    return;
  }
  if (move) {
    if (Button* next = Nearest(buttons, cur, move->dx, move->dy)) _focus = next;
  } else if (submit) {
    cur->Click();
  }
}

}  // namespace tz
