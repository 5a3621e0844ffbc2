/*
 * Get applies the detection switch and the block list before it asks the engine's input for a
 * button's state. PrimaryMovement reads the engine directly and obeys only the detection switch,
 * so blocking a direction button leaves the movement vector unchanged.
 */
#include "platform/framework/InputManager.h"

#include "platform/engine/Log.h"

namespace tz {

bool KnownButtons::Has(std::string_view id) const {
  if (names.empty()) return true;
  for (const std::string& n : names)
    if (n == id) return true;
  return false;
}

bool InputManager::IsKnownButton(std::string_view id) const {
  const KnownButtons* known = engine().TryGet<KnownButtons>();
  // An engine that holds no KnownButtons accepts every id, just as an empty list does.
  return !known || known->Has(id);
}

void InputManager::SetBlocked(std::string_view id, bool blocked) {
  const bool was = IsBlocked(id);
  // An id is stored at most once and blocks are not counted, so one unblock lifts it however often
  // it was blocked.
  if (blocked && !was) _blocked.emplace_back(id);
  if (!blocked && was) std::erase(_blocked, id);
}

bool InputManager::IsBlocked(std::string_view id) const {
  for (const std::string& b : _blocked)
    if (b == id) return true;
  return false;
}

ButtonState InputManager::Get(std::string_view id) const {
  if (!InputDetectionActive) return ButtonState::Off;
  if (!_blocked.empty() && IsBlocked(id)) return ButtonState::Off;
  // One flag serves the whole manager: after the first warning, later reads skip the name lookup
  // altogether.
  if (!_warnedUnknown && !IsKnownButton(id)) {
    _warnedUnknown = true;
    Debug::LogWarning("InputManager: unknown button \"" + std::string(id) + "\"");
  }
  return engine().input().GetState(id);
}

Vec2 InputManager::PrimaryMovement() const {
  if (!InputDetectionActive) return {0, 0};
  const Input& in = engine().input();
  float x = (in.GetButton("Right") ? 1.0f : 0.0f) - (in.GetButton("Left") ? 1.0f : 0.0f);
  float y = (in.GetButton("Up") ? 1.0f : 0.0f) - (in.GetButton("Down") ? 1.0f : 0.0f);
  return {x, y};
}

}  // namespace tz
