/*
 * Ends the run as the base class does, with the game-over event raised between the clean-up and
 * the scene load.
 */
#include "core/LevelExtends.h"

#include "platform/framework/Events.h"

void LevelExtends::FinDeJuego() {
  Cleanup();
  tz::RaiseGameEvent(engine(), tz::GameEventType::GameOver);
  LoadGameOverScene();
}
