/*
 * Connects the typed keys to PlayerPrefs: a plain key passes its name and default straight on,
 * while a family first joins prefix and id. Sums, products and float conversions are clamped to
 * the int range before they are stored or returned.
 */
#include "core/ProfileKeys.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

using tz::PlayerPrefs;

std::string ComposeKey(std::string_view prefix, int id) {
  std::string key(prefix);
  key += std::to_string(id);
  return key;
}

int TruncateToInt(float value) {
  // NaN must be caught first: it fails both range tests below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  // 2147483648.0f is the first float above INT_MAX; -2147483648.0f is exact.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);  // conversion truncates toward zero
}

namespace {
// Any sum or product of two ints fits in 64 bits (the largest product is 2^62), so v is exact when
// it is clamped.
int Saturate(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

// One operand is widened before the addition; widening the result would be too late. 2147483647 +
// 1 gives 2147483647.
int SatAdd(int a, int b) { return Saturate(static_cast<int64_t>(a) + b); }
int SatMul(int a, int b) { return Saturate(static_cast<int64_t>(a) * b); }

// The key holds a view of the name, not a copy, so the caller's text must outlive the key.
IntKey SkillKeyByName(std::string_view skillName) { return IntKey{skillName, kSkillByNameDefault}; }

int IntKey::Get() const { return PlayerPrefs::GetInt(name, def); }
int IntKey::Get(int otherDefault) const { return PlayerPrefs::GetInt(name, otherDefault); }
void IntKey::Set(int value) const { PlayerPrefs::SetInt(name, value); }
void IntKey::SetTruncated(float value) const { PlayerPrefs::SetInt(name, TruncateToInt(value)); }
void IntKey::Add(int delta) const { Set(SatAdd(Get(), delta)); }

std::string TextKey::Get() const { return PlayerPrefs::GetString(name, def); }
std::string TextKey::Get(std::string_view otherDefault) const { return PlayerPrefs::GetString(name, otherDefault); }
void TextKey::Set(std::string_view value) const { PlayerPrefs::SetString(name, value); }

int IntKeyFamily::Get(int id) const { return PlayerPrefs::GetInt(Key(id), def); }
void IntKeyFamily::Set(int id, int value) const { PlayerPrefs::SetInt(Key(id), value); }

std::string TextKeyFamily::Get(int id) const { return PlayerPrefs::GetString(Key(id), def); }
std::string TextKeyFamily::Get(int id, std::string_view otherDefault) const {
  return PlayerPrefs::GetString(Key(id), otherDefault);
}
void TextKeyFamily::Set(int id, std::string_view value) const { PlayerPrefs::SetString(Key(id), value); }
