/*
 * Turns layout files into scene objects, runs the actions their buttons name, and stacks layouts
 * as modal screens. BuildLayout checks the name, reads and parses the file, and passes the
 * document to BuildLayoutJson, whose BuildNode and BuildChildren recurse over the node tree.
 * Button listeners call RunUiAction with the clicked object, and its "open:" and "close" actions
 * come back to ScreenStack. Bad input is logged or replaced by a default, so one broken node
 * doesn't stop its siblings. Component types must be registered before a layout that names them is
 * built.
 */
#include "scenes/ScreenLayout.h"

#include "platform/engine/VirtualScreen.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/RewardedAdsButton.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/framework/SceneLoader.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

using Json = nlohmann::json;

// Layout files are small; anything larger is not a layout.
constexpr std::streamsize kMaxLayoutBytes = 1 << 20;
// Top-level nodes are depth 0, so depths 0 to 16 are built and anything deeper is logged and
// dropped. This bounds the recursion.
constexpr int kMaxDepth = 16;

// A missing or non-numeric field gives the default. The clamp keeps values small enough for the
// int casts made by callers: a "scale" of 1000000 becomes 4096 here and then 8 in the label
// branch.
float Num(const Json& n, const char* field, float def) {
  auto it = n.find(field);
  if (it == n.end() || !it->is_number()) return def;
  float v = it->get<float>();
  return std::clamp(v, -4096.0f, 4096.0f);
}

std::string Str(const Json& n, const char* field) {
  auto it = n.find(field);
  return it != n.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One bad entry or a wrong length rejects the whole list in favour of the default, while
// out-of-range numbers are only clamped: [300, -5, 20] gives 255, 0, 20 with alpha 255.
tz::Tint Color(const Json& n, tz::Tint def) {
  auto it = n.find("color");
  if (it == n.end() || !it->is_array() || it->size() < 3 || it->size() > 4) return def;
  int c[4] = {255, 255, 255, 255};
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) return def;
    c[i] = std::clamp((*it)[i].get<int>(), 0, 255);
  }
  return tz::Tint::Rgb(c[0], c[1], c[2], c[3]);
}

tz::TextAlign Align(const Json& n, tz::TextAlign def) {
  std::string a = Str(n, "align");
  if (a == "left") return tz::TextAlign::Left;
  if (a == "center") return tz::TextAlign::Center;
  if (a == "right") return tz::TextAlign::Right;
  return def;
}

// Accepts a single string or a list, and drops entries that aren't strings. File order is kept,
// and the listeners are added in that order.
std::vector<std::string> Actions(const Json& n) {
  std::vector<std::string> out;
  auto it = n.find("onClick");
  if (it == n.end()) return out;
  if (it->is_string()) out.push_back(it->get<std::string>());
  if (it->is_array())
    for (auto& a : *it)
      if (a.is_string()) out.push_back(a.get<std::string>());
  return out;
}

// The component types a layout may name, kept by the engine (RegisterScenes
// fills them for each one).
struct LayoutComponentTable {
  std::map<std::string, std::function<void(tz::GameObject&)>> types;
};

std::map<std::string, std::function<void(tz::GameObject&)>>& LayoutComponents() {
  return tz::Engine::CurrentOrStandIn().Get<LayoutComponentTable>().types;
}

void Warn(const std::string& source, const std::string& node, const std::string& what) {
  tz::Debug::Log("UI layout " + source + ": node \"" + node + "\": " + what);
}

// An unknown name is logged and the rest are still added. A name listed twice runs its function
// twice.
void AddComponents(const Json& n, tz::GameObject* obj, const std::string& source) {
  auto it = n.find("component");
  if (it == n.end()) return;
  std::vector<std::string> names;
  if (it->is_string()) names.push_back(it->get<std::string>());
  if (it->is_array())
    for (auto& c : *it)
      if (c.is_string()) names.push_back(c.get<std::string>());
  for (const std::string& name : names) {
    auto f = LayoutComponents().find(name);
    if (f == LayoutComponents().end()) {
      Warn(source, obj->name(), "unknown component \"" + name + "\"");
      continue;
    }
    f->second(*obj);
  }
}

// Declared ahead because BuildChildren and BuildNode call each other.
void BuildNode(tz::Engine& e, const Json& n, tz::GameObject* parent, const std::string& source, int depth);

void BuildChildren(tz::Engine& e, const Json& n, tz::GameObject* parent, const std::string& source, int depth) {
  auto it = n.find("children");
  if (it == n.end()) return;
  if (!it->is_array()) {
    Warn(source, parent->name(), "\"children\" is not a list");
    return;
  }
  for (auto& c : *it) BuildNode(e, c, parent, source, depth + 1);
}

