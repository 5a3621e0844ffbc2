#pragma once
// Translated texts. Each language is a flat JSON object in
// `<directory>/<lang>.json` mapping a key to its text. The language follows
// the system locale (LC_ALL, then LC_MESSAGES, then LANG: "es..." gives "es",
// anything else "en") unless a setting names one with SetLanguage.
//
// A key with no text reads as the key itself, so a missing translation shows
// up on screen instead of an empty label; each missing key is logged once.
#include <cstdint>
#include <string>
#include <string_view>

namespace tz {

class Localization {
 public:
  // Folder holding the `<lang>.json` files. Until set, the folder is
  // "$TAZU_ASSET_DIR/i18n" when that variable is set, else "assets/i18n".
  static void SetDirectory(std::string dir);
  static std::string Directory();

  // Names the language ("es", "en", "es_AR.UTF-8"...); empty follows the
  // system locale again. The table is reloaded on the next read.
  static void SetLanguage(std::string_view lang);
  // The language in use: the set one, or the system's.
  static std::string Language();
  // The system locale's language: "es" or "en".
  static std::string SystemLanguage();
  // "es_AR.UTF-8" -> "es", "EN" -> "en", "" or "C" -> "".
  static std::string Normalize(std::string_view lang);

  // The text of `key`, or `key` when there is none (logged once per key).
  static std::string Get(std::string_view key);
  static bool Has(std::string_view key);
  // The text of `key` in `lang` ("es", "en"), whatever language is in use;
  // empty when that language has no file or no such key.
  static std::string GetIn(std::string_view lang, std::string_view key);
  // Number of keys in the loaded table.
  static size_t Count();

  // Replaces the table with a JSON text (tests, tools); false (and a log line)
  // when the text is not a JSON object.
  static bool LoadText(std::string_view lang, std::string_view json);

  // Bumped whenever the table changes (language switch, reload); labels
  // compare it to know when to rewrite themselves.
  static uint64_t Version();

  // Forgets the table, the set language and the folder.
  static void Reset();
};

}  // namespace tz
