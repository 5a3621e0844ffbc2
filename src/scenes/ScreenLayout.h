#pragma once
// Screens as data: a layout file (assets/ui/NAME.json) describes a tree of UI
// nodes, and one builder turns it into scene objects. A screen stack shows
// layouts as modal panels over the scene and takes them down again.
//
// Layout file:
//   { "canvas": "UI", "sortOrder": 0, "nodes": [ NODE, ... ] }
// NODE fields (all optional except "type"):
//   type      "node" | "label" | "image" | "panel" | "button" | "shade"
//   name      object name (buttons are found by path with it: "UI/Box/Play")
//   x y w h   position relative to the parent and size, in virtual pixels (480x270, y down)
//   anchor    "left" | "right" | "stretch" | "center": on a screen wider than
//             480 the layout sits centred; an anchored node keeps its distance
//             to that edge instead (stretch: both edges, the width grows)
//   text      shown text (a label's, or a button's caption); key: translation key for it
//   scale     text scale (1..8); align "left" | "center" | "right"; shadow false
//   color     [r, g, b] or [r, g, b, a], 0..255; alpha 0..1 for a shade
//   sprite    image sprite; nineSlice true stretches a bordered sprite
//   pixelScale  an image's sprite drawn 1..8 times larger (close-up figures)
//   attach    an image's sprite sits on this named point of the nearest
//             ancestor image's sprite ("head", "chest"...; paper-doll parts)
//   fill      "horizontal" | "vertical" | "radial": an image filled by an amount
//             (bars, cooldown rings); fillAmount 0..1 starts it (default 1)
//   active    false builds the node hidden
//   onClick   an action or a list of actions (buttons):
//               "load:SCENE"        loads a scene
//               "call:Type.Method"  calls a method bound by name on the nearest
//                                   component of that type up the button's
//                                   parents, else the first one in the scene
//               "open:LAYOUT"       pushes a layout on the screen stack
//               "close"             pops the top of the screen stack
//               "ad:PLACEMENT"      makes the button a rewarded-ad button that
//                                   shows an ad for PLACEMENT (paid by the
//                                   placement table: "plusDosi", "daily"...)
//   cancel    true: Escape / gamepad B presses this button (automatic for "close")
//   focus     true: the keyboard / gamepad focus starts on this button
//   children  nested nodes
//   component the name of a component registered with RegisterLayoutComponent
//             (or a list of names), added to the node's object once the whole
//             layout is built (so it finds its labels and buttons by child name
//             when it starts); a screen brings its behaviour wherever it opens
// A bad node or field logs one line naming the file and node and is skipped;
// a screen never fails to open because of it.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Engine.h"

namespace tazu {

// Path of a layout by name: "<assets>/ui/<name>.json". Names are plain words
// (letters, digits, '_' and '-'); anything else is refused.
std::string LayoutPath(std::string_view name);
bool IsLayoutName(std::string_view name);

// Builds layout `name` under `parent`; with no parent, under a new canvas named
// by the file's "canvas" (default "UI"). Returns the layout's root object, or
// null (with a log line) when the file is missing or unreadable.
tz::GameObject* BuildLayout(tz::Engine& e, std::string_view name, tz::GameObject* parent = nullptr);
// The same from a parsed document; `source` names it in log lines.
tz::GameObject* BuildLayoutJson(tz::Engine& e, const nlohmann::json& doc, tz::GameObject* parent,
                                const std::string& source);

// Makes `type` available to the "component" field of layout nodes; `add`
// attaches it to the node's object.
void RegisterLayoutComponent(const std::string& type, std::function<void(tz::GameObject&)> add);

// Runs one button action (see above) as if `from` had been clicked.
void RunUiAction(tz::Engine& e, tz::GameObject* from, std::string_view action);

// Modal screens over the current scene. Each pushed layout gets its own canvas
// above the ones below it and takes the pointer input while it is on top.
class ScreenStack : public tz::Component {
 public:
  // The scene's stack, created on first use.
  static ScreenStack& Of(tz::Engine& e);
  // Shows layout `name` on top; returns its canvas or null.
  tz::GameObject* Push(std::string_view name);
  // Removes the top screen; false when the stack is empty.
  bool Pop();
  size_t Depth() const { return _screens.size(); }
  // Name of the layout on top, empty when none.
  std::string Top() const;
  int baseSortOrder = 100;
  // The back key (Escape, the phone's back button) pops the top screen; with
  // no screen up it runs this action instead (a level opens its pause menu).
  std::string backAction;
  static constexpr const char* kBackButton = "Pause";
  void Update() override;

 private:
  void RestoreModal();
  struct Entry {
    std::string name;
    tz::Ref<tz::GameObject> canvas;
  };
  std::vector<Entry> _screens;
};

}  // namespace tazu