// Makes the node's object by type, then applies the shared fields (anchor, active), then builds
// the children, then adds the components. A node of unknown type is dropped together with its
// children.
void BuildNode(tz::Engine& e, const Json& n, tz::GameObject* parent, const std::string& source, int depth) {
  if (!n.is_object()) {
    Warn(source, "?", "not an object");
    return;
  }
  std::string name = Str(n, "name");
  std::string type = Str(n, "type");
  // An unnamed node is called after its type, so an unnamed label is found as "label".
  if (name.empty()) name = type;
  if (depth > kMaxDepth) {
    Warn(source, name, "nested too deep");
    return;
  }
  float x = Num(n, "x", 0), y = Num(n, "y", 0), w = Num(n, "w", 0), h = Num(n, "h", 0);
  std::string key = Str(n, "key");
  tz::GameObject* obj = nullptr;
  if (type == "node") {
    obj = MakeNode(parent, name, x, y);
  } else if (type == "label") {
    // The scale is truncated before it is clamped: 2.9 gives 2, and 0 gives 1.
    tz::Text* t = MakeLabel(parent, name, x, y, w, h, Str(n, "text"), std::clamp(static_cast<int>(Num(n, "scale", 1)), 1, 8),
                            Align(n, tz::TextAlign::Left), Color(n, tz::Tint::White()));
    if (auto s = n.find("shadow"); s != n.end() && s->is_boolean()) t->shadow = s->get<bool>();
    if (!key.empty()) Localize(t, key);
    obj = t->gameObject();
  } else if (type == "image" || type == "panel") {
    tz::Image* i = type == "panel" ? MakePanel(parent, name, x, y, w, h) : MakeImage(parent, name, Str(n, "sprite"), x, y, w, h);
    // Only a panel that names a sprite has its own replaced; otherwise it keeps the one MakePanel
    // set. An image already got its sprite above.
    if (type == "panel" && n.contains("sprite")) i->sprite = Str(n, "sprite");
    if (auto s = n.find("nineSlice"); s != n.end() && s->is_boolean()) i->nineSlice = s->get<bool>();
    // The current colour is the default, so a missing or malformed "color" leaves the builder's
    // choice alone.
    i->color = Color(n, i->color);
    i->pixelScale = std::clamp(static_cast<int>(Num(n, "pixelScale", 1)), 1, 8);
    if (std::string point = Str(n, "attach"); !point.empty()) i->gameObject()->AddComponent<tz::SpriteAttach>()->point = point;
    // "fillAmount" is read only when "fill" is present. An unknown fill word is logged, but the
    // amount is still set.
    if (n.contains("fill")) {
      std::string fill = Str(n, "fill");
      if (fill == "horizontal") i->fillMode = tz::FillMethod::Horizontal;
      else if (fill == "vertical") i->fillMode = tz::FillMethod::Vertical;
      else if (fill == "radial") i->fillMode = tz::FillMethod::Radial360;
      else Warn(source, name, "unknown fill \"" + fill + "\"");
      i->SetFillAmount(std::clamp(Num(n, "fillAmount", 1), 0.0f, 1.0f));
    }
    obj = i->gameObject();
  } else if (type == "shade") {
    tz::Image* i = MakeFullscreenShade(parent, name, std::clamp(Num(n, "alpha", 0.6f), 0.0f, 1.0f));
    obj = i->gameObject();
  } else if (type == "button") {
    // A caption given only by its key still needs a label to translate into.
    std::string caption = Str(n, "text");
    tz::Button* b = MakeButton(parent, name, caption.empty() ? key : caption, x, y, w, h);
    if (!key.empty()) Localize(b, key);
    if (n.contains("sprite"))
      if (auto* img = b->gameObject()->GetComponent<tz::Image>()) img->sprite = Str(n, "sprite");
    if (auto c = n.find("cancel"); c != n.end() && c->is_boolean()) b->cancel = c->get<bool>();
    if (auto f = n.find("focus"); f != n.end() && f->is_boolean()) b->firstFocus = f->get<bool>();
    // The listeners hold a Ref and not a raw pointer, so an action that runs after the button's
    // object is gone finds null and does nothing.
    tz::Ref<tz::GameObject> self(b->gameObject());
    for (std::string& action : Actions(n)) {
      if (action.starts_with("ad:")) {
        // The button becomes a rewarded-ad button of its own (it loads its ad unit).
        AttachRewardedAd(b->gameObject(), action.substr(3));
        continue;
      }
      // Runs after the "cancel" field was read, so a "close" action wins over "cancel": false.
      if (action == "close") b->cancel = true;  // Escape / pad B closes the screen
      b->AddListener([self, action] {
        if (tz::GameObject* o = self.Get()) RunUiAction(o->engine(), o, action);
      });
    }
    obj = b->gameObject();
  } else {
    Warn(source, name, "unknown type \"" + type + "\"");
    return;
  }
  if (n.contains("anchor")) {
    const std::string edge = Str(n, "anchor");
    using E = tz::UiAnchor::Edge;
    // Points into the static table below, so it stays valid after the loop. Inside that loop, e is
    // the edge and hides the engine.
    const E* found = nullptr;
    static constexpr std::pair<const char*, E> kEdges[] = {
        {"left", E::Left}, {"center", E::Center}, {"right", E::Right}, {"stretch", E::Stretch}};
    for (const auto& [word, e] : kEdges)
      if (edge == word) found = &e;
    if (found) obj->AddComponent<tz::UiAnchor>()->edge = *found;
    else Warn(source, name, "unknown anchor \"" + edge + "\"");
  }
  // Only an explicit false hides the node; a missing field or a value of another type leaves it
  // active.
  if (auto a = n.find("active"); a != n.end() && a->is_boolean() && !a->get<bool>()) obj->SetActive(false);
  BuildChildren(e, n, obj, source, depth);
  // Added once the children exist, so their Awake can find them by name.
  AddComponents(n, obj, source);
}

