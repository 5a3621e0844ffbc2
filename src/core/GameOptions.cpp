/*
 * Reads, checks, stores and applies the player's settings. Values pass through a clamp or
 * IsValidText both when read and when written, so a bad stored value never reaches the engine. Set
 * and SetLanguage store and then call ApplyAll, which pushes the engine-driven settings again from
 * the store; the Cycle functions go through them. Touch offsets are kept as one text that
 * ParseMoved decodes and SetTouchMoved builds.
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

// The settings screen and ResetAll depend on this list, so a new integer setting has to be added
// here too.
const std::vector<const IntOption*>& All() {
  static const std::vector<const IntOption*> all = {
      &kMusicVolume, &kEffectsVolume, &kVibration, &kReduceFlashing, &kReduceShake, &kTouchSize, &kTouchOpacity,
      &kLeftHanded,  &kSafeArea,      &kCameraZoom, &kGameSpeed,     &kExtraLives,  &kInvincible};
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

bool ParseInt(std::string_view s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be consumed: "12a", an empty text and "+5" all fail.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "Jump:10,-20;Fire:0,5" gives two entries. One bad item rejects the whole text, and so does an
// empty item between two semicolons; a single trailing semicolon is accepted.
std::vector<Moved> ParseMoved(std::string_view text, bool& ok) {
  std::vector<Moved> out;
  ok = true;
  while (!text.empty()) {
    size_t end = text.find(';');
    std::string_view item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    size_t colon = item.find(':');
    size_t comma = item.find(',', colon == std::string_view::npos ? 0 : colon);
    Moved m;
    // The position checks come first because the substr calls below rely on a found colon and
    // comma. The last test limits names to 32 characters.
    if (colon == 0 || colon == std::string_view::npos || comma == std::string_view::npos ||
        !ParseInt(item.substr(colon + 1, comma - colon - 1), m.dx) || !ParseInt(item.substr(comma + 1), m.dy) ||
        std::abs(m.dx) > kMaxMove || std::abs(m.dy) > kMaxMove || colon > 32) {
      ok = false;
      return {};
    }
    m.name = std::string(item.substr(0, colon));
    // Only letters and digits pass, which keeps the separators out of names.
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

bool IsValidText(std::string_view key, std::string_view value) {
  if (key == kLanguageKey) return value.empty() || value == "es" || value == "en";
  if (key == kTouchMovedKey) {
    bool ok = false;
    ParseMoved(value, ok);
    return ok;
  }
  return false;
}

int Get(const IntOption& o) {
  return std::clamp(tz::PlayerPrefs::GetInt(o.key, o.def), o.lo, o.hi);
}

bool On(const IntOption& o) { return Get(o) != 0; }

void Set(const IntOption& o, int value) {
  tz::PlayerPrefs::SetInt(o.key, std::clamp(value, o.lo, o.hi));
  ApplyAll(tz::Engine::Current());
}

// Extra lives go 0, 3, 6, 9 and back to 0. A stored 4 gives (4 / 3 + 1) * 3 = 6, and the min keeps
// a last uneven step from passing hi.
int Cycle(const IntOption& o) {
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
  // An unknown language is stored as "", which hands the choice back to the fallbacks in ApplyAll.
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

// Nothing is applied here, unlike in the other setters. Offsets are clamped to 480 either way, but
// a name that fails validation makes the whole layout be stored as "".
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

// Percentages become factors, so 80 is passed on as 0.8. Touch size and opacity, left-handed
// layout, safe area, extra lives and invincibility are not pushed here; their users have to read
// them through Get.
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
}

void ResetAll() {
  // Writes to the store directly rather than through Set, so that ApplyAll runs once at the end
  // and not once per setting.
  for (const IntOption* o : All()) tz::PlayerPrefs::SetInt(o->key, o->def);
  tz::PlayerPrefs::SetString(kLanguageKey, "");
  tz::PlayerPrefs::SetString(kTouchMovedKey, "");
  ApplyAll(tz::Engine::Current());
}

}  // namespace tazu::options
