#include "platform/framework/InputManager.h"

#include "platform/engine/Log.h"

namespace tz {

bool InputManager::IsKnownButton(std::string_view id) {
  for (std::string_view k : KnownButtons)
    if (k == id) return true;
  return false;
}

ButtonState InputManager::Get(std::string_view id) const {
  if (!InputDetectionActive) return ButtonState::Off;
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
