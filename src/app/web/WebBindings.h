#pragma once
// The game's keyboard and gamepad tables for the browser.
#include "platform/web/WebInput.h"

namespace tazu {

const tz::WebBindings& BrowserBindings();

}  // namespace tazu
