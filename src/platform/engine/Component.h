#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, driven by the engine:
//   Awake      once, when the component is created (after the whole prefab or
//              scene it belongs to is built) on an active object, or when its
//              object first becomes active;
//   OnEnable   whenever it becomes active and enabled;
//   Start      once, before its first Update, at the start of the next tick;
//   Update     every tick while active and enabled;
//   OnDisable  whenever it stops being active and enabled (deactivation, destroy);
//   OnDestroy  once, when it is destroyed at the end of the frame;
//   OnTriggerEnter2D / Stay / Exit  contacts of 2D trigger colliders.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace tz {

class GameObject;
class Engine;
class Collider2D;

class Component : public Object {
 public:
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;  // ComponentCast: not that class

  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return _owner; }
  Engine& engine() const;
  bool enabled() const { return _enabled; }
  void SetEnabled(bool on);
  // Enabled, awake and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return _destroyPending || _destroyed; }
  // Class name for log lines (set by AddComponent from the type).
  std::string_view TypeName() const { return _typeName; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Classes without an Update of their own are not called every tick: this
  // one tells the engine so the first time it runs (so never call
  // Component::Update() from a subclass).
  virtual void Update() { _noUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}

  // Delayed call of a method registered with Bind, `delay` seconds of scaled
  // game time from now. An unknown name logs a line and schedules nothing.
  void Invoke(std::string_view method, float delay);
  // Cancels every pending delayed call of `method` on this component.
  void CancelInvoke(std::string_view method);
  // Cancels every pending delayed call on this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Calls a registered method now by name; false when the name is unknown.
  bool CallMethod(std::string_view method);

  // Starts a timed routine owned by this component; it runs at once up to its
  // first wait. Ignored (with a log line) when the component is not active.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  // Registers a method so that Invoke and CallMethod can reach it by name:
  //   Bind<&Personaje::DisablePersonaje>("DisablePersonaje");
  template <auto M>
  void Bind(const char* name) {
    using T = typename MemberOf<decltype(M)>::type;
    _methods.push_back({name, [](Component* c) { (static_cast<T*>(c)->*M)(); }});
  }

 private:
  friend class Engine;
  friend class GameObject;
  template <class>
  struct MemberOf;
  template <class C, class R>
  struct MemberOf<R (C::*)()> {
    using type = C;
  };
  struct Method {
    const char* name;
    void (*call)(Component*);
  };
  int FindMethod(std::string_view name) const;

  GameObject* _owner = nullptr;
  const char* _typeName = "Component";
  std::vector<Method> _methods;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
  bool _destroyPending = false;
  bool _destroyed = false;
  bool _hadRoutines = false;  // ever started one: teardown stops them
  bool _noUpdate = false;     // its class has no Update
  size_t _engineIndex = 0;
  size_t _updaterIndex = SIZE_MAX;  // place in the engine's update list
  size_t _pendingStartIndex = SIZE_MAX;  // last place in the engine's start list
};

// dynamic_cast<T*>(c), remembered per class: whether a component is a T, and
// where its T part sits, depend only on the class it really is, so the
// answer is looked up by that class after the first time. GetComponent and
// the like go through this; it is what makes them cheap enough to call every
// frame.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    struct Seen {
      const std::type_info* type = nullptr;
      std::ptrdiff_t offset = Component::kNotA;  // from the Component part to the T part
    };
    // A few dozen classes meet a T; a class that finds no free place among
    // its probes is answered by dynamic_cast every time, as before.
    constexpr int kSlots = 64, kProbes = 8;
    static thread_local Seen seen[kSlots];
    const std::type_info* type = &typeid(*c);
    const auto hash = static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58);
    Seen* slot = nullptr;
    for (int i = 0; i < kProbes; ++i) {
      Seen& s = seen[(hash + i) & (kSlots - 1)];
      if (s.type == type) return s.offset == Component::kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset);
      if (!s.type) {
        slot = &s;
        break;
      }
    }
    T* t = dynamic_cast<T*>(c);
    if (slot) {
      slot->type = type;
      slot->offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : Component::kNotA;
    }
    return t;
  }
}

}  // namespace tz
