#pragma once
// The settings file: `<data dir>/settings.json`, read once at start and never
// written by the game. It holds the ad network identifiers, the ad test-mode
// switch and a few start-up values. These keys have a built-in default:
//   "androidGameId": "0000000", "iOSGameId": "0000001", "testMode": true,
//   "language": "", "storePackageId": "com.tazu.game"
// and "startingLives", when set, replaces the game's starting lives (testers).
// A missing file gives the defaults; a broken file (not JSON, not an object,
// nested deeper than 64 levels, larger than kMaxFileBytes, unreadable) gives
// the defaults and one log line naming the reason; a key of the wrong type
// reads as its default.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tz {

class Settings {
 public:
  static constexpr size_t kMaxFileBytes = 1u << 20;
  // The settings of the current engine's run (defaults until Load is called).
  static Settings& Get();
  // Reads `<dataDir>/settings.json` into Get(). Returns false when the file was
  // missing or broken (Get() then holds the defaults).
  static bool Load(const std::string& dataDir);
  // Parses a JSON text into Get() (tests, the app's overrides).
  static bool LoadText(std::string_view text);
  // Back to the built-in defaults.
  static void Reset();

  // Values; an unknown key or a value of another type gives `def` (or the
  // built-in default of a known key when `def` is not given).
  std::string String(std::string_view key) const;
  std::string String(std::string_view key, std::string_view def) const;
  bool Bool(std::string_view key) const;
  bool Bool(std::string_view key, bool def) const;
  int Int(std::string_view key) const;
  int Int(std::string_view key, int def) const;
  bool Has(std::string_view key) const;

  static const nlohmann::json& Defaults();

 private:
  const nlohmann::json* Find(std::string_view key) const;
  nlohmann::json _values = nlohmann::json::object();
};

}  // namespace tz
