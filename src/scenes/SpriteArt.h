#pragma once
// The sprites the renderer draws from, known to the scenes so that a level
// picks its look's variant of a sprite only where the art has one.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/SpriteBank.h"

namespace tazu {

// An engine service; the app points it at its sprite bank before the first scene.
struct SpriteArt {
  const tz::SpriteBank* bank = nullptr;
};

// `base` + `suffix` when the engine's art defines it, else `base` (also with no art set).
std::string LookVariant(tz::Engine& e, const std::string& base, const std::string& suffix);

}  // namespace tazu
