/*
 * Shows the control and skill buttons and turns drags on them into saved offsets. Start builds the
 * two layouts; Update then follows one pointer from press to release and rewrites that button's
 * entry in the settings. It does not move the objects itself, which is left to TouchLayout.
 */
#include "scenes/TouchLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "core/GameOptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "presentation/TouchLayout.h"
#include "scenes/ScreenLayout.h"

namespace tazu {

namespace opt = options;

TouchLayoutEditor::TouchLayoutEditor() { Bind<&TouchLayoutEditor::ResetPlaces>("ResetPlaces"); }

void TouchLayoutEditor::Start() {
  // The same layouts a level builds, each laid out by its own TouchLayout.
  for (const char* name : {"controls", "hud_skills"}) {
    tz::GameObject* holder = engine().CreateObject(name, gameObject());
    BuildLayout(engine(), name, holder);
    for (tz::GameObject* c : holder->children())
      if (!c->GetComponent<tz::Image>()) c->SetActive(false);  // labels (the skills' experience line)
    holder->AddComponent<TouchLayout>();
    (std::string(name) == "controls" ? _controls : _skills) = holder;
  }
}

void TouchLayoutEditor::Update() {
  for (const tz::PointerEvent& e : engine().input().Pointers()) {
    tz::Vec2 p{e.x, e.y};
    // A press counts only while no drag is active, so a second finger cannot take over.
    if (e.phase == tz::PointerPhase::Down && _drag.pointer < 0) {
      for (tz::GameObject* holder : {_controls.Get(), _skills.Get()}) {
        if (!holder) continue;
        for (tz::GameObject* c : holder->children()) {
          auto* img = c->GetComponent<tz::Image>();
          // The search does not stop at a hit, so where buttons overlap the last one found is
          // dragged, and skills come after controls.
          if (!img || !c->activeInHierarchy() || !img->HitRect().Contains(p)) continue;
          _drag = {e.id, c->name(), p, {0, 0}};
          for (const auto& m : opt::TouchMoved())
            if (m.name == c->name()) _drag.start = {static_cast<float>(m.dx), static_cast<float>(m.dy)};
        }
      }
    } else if (e.id == _drag.pointer && e.phase != tz::PointerPhase::Down) {
      // Computed from the start of the drag rather than added step by step, so rounding does not
      // pile up. With start (10, 0), a press at (100, 50) and the pointer at (112.6, 45), the
      // offset is (22.6, -5), stored as 23 and -5.
      tz::Vec2 off = _drag.start + (p - _drag.from);
      auto moved = opt::TouchMoved();
      auto it = std::find_if(moved.begin(), moved.end(), [&](const opt::Moved& m) { return m.name == _drag.button; });
      if (it == moved.end()) it = moved.insert(moved.end(), opt::Moved{_drag.button, 0, 0});
      it->dx = static_cast<int>(std::lround(off.x));
      it->dy = static_cast<int>(std::lround(off.y));
      opt::SetTouchMoved(moved);
      if (e.phase == tz::PointerPhase::Up) {
        tz::Debug::Log("touch layout: moved " + _drag.button + " by " + std::to_string(it->dx) + "," +
                       std::to_string(it->dy));
        _drag = {};
      }
    }
  }
}

void TouchLayoutEditor::ResetPlaces() {
  opt::SetTouchMoved({});
  tz::Debug::Log("touch layout: default places");
}

}  // namespace tazu
