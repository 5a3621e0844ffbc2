#pragma once
// The framework's game events (death, respawn, game over, pause, checkpoints),
// sent on signals that the engine owns: listeners connect with
// `engine.Get<FrameworkSignals>()`, and a new engine starts with none.
#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

namespace tz {

class Character;

enum class GameEventType { PlayerDeath, GameOver, LevelComplete, LevelStart, Respawn, Pause, UnPause, CheckpointReached };
const char* ToString(GameEventType t);

struct GameEvent {
  GameEventType type;
  Character* character = nullptr;
};

struct FrameworkSignals {
  Signal<const GameEvent&> gameEvent;
  // A player character's health reached 0. A listener runs the death sequence
  // (and kills the character); with none the character simply dies.
  Signal<Character*> playerDeath;

  int ListenerCount() const { return gameEvent.ListenerCount() + playerDeath.ListenerCount(); }
};

// Sends a game event on `engine`'s signals.
void RaiseGameEvent(Engine& engine, GameEventType t, Character* c = nullptr);

}  // namespace tz
