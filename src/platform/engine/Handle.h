#pragma once
// Weak handles. Every scene object and component registers in one table of
// slots with generations; a handle (slot + generation) resolves to the object
// while it lives and to nothing once it has been destroyed, even if the slot is
// reused. Generation 0 means "none".
#include <cstddef>
#include <cstdint>

namespace tz {

// Base of everything a handle can point to.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  uint32_t HandleSlot() const { return _hslot; }
  uint32_t HandleGen() const { return _hgen; }

 private:
  uint32_t _hslot;
  uint32_t _hgen;
};

class HandleTable {
 public:
  static Object* Resolve(uint32_t slot, uint32_t gen);
  static size_t LiveCount();
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Set(p); }
  Ref& operator=(T* p) { Set(p); return *this; }
  Ref& operator=(std::nullptr_t) { _slot = 0; _gen = 0; return *this; }

  // The object, or nullptr once it is destroyed (or when none was set).
  T* Get() const { return static_cast<T*>(HandleTable::Resolve(_slot, _gen)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return _slot == o._slot && _gen == o._gen; }
  bool IsSet() const { return _gen != 0; }
  void Reset() { _slot = 0; _gen = 0; }

 private:
  void Set(T* p) {
    if (p) {
      const Object* o = p;
      _slot = o->HandleSlot();
      _gen = o->HandleGen();
    } else {
      _slot = 0;
      _gen = 0;
    }
  }
  uint32_t _slot = 0;
  uint32_t _gen = 0;
};

}  // namespace tz
