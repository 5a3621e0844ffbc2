#pragma once
// A typed signal: the one way game events travel. A connection is cut when
// either end dies: a listener that belongs to a component is skipped and
// dropped once that component is destroyed, and a Connection handle outlives
// its signal harmlessly. Connecting, disconnecting and emitting from inside a
// handler are safe; listeners connected during an emit wait for the next one.
//
// Signals that the whole game shares are members of engine services
// (`engine.Get<GameSignals>()`), so a new engine starts with no listeners.
//
//   auto& s = engine.Get<tz::FrameworkSignals>();
//   s.gameEvent.Connect(this, [this](const tz::GameEvent& e) { ... });
//   s.gameEvent.Emit(tz::GameEvent{...});
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace tz {

namespace detail {
struct SlotState {
  bool dead = false;
  bool hasOwner = false;
  Ref<Component> owner;
  bool Live() const {
    if (dead) return false;
    if (!hasOwner) return true;
    const Component* c = owner.Get();
    return c && !c->IsDestroyed();
  }
};
}  // namespace detail

// Cuts one connection. Copyable; cutting twice, or after the signal is gone, does nothing.
class Connection {
 public:
  Connection() = default;
  void Disconnect() {
    if (auto s = _slot.lock()) s->dead = true;
  }
  bool Connected() const {
    auto s = _slot.lock();
    return s && s->Live();
  }

 private:
  template <class...>
  friend class Signal;
  explicit Connection(std::weak_ptr<detail::SlotState> s) : _slot(std::move(s)) {}
  std::weak_ptr<detail::SlotState> _slot;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  // A copy starts with no listeners (signals are members of copyable structs).
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  // A listener that lives as long as `owner` (nullptr: until disconnected or
  // the signal dies).
  Connection Connect(Component* owner, Handler fn) {
    Compact();
    auto slot = std::make_shared<Slot>();
    slot->hasOwner = owner != nullptr;
    slot->owner = Ref<Component>(owner);
    slot->fn = std::move(fn);
    _slots.push_back(slot);
    return Connection(slot);
  }
  Connection Connect(Handler fn) { return Connect(nullptr, std::move(fn)); }

  // Cuts every listener that belongs to `owner`.
  void Disconnect(Component* owner) {
    Ref<Component> r(owner);
    for (auto& s : _slots)
      if (s->hasOwner && s->owner == r) s->dead = true;
    Compact();
  }
  void DisconnectAll() {
    for (auto& s : _slots) s->dead = true;
    Compact();
  }

  // Calls every live listener in connection order; returns how many were called.
  int Emit(Args... args) {
    ++_depth;
    int called = 0;
    const size_t n = _slots.size();
    for (size_t i = 0; i < n && i < _slots.size(); ++i) {
      std::shared_ptr<Slot> s = _slots[i];  // stays alive if a handler cuts it
      if (!s->Live()) {
        s->dead = true;
        continue;
      }
      if (s->fn) {
        s->fn(args...);
        ++called;
      }
    }
    --_depth;
    Compact();
    return called;
  }

  int ListenerCount() const {
    return static_cast<int>(std::count_if(_slots.begin(), _slots.end(), [](const auto& s) { return s->Live(); }));
  }
  bool HasListeners() const { return ListenerCount() > 0; }

 private:
  struct Slot : detail::SlotState {
    Handler fn;
  };
  void Compact() {
    if (_depth > 0) return;  // an emit is walking the list; it compacts when done
    std::erase_if(_slots, [](const std::shared_ptr<Slot>& s) { return !s->Live(); });
  }
  std::vector<std::shared_ptr<Slot>> _slots;
  int _depth = 0;
};

}  // namespace tz
