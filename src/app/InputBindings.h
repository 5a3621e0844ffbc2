#pragma once
// The game's keyboard and gamepad tables for the desktop window.
#include <cstdint>
#include <string_view>

#include "platform/engine/Input.h"
#include "platform/sdl/KeyMap.h"

namespace tazu {

const tz::InputBindings& DesktopBindings();
// The table with the keys the player moved (Settings > Controls > Keys): each
// moved button's default key gives way to the key chosen for it. The table
// lives until the next call.
tz::InputBindings DesktopBindings(const tz::KeyRemap& remap);
// The SDL keycode of a key name as the settings store it ("C", "Left",
// "LeftShift"...); 0 when the name is none the game knows.
int32_t SdlKeyNamed(std::string_view name);

}  // namespace tazu
