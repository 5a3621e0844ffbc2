#pragma once
// The game's keyboard and gamepad tables for the desktop window.
#include "platform/sdl/KeyMap.h"

namespace tazu {

const tz::InputBindings& DesktopBindings();

}  // namespace tazu
