#pragma once
// The framework's input layer: one per player. Reads the engine's named
// buttons and exposes them to the character's abilities, plus a primary
// movement vector from the four direction buttons. Switching detection off
// makes every button read Off (cutscenes, menus).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

// The button ids a game binds, per engine; the game fills it at set-up. A
// button read under any other id is logged once (a typo in a component).
// Empty: every id counts as known.
struct KnownButtons {
  std::vector<std::string> names;
  bool Has(std::string_view id) const;
};

class InputManager : public Component {
 public:
  // True when the game listed `id` among its buttons (KnownButtons), or listed none.
  bool IsKnownButton(std::string_view id) const;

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
  // A blocked button reads Off for the abilities (a skill cooling down),
  // whatever the keyboard, gamepad or touch controls feed.
  void SetBlocked(std::string_view id, bool blocked);
  bool IsBlocked(std::string_view id) const;

 private:
  mutable bool _warnedUnknown = false;
  std::vector<std::string> _blocked;  // ids that read Off
};

}  // namespace tz
