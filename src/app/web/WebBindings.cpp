/*
 * Builds the table that turns browser key codes and gamepad buttons into the game's named buttons.
 * One overload hands out the built-in table; the other copies its keys and swaps in those of a
 * remap, using WebCodeNamed to translate stored key names into browser codes. That copy sits in
 * function statics, so each call overwrites the previous result.
 */
#include "app/web/WebBindings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/GameOptions.h"

namespace tazu {

namespace {

// Same buttons as the desktop's keyboard table, by physical key position.
// P, Q, W, A, X, Z and Space are debug keys and stay off it.
constexpr tz::WebKeyBinding kKeys[] = {
    {"ArrowLeft", "Left"},   {"ArrowRight", "Right"},    {"ArrowUp", "Up"},
    {"ArrowUp", "Jump"},     {"ArrowDown", "Down"},      {"KeyC", "Jump"},
    {"KeyV", "Shoot"},       {"KeyB", "Fire"},           {"KeyN", "Jupiter"},
    {"KeyF", "Particula"},   {"KeyG", "Dash"},           {"KeyH", "ThirdShoot"},
    {"KeyJ", "FourthShoot"}, {"KeyK", "SecondaryShoot"}, {"Escape", "Pause"},
    {"ShiftLeft", "Dash"},   {"KeyR", "Reload"},         {"KeyM", "Zoom"},
};

// Standard gamepad mapping indices.
constexpr tz::WebPadBinding kPadButtons[] = {
    {14, "Left"}, {15, "Right"}, {12, "Up"},      {13, "Down"},           {0, "Jump"},
    {2, "Shoot"}, {1, "Fire"},   {3, "Jupiter"},  {4, "Particula"},       {5, "Dash"},
    {9, "Pause"}, {8, "SecondaryShoot"}, {6, "ThirdShoot"}, {7, "FourthShoot"},
};

}  // namespace

const tz::WebBindings& BrowserBindings() {
  static const tz::WebBindings b{kKeys, kPadButtons, {"Left", "Right", "Up", "Down"}};
  return b;
}

std::string WebCodeNamed(std::string_view name) {
  // "C" gives "KeyC" and, below, "7" gives "Digit7"; a lowercase letter matches nothing and comes
  // back empty.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return "Key" + std::string(name);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return "Digit" + std::string(name);
  // A lone F was already taken as a letter, so this lets names such as F5 and F12 through
  // unchanged.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') return std::string(name);
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"Left", "ArrowLeft"},       {"Right", "ArrowRight"},     {"Up", "ArrowUp"},          {"Down", "ArrowDown"},
      {"Return", "Enter"},         {"Tab", "Tab"},              {"Backspace", "Backspace"}, {"LeftShift", "ShiftLeft"},
      {"RightShift", "ShiftRight"}, {"LeftCtrl", "ControlLeft"}, {"RightCtrl", "ControlRight"},
      {"LeftAlt", "AltLeft"},      {"RightAlt", "AltRight"},    {"Space", "Space"},         {"Escape", "Escape"}};
  for (auto [n, c] : kNamed)
    if (n == name) return std::string(c);
  return {};
}

tz::WebBindings BrowserBindings(const tz::KeyRemap& remap) {
  static std::vector<tz::WebKeyBinding> keys;
  static std::vector<std::string> codes;  // the chosen keys' codes, owned here
  keys.assign(std::begin(kKeys), std::end(kKeys));
  codes.clear();
  // At most one code is added per moved key, so the vector never reallocates; that would leave
  // table rows pointing at strings that have moved.
  codes.reserve(remap.moved.size());
  for (const auto& moved : remap.moved) {
    const std::string& button = moved.first;
    const std::string& key = moved.second;
    const auto& actions = options::KeyActions();
    auto a = std::find_if(actions.begin(), actions.end(), [&](const auto& x) { return x.button == button; });
    std::string to = WebCodeNamed(key);
    // An unknown key or button is skipped, and the default key stays.
    if (to.empty() || a == actions.end()) continue;
    codes.push_back(std::move(to));
    const std::string from = WebCodeNamed(a->defaultKey);
    // Code and button must both match: ArrowUp has an Up row and a Jump row, and moving one must
    // not change the other.
    for (tz::WebKeyBinding& k : keys)
      if (k.code == from && k.button == button) k.code = codes.back();
  }
  return tz::WebBindings{keys, kPadButtons, {"Left", "Right", "Up", "Down"}};
}

}  // namespace tazu
