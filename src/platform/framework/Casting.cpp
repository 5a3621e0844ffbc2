/*
 * Keeps casts in a vector where the id is the index plus one, leaving 0 for "none". Entries are
 * replaced in place and never removed, so ids stay valid.
 */
#include "platform/framework/Casting.h"

namespace tz {

int CastTable::Define(const CastTraits& traits) {
  if (int id = Id(traits.name)) {
    _casts[static_cast<size_t>(id - 1)] = traits;
    return id;
  }
  _casts.push_back(traits);
  return static_cast<int>(_casts.size());
}

int CastTable::Id(std::string_view name) const {
  for (size_t i = 0; i < _casts.size(); ++i)
    if (_casts[i].name == name) return static_cast<int>(i + 1);
  return 0;
}

const CastTraits* CastTable::Find(int id) const {
  if (id < 1 || static_cast<size_t>(id) > _casts.size()) return nullptr;
  // The pointer may dangle after a later Define grows the vector.
  return &_casts[static_cast<size_t>(id - 1)];
}

}  // namespace tz
