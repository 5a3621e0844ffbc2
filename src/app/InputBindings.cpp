/*
 * Maps keyboard keys, gamepad buttons and gamepad axes to the game's named buttons. One
 * DesktopBindings hands out the fixed tables; the other copies the keyboard table and changes the
 * rows of the buttons the player moved, using SdlKeyNamed to turn key names into SDL keycodes. The
 * gamepad tables are the same in both. A key may stand in several rows, as C does for Jump and
 * Submit.
 */
#include "app/InputBindings.h"

#include <SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/GameOptions.h"

namespace tazu {

namespace {

using tz::KeyBinding;
using tz::PadAxisBinding;
using tz::PadButtonBinding;

// P, Q, W, A, X, Z and Space are debug keys and stay off this table.
constexpr KeyBinding kKeyBindings[] = {
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_UP, "Up"},
    {SDLK_UP, "Jump"},
    {SDLK_DOWN, "Down"},
    {SDLK_c, "Jump"},
    {SDLK_v, "Shoot"},
    {SDLK_b, "Fire"},
    {SDLK_n, "Jupiter"},
    {SDLK_f, "Particula"},
    {SDLK_g, "Dash"},
    {SDLK_h, "ThirdShoot"},
    {SDLK_j, "FourthShoot"},
    {SDLK_k, "SecondaryShoot"},
    {SDLK_ESCAPE, "Pause"},
    {SDLK_LSHIFT, "Dash"},
    {SDLK_r, "Reload"},
    {SDLK_m, "Zoom"},
    // Menus: press the focused button, go back.
    {SDLK_RETURN, "Submit"},
    {SDLK_KP_ENTER, "Submit"},
    {SDLK_c, "Submit"},
    {SDLK_ESCAPE, "Cancel"},
};

constexpr PadButtonBinding kPadButtonBindings[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
    {SDL_CONTROLLER_BUTTON_A, "Jump"},
    {SDL_CONTROLLER_BUTTON_X, "Shoot"},
    {SDL_CONTROLLER_BUTTON_B, "Fire"},
    {SDL_CONTROLLER_BUTTON_Y, "Jupiter"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Particula"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Dash"},
    {SDL_CONTROLLER_BUTTON_START, "Pause"},
    {SDL_CONTROLLER_BUTTON_BACK, "SecondaryShoot"},
    {SDL_CONTROLLER_BUTTON_A, "Submit"},
    {SDL_CONTROLLER_BUTTON_B, "Cancel"},
};

// The first name belongs to the negative direction, which is up on SDL's vertical stick axis.
// Triggers only report values from 0 upwards, so their first name is empty.
constexpr PadAxisBinding kPadAxisBindings[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, "Left", "Right", 0.4f},
    {SDL_CONTROLLER_AXIS_LEFTY, "Up", "Down", 0.4f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "", "ThirdShoot", 0.5f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "", "FourthShoot", 0.5f},
};

}  // namespace

const tz::InputBindings& DesktopBindings() {
  static const tz::InputBindings b{kKeyBindings, kPadButtonBindings, kPadAxisBindings};
  return b;
}

int32_t SdlKeyNamed(std::string_view name) {
  // SDL's letter keycodes are the lower-case ASCII codes in a row, so "C" gives SDLK_a + 2. Names
  // are case-sensitive: "c" gives 0.
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return SDLK_a + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return SDLK_0 + (name[0] - '0');
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    // "F12" gives 1, then 12. A character that is no digit makes n so negative that a later digit
    // cannot bring it back: "Fx1" ends at -999 and fails the range test.
    for (char c : name.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : -100;
    if (n >= 1 && n <= 12) return SDLK_F1 + (n - 1);
  }
  static constexpr std::pair<std::string_view, SDL_Keycode> kNamed[] = {
      {"Left", SDLK_LEFT},           {"Right", SDLK_RIGHT},       {"Up", SDLK_UP},
      {"Down", SDLK_DOWN},           {"Return", SDLK_RETURN},     {"Tab", SDLK_TAB},
      {"Backspace", SDLK_BACKSPACE}, {"LeftShift", SDLK_LSHIFT},  {"RightShift", SDLK_RSHIFT},
      {"LeftCtrl", SDLK_LCTRL},      {"RightCtrl", SDLK_RCTRL},   {"LeftAlt", SDLK_LALT},
      {"RightAlt", SDLK_RALT},       {"Space", SDLK_SPACE},       {"Escape", SDLK_ESCAPE}};
  for (auto [n, k] : kNamed)
    if (n == name) return k;
  return 0;
}

tz::InputBindings DesktopBindings(const tz::KeyRemap& remap) {
  // Refilled from the defaults on each call, so a key moved in an earlier remap does not linger.
  static std::vector<KeyBinding> keys;
  keys.assign(std::begin(kKeyBindings), std::end(kKeyBindings));
  for (const auto& moved : remap.moved) {
    const std::string& button = moved.first;
    const std::string& key = moved.second;
    const int32_t to = SdlKeyNamed(key);
    const auto& actions = options::KeyActions();
    auto a = std::find_if(actions.begin(), actions.end(), [&](const auto& x) { return x.button == button; });
    // An unknown key name or button leaves the default row as it is.
    if (!to || a == actions.end()) continue;
    const int32_t from = SdlKeyNamed(a->defaultKey);
    // Both key and button must match, so other rows of the same key or button stay. Matching the
    // button also lets two buttons swap keys, whichever is handled first.
    for (KeyBinding& k : keys)
      if (k.key == from && k.button == button) k.key = to;
  }
  return tz::InputBindings{keys, kPadButtonBindings, kPadAxisBindings};
}

}  // namespace tazu
