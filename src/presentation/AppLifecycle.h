#pragma once
// What the game does when the player leaves it (focus lost, minimised, the
// phone's home button) and comes back: a level pauses into its pause menu,
// sound goes quiet, and the saved profile and the level progress are written
// at once, so an app killed in the background loses nothing. Coming back
// brings the sound back and leaves the level paused, never straight in play.
#include "platform/engine/Engine.h"

namespace tazu {

// Adds the handler to the engine's app-lifecycle listeners.
void InstallAppLifecycle(tz::Engine& e);
// The handler itself (tests call it through Engine::SetAppActive).
void OnAppActiveChanged(tz::Engine& e, bool active);

}  // namespace tazu
