/*
 * Turns game event types into text and sends events through the signals object held by the engine,
 * so sender and listener need to share only that engine.
 */
#include "platform/framework/Events.h"

namespace tz {

const char* ToString(GameEventType t) {
  switch (t) {
    case GameEventType::PlayerDeath: return "PlayerDeath";
    case GameEventType::GameOver: return "GameOver";
    case GameEventType::LevelComplete: return "LevelComplete";
    case GameEventType::LevelStart: return "LevelStart";
    case GameEventType::Respawn: return "Respawn";
    case GameEventType::Pause: return "Pause";
    case GameEventType::UnPause: return "UnPause";
    case GameEventType::CheckpointReached: return "CheckpointReached";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

void RaiseGameEvent(Engine& engine, GameEventType t, Character* c) {
  engine.Get<FrameworkSignals>().gameEvent.Emit(GameEvent{t, c});
}

}  // namespace tz
