#pragma once
// Typed game event bus. Listeners may belong to a component; a listener whose
// owner has been destroyed is skipped and dropped. Triggering, subscribing or
// unsubscribing from inside a handler is safe.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace tz {

class Character;

enum class GameEventType { PlayerDeath, GameOver, LevelComplete, LevelStart, Respawn, Pause, UnPause, CheckpointReached };
const char* ToString(GameEventType t);

struct GameEvent {
  GameEventType type;
  Character* character = nullptr;
};

class EventBus {
 public:
  using Handler = std::function<void(const GameEvent&)>;
  // Returns an id for Unsubscribe. A null owner never expires.
  static int Subscribe(Component* owner, Handler fn);
  static void Unsubscribe(int id);
  static void UnsubscribeAll(Component* owner);
  static void Trigger(const GameEvent& e);
  static void Trigger(GameEventType t, Character* c = nullptr) { Trigger(GameEvent{t, c}); }
  // Live listeners (tests).
  static int ListenerCount();
  // Drops every listener (tests).
  static void Clear();

 private:
  struct Listener {
    int id;
    bool hasOwner;
    Ref<Component> owner;
    std::shared_ptr<Handler> fn;
    bool dead;
  };
  static void Compact();
  static std::vector<Listener> _listeners;
  static int _nextId;
  static int _depth;
};

}  // namespace tz
