#pragma once
// The values a saved profile may hold, key by key: one table used by the
// game's own checks (the soak), by `tazu prefs` and by `tazu save import`, so
// that whatever one of them accepts the others accept too, and anything
// `tazu prefs` stores exports and imports back unchanged.
//
//   std::string why = profile_rules::ValueProblem("Coins", -5);
//   // "-5 is not within 0..2147483647"
//
// Keys the table does not know (a platform package's, a tester's own) take an
// integer or a text; every text is valid UTF-8 of at most kMaxTextBytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Prefs.h"

namespace profile_rules {

inline constexpr size_t kMaxKeyBytes = 64;
inline constexpr size_t kMaxTextBytes = 4096;
inline constexpr size_t kMaxKeys = 10000;

// Why `key` cannot name a saved value, or empty: 1 to 64 letters, digits, '_', '.' or '-'.
std::string KeyProblem(std::string_view key);
// Why the game would not take `value` under `key`, or empty. The reason reads
// after the key: "-5 is not within 0..2147483647", "must be an integer",
// "must be \"si\" or \"no\"".
std::string ValueProblem(std::string_view key, const tz::PrefStore::Value& value);
// What `key` holds, in words ("an integer within 0..5", "\"locked\" or
// \"unlocked\"", "an integer or a text"), for refusals.
std::string Allowed(std::string_view key);

}  // namespace profile_rules
