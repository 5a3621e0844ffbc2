#pragma once
// The game's keyboard and gamepad tables for the browser.
#include <string>
#include <string_view>

#include "platform/engine/Input.h"
#include "platform/web/WebInput.h"

namespace tazu {

const tz::WebBindings& BrowserBindings();
// The table with the keys the player moved (Settings > Controls > Keys): each
// moved button's default key gives way to the key chosen for it. The table
// lives until the next call.
tz::WebBindings BrowserBindings(const tz::KeyRemap& remap);
// The KeyboardEvent.code of a key name as the settings store it ("C" ->
// "KeyC", "Left" -> "ArrowLeft"); empty when unknown.
std::string WebCodeNamed(std::string_view name);

}  // namespace tazu
