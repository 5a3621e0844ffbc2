/*
 * Checks keys and values of the saved profile against tables and words the reason for a refusal.
 * Find turns a key into a Rule; ValueProblem applies that rule to a value, and Allowed describes
 * it, so both answers come from the same tables. An empty result from KeyProblem or ValueProblem
 * means no objection. Keys without a rule accept an integer or a text, and KeyProblem judges only
 * the spelling of a key, not whether it is listed.
 */
#include "core/ProfileRules.h"

#include <cctype>
#include <climits>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/GameOptions.h"
#include "core/ProfileKeys.h"
#include "platform/services/DailyRewards.h"

namespace profile_rules {

namespace {

// Both bounds are inclusive: for the character level, 1 and 100000 pass and 0 is refused.
struct IntRule {
  std::string_view key;
  int lo, hi;
};

// The skill levels reach the skill tree's maximum per row (wall clinging is
// learnt, never raised); jumpmastery starts at 1.
constexpr IntRule kIntRules[] = {
    {kCoins.name, 0, INT_MAX},
    {kNivelActual.name, 1, 100000},
    {kExpActual.name, 0, INT_MAX},
    {kNivelMaximo.name, 1, 100000},
    {kVidaPj.name, 1, 100000},
    {kWindwalk.name, 0, 5},
    {kJumpmastery.name, 1, 3},
    {kWallclimb.name, 0, 1},
    {kDash.name, 0, 3},
    {kFirebolt.name, 0, 5},
    {kJupiter.name, 0, 3},
    {kTimesPlayed.name, 0, INT_MAX},
    {kVecesJugadas.name, 0, INT_MAX},
    {kTotalStars.name, 0, 100000},
    {kTotalCandy.name, 0, INT_MAX},
    {kTotalAds.name, 0, INT_MAX},
    {kCompras.name, 0, INT_MAX},
    {kDamage.name, INT_MIN, INT_MAX},
    {kHatId.name, 0, 100000},
    {kShirtId.name, 0, 100000},
    {kSkinId.name, 0, 100000},
    {kHairId.name, 0, 100000},
    {kIdioma.name, 0, 1},
    {tz::DailyRewards::kStreakKey, 0, tz::DailyRewards::kDays},
};

using Words = std::initializer_list<std::string_view>;

struct TextRule {
  std::string_view key;
  Words words;  // empty: any text
};

// A Words value only refers to its list and copying it does not copy the words. These tables live
// as long as the program, so Find can hand the lists out inside a Rule.
const TextRule kTextRules[] = {
    {kDataPrivacy.name, {kSi, kNo}}, {kTieneAds.name, {kSi, kNo}}, {kRealizoCompras.name, {kSi, kNo}},
    {kOfertaTomada.name, {kSi, kNo}},
    {kArmadura.name, {}},            {kHeadgear.name, {}},         {kArma.name, {}},
    {kHelmet.name, {}},              {kArmor.name, {}},
};

// Text families: prefix + decimal id (no leading zeros).
struct FamilyRule {
  std::string_view prefix;
  Words words;
};

// The prefix alone is not a valid member of a family; Find requires an id after it.
const FamilyRule kFamilies[] = {
    {kArmorStatus.prefix, {kLocked, kUnlocked}}, {kArmaStatus.prefix, {kLocked, kUnlocked}},
    {kCascoStatus.prefix, {kLocked, kUnlocked}}, {kHatEstado.prefix, {kLocked, kUnlocked}},
    {kShirtEstado.prefix, {kLocked, kUnlocked}}, {kSkinEstado.prefix, {kLocked, kUnlocked}},
    {kHairEstado.prefix, {kLocked, kUnlocked}},  {kBossEstado.prefix, {kAlive, kDefeated}},
    {kCandyEstado.prefix, {kYes, kNo}},          {kMisionEstado.prefix, {kLocked, kUnlocked, kClaim}},
};

// Dates of the daily calendar: YYYY-MM-DD, or empty (never claimed).
constexpr std::string_view kDateKeys[] = {tz::DailyRewards::kLastClaimKey, tz::DailyRewards::kDoubledKey};

bool IsDecimalId(std::string_view s) {
  // Accepts the spelling that ComposeKey produces: "0" and "12" pass, "012" does not. Nine digits
  // at most keep the id within a 32-bit int.
  if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0')) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length. A stray continuation byte, or one from
    // 0xf8 up, gives 0 and is refused.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // The length test must come before the inner loop, which reads up to n - 1 bytes past the lead
    // byte.
    if (n == 0 || i + n > s.size()) return false;
    // The mask keeps the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For 0xc3 0xb1 this gives 3, and the loop then makes 3 * 64 + 0x31 = 0xf1.
    uint32_t cp = n == 1 ? c : c & (0x7f >> n);
    for (size_t k = 1; k < n; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    // Overlong forms, surrogates and code points past Unicode are not text.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += n;
  }
  return true;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string OneOf(Words words) {
  std::string out;
  size_t i = 0;
  for (std::string_view w : words) {
    // The last separator is " or ", the earlier ones are commas: three words read "locked",
    // "unlocked" or "claim".
    if (i > 0) out += i + 1 == words.size() ? " or " : ", ";
    out += Quoted(w);
    ++i;
  }
  return out;
}

// What the table says of a key.
struct Rule {
  enum Kind { Any, Int, Text, Words, Date, Setting } kind = Any;
  int lo = INT_MIN, hi = INT_MAX;
  // The qualification is needed because the enumerator Words hides the type alias of that name
  // inside this struct.
  profile_rules::Words words{};
};

// The first match wins, with exact names tried before the prefix families. "HatId" is therefore
// found as an integer key, "Hat12" falls to the "Hat" family, and "Hat07" matches nothing because
// of its leading zero.
Rule Find(std::string_view key) {
  for (const IntRule& r : kIntRules)
    if (r.key == key) return {Rule::Int, r.lo, r.hi};
  // Ranges of game options come from the options table itself, so they are not repeated in
  // kIntRules.
  if (const tazu::options::IntOption* o = tazu::options::Find(key)) return {Rule::Int, o->lo, o->hi};
  if (key == tazu::options::kLanguageKey || key == tazu::options::kTouchMovedKey || tazu::options::IsKeySetting(key))
    return {Rule::Setting};
  // An empty word list selects Text instead of Words. The two zeros fill lo and hi, which are read
  // only for Int rules.
  for (const TextRule& r : kTextRules)
    if (r.key == key) return {r.words.size() ? Rule::Words : Rule::Text, 0, 0, r.words};
  for (std::string_view d : kDateKeys)
    if (d == key) return {Rule::Date};
  for (const FamilyRule& f : kFamilies)
    if (key.size() > f.prefix.size() && key.substr(0, f.prefix.size()) == f.prefix &&
        IsDecimalId(key.substr(f.prefix.size())))
      return {Rule::Words, 0, 0, f.words};
  return {};
}

}  // namespace

std::string KeyProblem(std::string_view key) {
  if (key.empty()) return "a key cannot be empty";
  if (key.size() > kMaxKeyBytes) return "a key is at most " + std::to_string(kMaxKeyBytes) + " bytes long";
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-')
      return "a key holds only letters, digits, '_', '.' and '-'";
  return "";
}

std::string ValueProblem(std::string_view key, const tz::PrefStore::Value& value) {
  const Rule r = Find(key);
  // At most one of the two pointers is set; a null one tells the cases below that the value has
  // the other type.
  const int* i = std::get_if<int>(&value);
  const std::string* s = std::get_if<std::string>(&value);
  if (s) {
    // Size and encoding are tested before the rule, so they bind texts under unlisted keys as
    // well.
    if (s->size() > kMaxTextBytes) return "a text is at most " + std::to_string(kMaxTextBytes) + " bytes long";
    if (!ValidUtf8(*s)) return "a text must be valid UTF-8";
  }
  switch (r.kind) {
    case Rule::Any:
      return "";
    case Rule::Int:
      if (!i) return "must be an integer";
      if (*i < r.lo || *i > r.hi)
        return std::to_string(*i) + " is not within " + std::to_string(r.lo) + ".." + std::to_string(r.hi);
      return "";
    case Rule::Text:
      return s ? "" : "must be a text";
    case Rule::Words:
      if (!s) return "must be a text: " + OneOf(r.words);
      // The comparison is exact, including case: "si" passes for a yes/no flag, "Si" does not.
      for (std::string_view w : r.words)
        if (w == *s) return "";
      return "must be " + OneOf(r.words) + ", not " + Quoted(*s);
    case Rule::Date:
      if (!s) return "must be a date YYYY-MM-DD (or empty)";
      // The empty text skips the parser, since it stands for a reward not claimed yet.
      if (!s->empty() && !tz::ParseDate(*s)) return "must be a date YYYY-MM-DD (or empty), not " + Quoted(*s);
      return "";
    case Rule::Setting:
      // The null test comes first so that an integer value is refused before s is dereferenced.
      if (!s || !tazu::options::IsValidText(key, *s)) return "not an allowed value";
      return "";
  }
  return "";
}

std::string Allowed(std::string_view key) {
  const Rule r = Find(key);
  switch (r.kind) {
    case Rule::Any: return "an integer or a text";
    case Rule::Int: return "an integer within " + std::to_string(r.lo) + ".." + std::to_string(r.hi);
    case Rule::Text: return "a text";
    case Rule::Words: return OneOf(r.words);
    case Rule::Date: return "a date YYYY-MM-DD, or empty";
    case Rule::Setting:
      return key == tazu::options::kLanguageKey ? "\"\", \"es\" or \"en\"" : "\"Name:dx,dy;...\"";
  }
  return "";
}

}  // namespace profile_rules