// Starts at `from` itself and climbs, so a component on the button's own panel wins over one of
// the same type elsewhere. Destroyed components are passed over. With a null `from` it goes
// straight to the scene-wide search.
tz::Component* FindByType(tz::Engine& e, tz::GameObject* from, std::string_view type) {
  for (tz::GameObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if (!c->IsDestroyed() && c->TypeName() == type) return c.get();
  return e.FindComponentByType(type);
}

}  // namespace

// Registering the same type again replaces the earlier function.
void RegisterLayoutComponent(const std::string& type, std::function<void(tz::GameObject&)> add) {
  LayoutComponents()[type] = std::move(add);
}

// Without '.' or '/', a name can't point outside the ui folder once LayoutPath has joined it. The
// explicit ranges keep the test independent of the locale.
bool IsLayoutName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string LayoutPath(std::string_view name) { return AssetDir() + "/ui/" + std::string(name) + ".json"; }

// With a parent given, the file's "canvas" and "sortOrder" are ignored and the parent itself is
// returned, not the new nodes. Null means only that the document isn't an object: a missing
// "nodes" list is logged and still returns the root.
tz::GameObject* BuildLayoutJson(tz::Engine& e, const Json& doc, tz::GameObject* parent, const std::string& source) {
  if (!doc.is_object()) {
    tz::Debug::Log("UI layout " + source + ": not a layout object");
    return nullptr;
  }
  tz::GameObject* root = parent;
  if (!root) {
    std::string canvas = Str(doc, "canvas");
    root = MakeCanvas(e, canvas.empty() ? "UI" : canvas, static_cast<int>(Num(doc, "sortOrder", 0)));
  }
  auto nodes = doc.find("nodes");
  if (nodes == doc.end() || !nodes->is_array()) {
    tz::Debug::Log("UI layout " + source + ": no \"nodes\" list");
    return root;
  }
  tz::GameObject* result = root;
  e.Build([&] {
    for (auto& n : *nodes) BuildNode(e, n, root, source, 0);
  });
  return result;
}

// Each failure returns before any object is made, so a null result leaves nothing to clean up
// except what the caller created.
tz::GameObject* BuildLayout(tz::Engine& e, std::string_view name, tz::GameObject* parent) {
  if (!IsLayoutName(name)) {
    tz::Debug::Log("UI layout: refused name \"" + std::string(name) + "\"");
    return nullptr;
  }
  std::string path = LayoutPath(name);
  tz::FileText f = tz::ReadWholeFile(path, static_cast<size_t>(kMaxLayoutBytes));
  if (!f.ok) {
    tz::Debug::Log("UI layout " + std::string(name) + ": cannot open " + path + (f.missing ? "" : " (" + f.why + ")"));
    return nullptr;
  }
  Json doc;
  std::string why;
  if (!tz::ParseJson(f.text, doc, why)) {
    tz::Debug::Log("UI layout " + std::string(name) + ": not valid JSON (" + why + ")");
    return nullptr;
  }
  return BuildLayoutJson(e, doc, parent, std::string(name));
}

