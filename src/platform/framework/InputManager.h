#pragma once
// The framework's input layer: one per player. Reads the engine's named
// buttons and exposes them to the character's abilities, plus a primary
// movement vector from the four direction buttons. Switching detection off
// makes every button read Off (cutscenes, menus).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"

namespace tz {

class InputManager : public Component {
 public:
  // Button ids the game binds (keyboard, gamepad and touch controls feed them);
  // Submit and Cancel press and leave menus (the UI's keyboard focus).
  static constexpr std::array<std::string_view, 19> KnownButtons{
      "Jump",   "Dash",        "Shoot",      "SecondaryShoot", "Fire",  "Jupiter", "Particula", "ThirdShoot",
      "FourthShoot", "Pause",  "Reload",     "Run",            "Left",  "Right",   "Up",        "Down",
      "Submit", "Cancel",      "Zoom"};
  static bool IsKnownButton(std::string_view id);
  // Index of a known button in KnownButtons, -1 for any other id.
  static int KnownIndex(std::string_view id);

  std::string PlayerID = "Player1";
  bool InputDetectionActive = true;  // false: everything reads Off

  // State of a button this tick. Unknown ids are read as well (and logged once).
  ButtonState Get(std::string_view id) const;
  // Pressed this tick.
  bool Down(std::string_view id) const { return Get(id) == ButtonState::Down; }
  // Pressed now, including the tick it went down.
  bool Held(std::string_view id) const {
    ButtonState s = Get(id);
    return s == ButtonState::Down || s == ButtonState::Held;
  }
  // Released this tick.
  bool Up(std::string_view id) const { return Get(id) == ButtonState::Up; }
  // x from Left/Right, y from Down/Up, each in -1..1 (both pressed cancel out).
  Vec2 PrimaryMovement() const;
  // A blocked known button reads Off for the abilities (a skill cooling down),
  // whatever the keyboard, gamepad or touch controls feed. Unknown ids: ignored.
  void SetBlocked(std::string_view id, bool blocked);
  bool IsBlocked(std::string_view id) const;

 private:
  mutable bool _warnedUnknown = false;
  uint32_t _blocked = 0;  // bit i: KnownButtons[i] reads Off
};

}  // namespace tz
