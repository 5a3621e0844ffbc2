#pragma once
// Class-wide state kept by the current engine, not by the process.
//
// EngineRef<T>: a class-wide weak reference.
//
//   static inline tz::EngineRef<TheManager> _instance;   // in the class
//   TheManager::_instance = this;  TheManager::_instance.Get();
//
// It reads and writes like a Ref<T>, but the handle itself lives in
// Engine::Current()'s services, so every new engine starts with it empty and
// a test needs no reset between engines. With no engine running it reads as
// empty and ignores writes.
//
// EngineValue<T, Tag, Init>: a class-wide scalar (a player setting, a counter)
// that reads and assigns like a plain T and starts at Init in every engine.
// Tag tells apart two values of the same type.
#include <cstddef>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace tz {

template <class T>
class EngineRef {
 public:
  EngineRef& operator=(T* p) {
    if (Ref<T>* r = Slot()) *r = p;
    return *this;
  }
  EngineRef& operator=(std::nullptr_t) {
    if (Ref<T>* r = Slot()) r->Reset();
    return *this;
  }

  // The object, or nullptr once it is destroyed (or when none was set).
  T* Get() const {
    const Ref<T>* r = Slot();
    return r ? r->Get() : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator Ref<T>() const {
    const Ref<T>* r = Slot();
    return r ? *r : Ref<T>();
  }
  bool IsSet() const {
    const Ref<T>* r = Slot();
    return r && r->IsSet();
  }
  void Reset() {
    if (Ref<T>* r = Slot()) r->Reset();
  }

 private:
  struct Box {
    Ref<T> ref;
  };
  static Ref<T>* Slot() { return Engine::HasCurrent() ? &Engine::Current().Get<Box>().ref : nullptr; }
};

template <class T, class Tag, T Init = T{}>
class EngineValue {
 public:
  EngineValue& operator=(T v) {
    Value() = v;
    return *this;
  }
  operator T&() const { return Value(); }
  // The value of the current engine (of the stand-in while none runs).
  static T& Value() { return Engine::CurrentOrStandIn().Get<Box>().value; }

 private:
  struct Box {
    T value = Init;
  };
};

}  // namespace tz
