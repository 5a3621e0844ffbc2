/*
 * Reads a saved index and checks it against the item count, telling text from numbers by reading
 * under two different defaults.
 */
#include "economy/SavedIndex.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

int ReadSavedIndex(const IntKey& key, size_t count, const char* who) {
  const int v = key.Get();
  // A key saved as text reads as the default under either default.
  const bool wrongType = tz::PlayerPrefs::HasKey(key.name) && key.Get(-1) == -1 && key.Get(-2) == -2;
  // A saved number -1 reads as -1 under both defaults, so it passes here and fails the range check
  // instead.
  if (wrongType) {
    tz::Debug::Log(std::string(who) + ": saved \"" + std::string(key.name) + "\" is not a number, using item 0");
    return 0;
  }
  // With `count` 0 every value ends here, and the 0 returned names no item, so callers must test
  // for an empty list.
  if (v < 0 || static_cast<size_t>(v) >= count) {
    tz::Debug::Log(std::string(who) + ": saved \"" + std::string(key.name) + "\" " + std::to_string(v) +
                   " is no item, using item 0");
    return 0;
  }
  return v;
}
