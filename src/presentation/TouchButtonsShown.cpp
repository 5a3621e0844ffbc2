/*
 * Shows or hides the touch buttons by setting `visible` on the UI elements of its object's whole
 * tree. Start applies the state once, and Update walks the tree again only when the wanted state
 * changes.
 */
#include "presentation/TouchButtonsShown.h"

#include <functional>

#include "core/GameOptions.h"
#include "platform/engine/Ui.h"

namespace tazu {

bool TouchButtonsShown::Wanted(tz::Engine& e) {
  switch (options::Get(options::kTouchButtons)) {
    case 1: return true;
    case 2: return false;
    default: return e.input().TouchSeen();
  }
}

void TouchButtonsShown::Start() { Apply(Wanted(engine())); }

void TouchButtonsShown::Update() {
  if (const bool want = Wanted(engine()); want != _shown) Apply(want);
}

// An element added below later keeps its own flag until the next change.
void TouchButtonsShown::Apply(bool shown) {
  _shown = shown;
  // Hidden objects too: a cooldown ring that shows later keeps the state.
  std::function<void(tz::GameObject*)> walk = [&](tz::GameObject* o) {
    for (auto& c : o->components())
      if (auto* el = dynamic_cast<tz::UiElement*>(c.get())) el->visible = shown;
    for (tz::GameObject* child : o->children()) walk(child);
  };
  walk(gameObject());
}

}  // namespace tazu
