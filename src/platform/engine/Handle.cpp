#include "platform/engine/Handle.h"

#include <vector>

namespace tz {
namespace {

struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 0;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
};

// One table for the process: a handle from an engine that has ended resolves
// to nothing, like any other destroyed object's.
Table& T() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = T();
  if (!t.free.empty()) {
    _hslot = t.free.back();
    t.free.pop_back();
  } else {
    _hslot = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  Slot& s = t.slots[_hslot];
  if (++s.gen == 0) s.gen = 1;
  s.ptr = this;
  _hgen = s.gen;
  ++t.live;
}

Object::~Object() {
  Table& t = T();
  Slot& s = t.slots[_hslot];
  s.ptr = nullptr;
  if (++s.gen == 0) s.gen = 1;
  t.free.push_back(_hslot);
  --t.live;
}

Object* HandleTable::Resolve(uint32_t slot, uint32_t gen) {
  if (gen == 0) return nullptr;
  Table& t = T();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.gen == gen ? s.ptr : nullptr;
}

size_t HandleTable::LiveCount() { return T().live; }

}  // namespace tz