// The action is chosen by its prefix and the rest is the argument: "load:Armario" loads "Armario".
// Problems are logged, not reported to the caller.
void RunUiAction(tz::Engine& e, tz::GameObject* from, std::string_view action) {
  auto arg = [&](std::string_view prefix) { return action.substr(prefix.size()); };
  if (action.starts_with("load:")) {
    tz::SceneLoader::LoadScene(std::string(arg("load:")));
  } else if (action.starts_with("call:")) {
    std::string_view target = arg("call:");
    // Splits at the last dot, so "call:A.B.C" looks for type "A.B" and method "C".
    size_t dot = target.rfind('.');
    if (dot == std::string_view::npos) {
      tz::Debug::Log("UI action \"" + std::string(action) + "\": expected Type.Method");
      return;
    }
    std::string_view type = target.substr(0, dot), method = target.substr(dot + 1);
    tz::Component* c = FindByType(e, from, type);
    if (!c) {
      tz::Debug::Log("UI action \"" + std::string(action) + "\": no " + std::string(type) + " in the scene");
      return;
    }
    if (!c->CallMethod(method))
      tz::Debug::Log("UI action \"" + std::string(action) + "\": " + std::string(type) + " has no method " +
                     std::string(method));
  } else if (action.starts_with("open:")) {
    ScreenStack::Of(e).Push(arg("open:"));
  } else if (action.starts_with("ad:")) {
    if (auto* ad = from ? from->GetComponentInParent<RewardedAdsButton>() : nullptr) ad->TipoAnuncio(std::string(arg("ad:")));
    else tz::Debug::Log("UI action \"" + std::string(action) + "\": no RewardedAdsButton on the button");
  } else if (action == "close") {
    ScreenStack::Of(e).Pop();
  } else {
    tz::Debug::Log("UI action \"" + std::string(action) + "\": unknown");
  }
}

ScreenStack& ScreenStack::Of(tz::Engine& e) {
  if (auto* s = e.FindObjectOfType<ScreenStack>(true)) return *s;
  return *e.CreateObject("Screens")->AddComponent<ScreenStack>();
}

// The canvas is made here and passed as parent, so the layout's own canvas name and sort order
// don't apply. If the build fails, the canvas is destroyed and the stack and the modal root stay
// as they were.
tz::GameObject* ScreenStack::Push(std::string_view name) {
  tz::Engine& e = engine();
  // Steps of 10 over the base: with the default 100, the first screen gets 100 and the third 120.
  int order = baseSortOrder + 10 * static_cast<int>(_screens.size());
  tz::GameObject* canvas = MakeCanvas(e, "Screen:" + std::string(name), order);
  if (!BuildLayout(e, name, canvas)) {
    e.Destroy(canvas);
    return nullptr;
  }
  _screens.push_back({std::string(name), canvas});
  e.ui().modalRoot = canvas;
  return canvas;
}

// Entries whose canvas was destroyed elsewhere, such as by a scene change, are discarded on the
// way down, so one call removes one live screen. If only dead entries were left, the stack ends up
// empty and the result is false.
bool ScreenStack::Pop() {
  while (!_screens.empty()) {
    // A copy, because pop_back would leave a reference dangling.
    Entry top = _screens.back();
    _screens.pop_back();
    if (tz::GameObject* c = top.canvas.Get()) {
      engine().Destroy(c);
      // The closed entry has already left the list, so this picks the screen below it.
      RestoreModal();
      return true;
    }
  }
  RestoreModal();
  return false;
}

// One press does one thing: it closes a screen or, when Pop finds none, runs backAction. If that
// action opens a layout, the next press closes it.
void ScreenStack::Update() {
  if (!engine().input().GetButtonDown(kBackButton)) return;
  if (Pop()) return;
  if (!backAction.empty()) RunUiAction(engine(), gameObject(), backAction);
}

// Passes over dead entries without removing them, so Depth() can be larger than the number of
// screens still alive until the next Pop.
std::string ScreenStack::Top() const {
  for (auto it = _screens.rbegin(); it != _screens.rend(); ++it)
    if (it->canvas) return it->name;
  return {};
}

// Gives the input to the highest canvas still alive, or clears modalRoot when there is none.
void ScreenStack::RestoreModal() {
  tz::GameObject* below = nullptr;
  for (auto it = _screens.rbegin(); it != _screens.rend() && !below; ++it) below = it->canvas.Get();
  engine().ui().modalRoot = below;
}

}  // namespace tazu
