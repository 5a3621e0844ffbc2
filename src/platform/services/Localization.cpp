/*
 * Keeps one table of translated texts per engine and fills it lazily: Get, Has, Count and Version
 * go through EnsureLoaded, which picks the language, parses its JSON file and installs the result.
 * SetLanguage and SetDirectory only clear the loaded flag, so the file is read at the next of
 * those calls and not at the change itself. Install puts a parsed table in place and raises the
 * version that labels compare. GetIn stands apart, reading a given language without disturbing the
 * table in use.
 */
#include "platform/services/Localization.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace tz {

namespace {

// Far above a real translation file.
constexpr size_t kMaxTranslationBytes = 4u << 20;

// `texts` and `loadedLanguage` are current only while `loaded` is true; after a language change
// they hold the old table until the next EnsureLoaded. The std::less<> comparator lets find() take
// a string_view without building a string.
struct State {
  std::string directory;       // empty: the default folder
  std::string setLanguage;     // empty: follow the system locale
  // Can differ from Language(): with "fr" set and no fr.json, the English fallback leaves "en"
  // here.
  std::string loadedLanguage;  // language of `texts`
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> texts;
  std::set<std::string, std::less<>> reportedMissing;
  uint64_t version = 1;
};

// Kept by the current engine: a new engine starts with no texts loaded.
State& S() { return Engine::CurrentOrStandIn().Get<State>(); }

// getenv gives null for an unset variable, and a std::string must not be built from null. Callers
// see unset and empty alike.
std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Fills the table from a JSON text; entries that are not texts are skipped
// with a log line each.
bool Parse(std::string_view lang, std::string_view text, std::map<std::string, std::string, std::less<>>& out) {
  nlohmann::json j;
  std::string why;
  if (!ParseJson(text, j, why) || !j.is_object()) {
    Debug::LogError("translations for \"" + std::string(lang) + "\" are not a JSON object" +
                    (why.empty() ? std::string() : " (" + why + ")"));
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!it.value().is_string()) {
      Debug::LogWarning("translation \"" + it.key() + "\" (" + std::string(lang) + ") is not a text");
      continue;
    }
    out[it.key()] = it.value().get<std::string>();
  }
  return true;
}

bool LoadFile(const std::string& lang, std::map<std::string, std::string, std::less<>>& out) {
  std::string path = Localization::Directory() + "/" + lang + ".json";
  FileText f = ReadWholeFile(path, kMaxTranslationBytes);
  if (!f.ok) {
    // A missing file is left to the caller: EnsureLoaded warns and tries English, GetIn just
    // returns an empty text.
    if (!f.missing) Debug::LogError("translations: " + f.why);
    return false;
  }
  return Parse(lang, f.text, out);
}

void Install(std::string lang, std::map<std::string, std::string, std::less<>> texts) {
  State& s = S();
  s.loadedLanguage = std::move(lang);
  s.texts = std::move(texts);
  // A key already reported for the old table may be missing from the new one too, and is then
  // logged again under the new language.
  s.reportedMissing.clear();
  s.loaded = true;
  ++s.version;
}

// Loads the current language's file once; a language without a file falls
// back to English, and no file at all leaves an empty table (keys show).
void EnsureLoaded() {
  State& s = S();
  if (s.loaded) return;
  std::string lang = Localization::Language();
  std::map<std::string, std::string, std::less<>> texts;
  if (LoadFile(lang, texts)) {
    Install(lang, std::move(texts));
    return;
  }
  Debug::LogWarning("no translations for \"" + lang + "\" in " + Localization::Directory());
  texts.clear();
  if (lang != "en" && LoadFile("en", texts)) {
    Install("en", std::move(texts));
    return;
  }
  // The empty table still counts as loaded, so a failed load is not repeated at each lookup.
  Install(lang, {});
}

}  // namespace

std::string Localization::GetIn(std::string_view lang, std::string_view key) {
  std::string l = Normalize(lang);
  if (l.empty()) return {};
  State& s = S();
  // Without this match the file is read and parsed on each call, which is too costly for per-frame
  // use.
  if (s.loaded && s.loadedLanguage == l) {
    auto it = s.texts.find(key);
    return it == s.texts.end() ? std::string() : it->second;
  }
  std::map<std::string, std::string, std::less<>> texts;
  if (!LoadFile(l, texts)) return {};
  auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}

void Localization::SetDirectory(std::string dir) {
  State& s = S();
  s.directory = std::move(dir);
  s.loaded = false;
}

std::string Localization::Directory() {
  const State& s = S();
  if (!s.directory.empty()) return s.directory;
  std::string assets = EnvOrEmpty("TAZU_ASSET_DIR");
  return assets.empty() ? std::string("assets/i18n") : assets + "/i18n";
}

std::string Localization::Normalize(std::string_view lang) {
  std::string out;
  for (char c : lang) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // tolower is undefined for a negative char, hence the cast to unsigned char first.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // "C.UTF-8" was cut at the dot to "c", so it ends up empty like a plain "C".
  if (out == "c" || out == "posix") out.clear();
  return out;
}

void Localization::SetLanguage(std::string_view lang) {
  State& s = S();
  std::string n = Normalize(lang);
  // The normalized names are compared, so going from "es_AR" to "es" reloads nothing.
  if (n == s.setLanguage) return;
  s.setLanguage = n;
  s.loaded = false;
}

std::string Localization::SystemLanguage() {
  // POSIX order: the first of these that is set and not empty decides.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = EnvOrEmpty(var);
    if (v.empty()) continue;
    // Returns at the first non-empty variable even if it names no known language: LC_ALL=C with
    // LANG=es_AR gives "en".
    return Normalize(v) == "es" ? "es" : "en";
  }
  return "en";
}

std::string Localization::Language() {
  const State& s = S();
  return s.setLanguage.empty() ? SystemLanguage() : s.setLanguage;
}

std::string Localization::Get(std::string_view key) {
  EnsureLoaded();
  State& s = S();
  auto it = s.texts.find(key);
  if (it != s.texts.end()) return it->second;
  if (s.reportedMissing.insert(std::string(key)).second)
    Debug::LogWarning("missing translation \"" + std::string(key) + "\" (" + s.loadedLanguage + ")");
  return std::string(key);
}

// Unlike Get, a key that is not found is neither logged nor remembered as reported.
bool Localization::Has(std::string_view key) {
  EnsureLoaded();
  return S().texts.find(key) != S().texts.end();
}

size_t Localization::Count() {
  EnsureLoaded();
  return S().texts.size();
}

bool Localization::LoadText(std::string_view lang, std::string_view json) {
  std::map<std::string, std::string, std::less<>> texts;
  // Parsing into a local table leaves the current one untouched when the text is rejected.
  if (!Parse(lang, json, texts)) return false;
  Install(Normalize(lang), std::move(texts));
  return true;
}

uint64_t Localization::Version() {
  // Loading first makes a pending SetLanguage show up in the number returned, so a caller that
  // only polls Version still notices the switch.
  EnsureLoaded();
  return S().version;
}

void Localization::Reset() {
  State& s = S();
  // The count carries on across the reset: from 5 it goes to 6, not back to the initial 1, which a
  // label might already have stored as seen.
  uint64_t v = s.version;
  s = State{};
  s.version = v + 1;
}

}  // namespace tz
