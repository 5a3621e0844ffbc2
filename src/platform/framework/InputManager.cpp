#include "platform/framework/InputManager.h"

#include "platform/engine/Log.h"

namespace tz {

bool InputManager::IsKnownButton(std::string_view id) {
  for (std::string_view k : KnownButtons)
    if (k == id) return true;
  return false;
}

int InputManager::KnownIndex(std::string_view id) {
  for (size_t i = 0; i < KnownButtons.size(); ++i)
    if (KnownButtons[i] == id) return static_cast<int>(i);
  return -1;
}

void InputManager::SetBlocked(std::string_view id, bool blocked) {
  int i = KnownIndex(id);
  if (i < 0) return;
  if (blocked) _blocked |= 1u << i;
  else _blocked &= ~(1u << i);
}

bool InputManager::IsBlocked(std::string_view id) const {
  int i = KnownIndex(id);
  return i >= 0 && ((_blocked >> i) & 1u);
}

ButtonState InputManager::Get(std::string_view id) const {
  if (!InputDetectionActive) return ButtonState::Off;
  if (_blocked && IsBlocked(id)) return ButtonState::Off;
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
