/*
 * Holds the values read from the settings file and answers typed lookups on them. Load reads the
 * file and hands its text to LoadText, which replaces the whole value set or leaves it empty. The
 * defaults are never copied into the values: the lookups without a `def` argument fetch the
 * built-in one and pass it to their two-argument form, which uses it when the key is absent or has
 * another type.
 */
#include "platform/services/Settings.h"

#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace tz {

namespace {
nlohmann::json MakeDefaults() {
  // The JSON library turns a list into an object when each element is a pair starting with a
  // string, as here.
  return nlohmann::json{{"androidGameId", "0000000"}, {"iOSGameId", "0000001"}, {"testMode", true},
                        {"language", ""},              {"storePackageId", "com.tazu.game"}};
}
}  // namespace

const nlohmann::json& Settings::Defaults() {
  static const nlohmann::json d = MakeDefaults();
  return d;
}

// Kept by the current engine: a new engine starts from the defaults.
Settings& Settings::Get() { return Engine::CurrentOrStandIn().Get<Settings>(); }

void Settings::Reset() { Get()._values = nlohmann::json::object(); }

bool Settings::LoadText(std::string_view text) {
  // Clearing first means a failed parse leaves no values from an earlier load behind.
  Reset();
  nlohmann::json j;
  std::string why;
  if (!ParseJson(text, j, why) || !j.is_object()) {
    Debug::Log("settings: broken settings file, using defaults" + (why.empty() ? std::string() : " (" + why + ")"));
    return false;
  }
  Get()._values = std::move(j);
  return true;
}

bool Settings::Load(const std::string& dataDir) {
  Reset();
  std::string path = dataDir.empty() ? std::string("settings.json") : dataDir + "/settings.json";
  FileText f = ReadWholeFile(path, kMaxFileBytes);
  if (f.missing) return false;  // no file: the defaults, silently
  if (!f.ok) {
    Debug::LogError("settings: " + f.why + "; using the defaults");
    return false;
  }
  return LoadText(f.text);
}

// The pointer refers into `_values`, so it must not be kept across a Reset or a new load.
const nlohmann::json* Settings::Find(std::string_view key) const {
  auto it = _values.find(std::string(key));
  if (it != _values.end()) return &*it;
  return nullptr;
}

// Looks only at loaded values: a key that exists just as a built-in default gives false.
bool Settings::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string Settings::String(std::string_view key, std::string_view def) const {
  const nlohmann::json* v = Find(key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::string(def);
}

std::string Settings::String(std::string_view key) const {
  auto it = Defaults().find(std::string(key));
  std::string def = (it != Defaults().end() && it->is_string()) ? it->get<std::string>() : std::string();
  return String(key, def);
}

bool Settings::Bool(std::string_view key, bool def) const {
  const nlohmann::json* v = Find(key);
  if (v && v->is_boolean()) return v->get<bool>();
  return def;
}

bool Settings::Bool(std::string_view key) const {
  auto it = Defaults().find(std::string(key));
  return Bool(key, it != Defaults().end() && it->is_boolean() && it->get<bool>());
}

int Settings::Int(std::string_view key, int def) const {
  const nlohmann::json* v = Find(key);
  if (v && v->is_number_integer()) {
    // Read wide and then range-checked, so 3000000000 gives `def` instead of a narrowed number. A
    // value written as 3.0 is not an integer to the library and gives `def` too.
    long long n = v->get<long long>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
  }
  return def;
}

int Settings::Int(std::string_view key) const {
  auto it = Defaults().find(std::string(key));
  // A key without an integer default, such as "startingLives", reads as 0 when it is not set.
  return Int(key, (it != Defaults().end() && it->is_number_integer()) ? it->get<int>() : 0);
}

}  // namespace tz
