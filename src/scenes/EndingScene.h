#pragma once
// The ending scene "Final", where the last level leads: the hero and the
// sweetheart together, the story's last lines and the credits (layout
// "ending" with FinalJuego), then the main menu.
#include "platform/engine/Engine.h"

namespace tazu {

inline constexpr const char* kEndingScene = "Final";

void RegisterEndingScene(tz::Engine& engine);

}  // namespace tazu
