#pragma once
// The game's named buttons: what the keyboard, gamepad and touch tables bind,
// and what the character's abilities and menus read. Submit and Cancel press
// and leave menus (the UI's keyboard focus).
#include <array>
#include <string_view>

namespace tazu {

inline constexpr std::array<std::string_view, 19> kGameButtons{
    "Jump",   "Dash",        "Shoot",      "SecondaryShoot", "Fire",  "Jupiter", "Particula", "ThirdShoot",
    "FourthShoot", "Pause",  "Reload",     "Run",            "Left",  "Right",   "Up",        "Down",
    "Submit", "Cancel",      "Zoom"};

inline bool IsGameButton(std::string_view id) {
  for (std::string_view b : kGameButtons)
    if (b == id) return true;
  return false;
}

}  // namespace tazu
