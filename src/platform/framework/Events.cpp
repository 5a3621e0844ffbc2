#include "platform/framework/Events.h"

#include <algorithm>

namespace tz {

std::vector<EventBus::Listener> EventBus::_listeners;
int EventBus::_nextId = 1;
int EventBus::_depth = 0;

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
  return "?";
}

int EventBus::Subscribe(Component* owner, Handler fn) {
  int id = _nextId++;
  _listeners.push_back({id, owner != nullptr, Ref<Component>(owner), std::make_shared<Handler>(std::move(fn)), false});
  return id;
}

void EventBus::Unsubscribe(int id) {
  for (auto& l : _listeners)
    if (l.id == id) l.dead = true;
  Compact();
}

void EventBus::UnsubscribeAll(Component* owner) {
  Ref<Component> r(owner);
  for (auto& l : _listeners)
    if (l.hasOwner && l.owner == r) l.dead = true;
  Compact();
}

void EventBus::Compact() {
  if (_depth > 0) return;  // a trigger is walking the list; it compacts when done
  std::erase_if(_listeners, [](const Listener& l) { return l.dead; });
}

void EventBus::Trigger(const GameEvent& e) {
  ++_depth;
  // Listeners added by a handler are not called for this event.
  const size_t n = _listeners.size();
  for (size_t i = 0; i < n && i < _listeners.size(); ++i) {
    if (_listeners[i].dead) continue;
    if (_listeners[i].hasOwner) {
      Component* c = _listeners[i].owner.Get();
      if (!c || c->IsDestroyed()) {
        _listeners[i].dead = true;
        continue;
      }
    }
    std::shared_ptr<Handler> fn = _listeners[i].fn;  // keeps it alive if the list changes
    if (fn && *fn) (*fn)(e);
  }
  --_depth;
  Compact();
}

int EventBus::ListenerCount() {
  int n = 0;
  for (auto& l : _listeners)
    if (!l.dead && (!l.hasOwner || l.owner)) ++n;
  return n;
}

void EventBus::Clear() {
  if (_depth > 0) {
    for (auto& l : _listeners) l.dead = true;
  } else {
    _listeners.clear();
  }
}

}  // namespace tz
