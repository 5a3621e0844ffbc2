/*
 * Keeps the player's settings in the preference store and hands them to the engine. Values are
 * checked again at each read, so a damaged entry turns into an allowed value or a default before a
 * caller sees it. Setters write the store first and then call ApplyAll, which reads everything
 * back and sets volumes, effects, speed, language and key bindings. Touch offsets are the
 * exception: they are only stored, as ApplyAll does not use them. The static tables of options,
 * actions and keys drive lookup, validation and reset.
 */
#include "core/GameOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "platform/engine/Haptics.h"
#include "platform/framework/CameraController.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ScreenFlash.h"
#include "platform/services/Localization.h"
#include "platform/services/Settings.h"

namespace tazu::options {

// An option left out of this list is not found by Find and not restored by ResetAll, though Get
// and Set still work on it.
const std::vector<const IntOption*>& All() {
  static const std::vector<const IntOption*> all = {
      &kMusicVolume, &kEffectsVolume, &kVibration, &kReduceFlashing, &kReduceShake, &kTouchSize, &kTouchOpacity,
      &kLeftHanded,  &kSafeArea,      &kCameraZoom, &kGameSpeed,     &kExtraLives,  &kInvincible,
      &kTouchButtons};
  return all;
}

const IntOption* Find(std::string_view key) {
  for (const IntOption* o : All())
    if (o->key == key) return o;
  return nullptr;
}

namespace {

// How far (virtual px) a touch button may be moved either way.
constexpr int kMaxMove = 480;

// Succeeds only when the whole text is one number: from_chars stops at the first foreign
// character, so "12x" fails the end check, and empty or overflowing text fails with an error code.
// A leading minus is accepted, a plus or a space is not.
bool ParseInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits "Jump:12,-8;Dash:0,30" into one entry per item. In the first item the colon is at 4 and
// the comma at 7, giving dx 12 and dy -8. One bad item rejects the whole text; empty text is valid
// and gives no entries, and a repeated name is kept twice.
std::vector<Moved> ParseMoved(std::string_view text, bool& ok) {
  std::vector<Moved> out;
  ok = true;
  while (!text.empty()) {
    size_t end = text.find(';');
    std::string_view item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    size_t colon = item.find(':');
    // Searching from the colon onwards keeps the comma behind it, so the length comma - colon - 1
    // below cannot wrap around.
    size_t comma = item.find(',', colon == std::string_view::npos ? 0 : colon);
    Moved m;
    if (colon == 0 || colon == std::string_view::npos || comma == std::string_view::npos ||
        !ParseInt(item.substr(colon + 1, comma - colon - 1), m.dx) || !ParseInt(item.substr(comma + 1), m.dy) ||
        std::abs(m.dx) > kMaxMove || std::abs(m.dy) > kMaxMove || colon > 32) {
      ok = false;
      return {};
    }
    m.name = std::string(item.substr(0, colon));
    // Letters and digits only, which keeps the separators ':' ',' and ';' out of names. The cast
    // matters because isalnum is undefined for negative char values.
    for (char c : m.name)
      if (!std::isalnum(static_cast<unsigned char>(c))) {
        ok = false;
        return {};
      }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

const std::vector<KeyAction>& KeyActions() {
  static const std::vector<KeyAction> actions = {
      {"Left", "Left", "key_left"},       {"Right", "Right", "key_right"},     {"Up", "Up", "key_up"},
      {"Down", "Down", "key_down"},       {"Jump", "C", "key_jump"},           {"Fire", "B", "key_fire"},
      {"Shoot", "V", "key_shoot"},        {"Dash", "G", "key_dash"},           {"Jupiter", "N", "key_jupiter"},
      {"Particula", "F", "key_particula"}, {"ThirdShoot", "H", "key_third"},   {"FourthShoot", "J", "key_fourth"},
      {"SecondaryShoot", "K", "key_secondary"}, {"Zoom", "M", "key_zoom"},
  };
  return actions;
}

const std::vector<std::string_view>& BindableKeys() {
  static const std::vector<std::string_view> keys = [] {
    static const char* const kNamed[] = {"Left",      "Right",      "Up",       "Down",      "Return",  "Tab",
                                         "Backspace", "LeftShift",  "RightShift", "LeftCtrl", "RightCtrl",
                                         "LeftAlt",   "RightAlt"};
    static const std::string letters = "BCDEFGHIJKLMNORSTUVY";  // not the debug letters P Q W A X Z
    // The returned views point into these strings, so they must be static and complete before the
    // first view is taken: a later push_back could reallocate and leave views of short strings
    // dangling.
    static std::vector<std::string> owned;
    for (char c : letters) owned.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) owned.push_back(std::string(1, c));
    for (int f = 1; f <= 12; ++f) owned.push_back("F" + std::to_string(f));
    std::vector<std::string_view> out(std::begin(kNamed), std::end(kNamed));
    for (const std::string& k : owned) out.push_back(k);
    return out;
  }();
  return keys;
}

bool IsBindableKey(std::string_view key) {
  const auto& keys = BindableKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

namespace {
// The pointer stays valid for the whole run, since it points into the static KeyActions table.
// Null means the player cannot move that button.
const KeyAction* ActionOf(std::string_view button) {
  for (const KeyAction& a : KeyActions())
    if (a.button == button) return &a;
  return nullptr;
}
std::string KeySetting(std::string_view button) { return std::string(kKeyPrefix) + std::string(button); }
}  // namespace

bool IsKeySetting(std::string_view key) {
  // The prefix test must come first: substr throws when the key is shorter than the prefix.
  return key.starts_with(kKeyPrefix) && ActionOf(key.substr(kKeyPrefix.size()));
}

std::string KeyOf(std::string_view button) {
  const KeyAction* a = ActionOf(button);
  if (!a) return {};
  // A stored key that is no longer bindable, such as "X", is ignored here and the default is used;
  // the store itself is left as it is.
  std::string stored = tz::PlayerPrefs::GetString(KeySetting(button), "");
  return IsBindableKey(stored) ? stored : std::string(a->defaultKey);
}

bool SetKeyOf(std::string_view button, std::string_view key) {
  if (!ActionOf(button) || !IsBindableKey(key)) return false;
  // Read before anything is stored, because the button that loses the key receives this one. With
  // defaults Jump on C and Fire on B, moving Jump to B stores C for Fire and B for Jump; moving
  // Jump back to C puts both on their defaults and deletes both entries.
  const std::string old = KeyOf(button);
  auto store = [](const KeyAction& a, std::string_view k) {
    // A button on its default key keeps no key of its own in the store.
    if (k == a.defaultKey) tz::PlayerPrefs::DeleteKey(KeySetting(a.button));
    else tz::PlayerPrefs::SetString(KeySetting(a.button), k);
  };
  for (const KeyAction& other : KeyActions())
    if (other.button != button && KeyOf(other.button) == key) store(other, old);
  store(*ActionOf(button), key);
  ApplyAll(tz::Engine::Current());
  return true;
}

void ResetKeys() {
  for (const KeyAction& a : KeyActions()) tz::PlayerPrefs::DeleteKey(KeySetting(a.button));
  ApplyAll(tz::Engine::Current());
}

// Integer options and unknown keys give false; this covers only the language, the key bindings and
// the touch offsets.
bool IsValidText(std::string_view key, std::string_view value) {
  if (key == kLanguageKey) return value.empty() || value == "es" || value == "en";
  if (IsKeySetting(key)) return IsBindableKey(value);
  if (key == kTouchMovedKey) {
    bool ok = false;
    ParseMoved(value, ok);
    return ok;
  }
  return false;
}

int Get(const IntOption& o) {
  // A touch size stored as 20 reads as 48, the low end of its range.
  return std::clamp(tz::PlayerPrefs::GetInt(o.key, o.def), o.lo, o.hi);
}

bool On(const IntOption& o) { return Get(o) != 0; }

void Set(const IntOption& o, int value) {
  tz::PlayerPrefs::SetInt(o.key, std::clamp(value, o.lo, o.hi));
  ApplyAll(tz::Engine::Current());
}

int Cycle(const IntOption& o) {
  // Touch size runs from 48 to 96 in steps of 8: a stored 50 gives 48 + (2 / 8 + 1) * 8 = 56, and
  // 96 wraps to 48. The min keeps the last step inside the range when it is not a whole number of
  // steps.
  int v = Get(o);
  // From a stored value between steps, go to the next step up.
  int next = v >= o.hi ? o.lo : std::min(o.hi, o.lo + ((v - o.lo) / o.step + 1) * o.step);
  Set(o, next);
  return next;
}

std::string Language() {
  std::string l = tz::PlayerPrefs::GetString(kLanguageKey, "");
  return IsValidText(kLanguageKey, l) ? l : std::string();
}

void SetLanguage(std::string_view lang) {
  tz::PlayerPrefs::SetString(kLanguageKey, IsValidText(kLanguageKey, lang) ? lang : "");
  ApplyAll(tz::Engine::Current());
}

std::string CycleLanguage() {
  std::string l = Language();
  std::string next = l.empty() ? "es" : (l == "es" ? "en" : "");
  SetLanguage(next);
  return next;
}

std::vector<Moved> TouchMoved() {
  bool ok = false;
  auto v = ParseMoved(tz::PlayerPrefs::GetString(kTouchMovedKey, ""), ok);
  return ok ? v : std::vector<Moved>{};
}

// Skips nameless entries and clamps offsets to kMaxMove, then runs the result through the same
// parser that reads it. A name the parser refuses, such as one with a space, therefore clears all
// the stored offsets.
void SetTouchMoved(const std::vector<Moved>& moved) {
  std::string text;
  for (const Moved& m : moved) {
    if (m.name.empty()) continue;
    if (!text.empty()) text += ';';
    text += m.name + ':' + std::to_string(std::clamp(m.dx, -kMaxMove, kMaxMove)) + ',' +
            std::to_string(std::clamp(m.dy, -kMaxMove, kMaxMove));
  }
  tz::PlayerPrefs::SetString(kTouchMovedKey, IsValidText(kTouchMovedKey, text) ? text : "");
}

bool AnyAssist() { return Get(kGameSpeed) < 100 || Get(kExtraLives) > 0 || On(kInvincible); }

// Can be called repeatedly, since it assigns values computed from the store rather than adjusting
// the current ones. Percentages become factors, so a music volume of 80 is set as 0.8.
void ApplyAll(tz::Engine& e) {
  e.audio().SetGroupVolume(tz::SoundGroup::Music, static_cast<float>(Get(kMusicVolume)) / 100.f);
  e.audio().SetGroupVolume(tz::SoundGroup::Effects, static_cast<float>(Get(kEffectsVolume)) / 100.f);
  tz::Haptics::enabled = On(kVibration);
  tz::ScreenFlash::reduced = On(kReduceFlashing);
  tz::CameraShake::reduced = On(kReduceShake);
  tz::CameraController::viewZoom = Get(kCameraZoom);
  e.time().gameSpeed = static_cast<float>(Get(kGameSpeed)) / 100.f;
  // The player's choice, else the settings file's, else the system's.
  std::string lang = Language();
  if (lang.empty()) lang = tz::Settings::Get().String("language", "");
  tz::Localization::SetLanguage(lang);
  // The keys the player moved, for the window's and the browser's key tables.
  std::vector<std::pair<std::string, std::string>> moved;
  for (const KeyAction& a : KeyActions())
    if (std::string k = KeyOf(a.button); k != a.defaultKey) moved.emplace_back(std::string(a.button), k);
  tz::KeyRemap& remap = e.Get<tz::KeyRemap>();
  // ApplyAll runs after unrelated changes too, such as a volume step, so the version rises only
  // when the bindings differ. The list is built in KeyActions order, which makes the comparison
  // reliable.
  if (remap.moved != moved) {
    remap.moved = std::move(moved);
    ++remap.version;
  }
}

void ResetAll() {
  // Writes the store directly instead of calling Set, so the engine is updated once at the end
  // rather than after each option.
  for (const IntOption* o : All()) tz::PlayerPrefs::SetInt(o->key, o->def);
  tz::PlayerPrefs::SetString(kLanguageKey, "");
  tz::PlayerPrefs::SetString(kTouchMovedKey, "");
  for (const KeyAction& a : KeyActions()) tz::PlayerPrefs::DeleteKey(KeySetting(a.button));
  ApplyAll(tz::Engine::Current());
}

}  // namespace tazu::options
