#include "core/SaveTransfer.h"

#include <cctype>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"
#include "core/GameOptions.h"

namespace tazu {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFormat = "tazu-save";
constexpr size_t kMaxKeyBytes = 64;
constexpr size_t kMaxTextBytes = 4096;
constexpr size_t kMaxKeys = 10000;

// Saved keys whose type is known, with the values a real profile can hold.
struct IntRule {
  std::string_view key;
  int lo, hi;
};
constexpr IntRule kIntRules[] = {
    {kCoins.name, 0, INT_MAX},        {kNivelActual.name, 1, 100000}, {kExpActual.name, 0, INT_MAX},
    {kTimesPlayed.name, 0, INT_MAX},  {kVecesJugadas.name, 0, INT_MAX}, {kTotalStars.name, 0, 100000},
    {kTotalCandy.name, 0, INT_MAX},   {kTotalAds.name, 0, INT_MAX},   {kCompras.name, 0, INT_MAX},
    {kWindwalk.name, 0, 1000},        {kJumpmastery.name, 0, 1000},   {kWallclimb.name, 0, 1000},
    {kDash.name, 0, 1000},            {kFirebolt.name, 0, 1000},      {kJupiter.name, 0, 1000},
    {kHatId.name, 0, 100000},         {kShirtId.name, 0, 100000},     {kSkinId.name, 0, 100000},
    {kHairId.name, 0, 100000},
};
constexpr std::string_view kYesNoKeys[] = {kDataPrivacy.name, kTieneAds.name, kRealizoCompras.name};
constexpr std::string_view kTextKeys[] = {kArmadura.name, kHeadgear.name, kArma.name, kHelmet.name, kArmor.name};

bool IsKeyName(std::string_view k) {
  if (k.empty() || k.size() > kMaxKeyBytes) return false;
  for (char c : k)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') return false;
  return true;
}

bool CheckValue(const std::string& key, const json& v, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "profile key \"" + key + "\": " + what;
    return false;
  };
  const bool isInt = v.is_number_integer();
  if (!isInt && !v.is_string()) return fail("not an integer or a text");
  if (isInt) {
    bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                       : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
    if (!fits) return fail(v.dump() + " is not a 32-bit integer");
  } else if (v.get_ref<const std::string&>().size() > kMaxTextBytes) {
    return fail("text longer than " + std::to_string(kMaxTextBytes) + " bytes");
  }
  auto range = [&](int lo, int hi) {
    if (!isInt) return fail("must be an integer");
    int64_t n = v.get<int64_t>();
    if (n < lo || n > hi) return fail(v.dump() + " is not within " + std::to_string(lo) + ".." + std::to_string(hi));
    return true;
  };
  for (const IntRule& r : kIntRules)
    if (r.key == key) return range(r.lo, r.hi);
  if (const options::IntOption* o = options::Find(key)) return range(o->lo, o->hi);
  for (std::string_view k : kYesNoKeys)
    if (k == key) {
      if (isInt || (v != kSi && v != kNo)) return fail("must be \"si\" or \"no\"");
      return true;
    }
  for (std::string_view k : kTextKeys)
    if (k == key && isInt) return fail("must be a text");
  if (key == options::kLanguageKey || key == options::kTouchMovedKey) {
    if (isInt || !options::IsValidText(key, v.get_ref<const std::string&>())) return fail("not an allowed value");
  }
  return true;
}

std::string ReadWhole(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WriteFileAtomically(const std::string& file, const std::string& text, std::string& error) {
  const std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      error = "cannot write " + tmp;
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, file, ec);
  if (ec) {
    error = "cannot write " + file + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

json ExportSaveJson(const tz::PrefStore& prefs, const std::string& dataDir) {
  json profile = json::object();
  for (auto& [k, v] : prefs.List()) {
    if (const int* i = std::get_if<int>(&v)) profile[k] = *i;
    else profile[k] = std::get<std::string>(v);
  }
  json progress = nullptr;
  bool ok = false;
  std::string text = ReadWhole((fs::path(dataDir) / tz::ProgressManager::kFileName).string(), ok);
  if (ok) {
    json p = json::parse(text, nullptr, false);
    if (!p.is_discarded()) progress = std::move(p);
  }
  return {{"format", kFormat}, {"version", kSaveFormatVersion}, {"profile", profile}, {"progress", progress}};
}

bool ExportSave(const tz::PrefStore& prefs, const std::string& dataDir, const std::string& file, std::string& error) {
  json doc = ExportSaveJson(prefs, dataDir);
  std::string why;
  if (!doc["progress"].is_null() && !tz::ProgressManager::IsValidSave(doc["progress"].dump(), why)) {
    // A damaged progress file is not carried to another device.
    tz::Debug::LogWarning("save export: the progress file is not readable (" + why + "); exporting without it");
    doc["progress"] = nullptr;
  }
  return WriteFileAtomically(file, doc.dump(1) + "\n", error);
}

bool CheckSaveJson(const json& doc, std::string& error) {
  if (!doc.is_object()) return error = "not a save file (not a JSON object)", false;
  if (!doc.contains("format") || doc["format"] != kFormat) return error = "not a save file (no \"format\": \"tazu-save\")", false;
  if (!doc.contains("version") || !doc["version"].is_number_integer()) return error = "no version number", false;
  if (doc["version"].is_number_unsigned() ? doc["version"].get<uint64_t>() > kSaveFormatVersion
                                          : doc["version"].get<int64_t>() > kSaveFormatVersion)
    return error = "made by a newer version of the game (save version " + doc["version"].dump() +
                   ", this game reads up to " + std::to_string(kSaveFormatVersion) + ")",
           false;
  if (doc["version"].get<int64_t>() < 1) return error = "bad version " + doc["version"].dump(), false;
  if (!doc.contains("profile") || !doc["profile"].is_object()) return error = "no profile object", false;
  if (doc["profile"].size() > kMaxKeys) return error = "more than " + std::to_string(kMaxKeys) + " profile keys", false;
  for (auto& [k, v] : doc["profile"].items()) {
    if (!IsKeyName(k)) return error = "bad profile key name \"" + k.substr(0, kMaxKeyBytes) + "\"", false;
    if (!CheckValue(k, v, error)) return false;
  }
  if (!doc.contains("progress")) return error = "no progress entry (null when there is none)", false;
  std::string why;
  if (!doc["progress"].is_null() && !tz::ProgressManager::IsValidSave(doc["progress"].dump(), why))
    return error = "progress list: " + why, false;
  return true;
}

bool ReadSaveFile(const std::string& file, json& doc, std::string& error) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec) return error = "cannot read " + file + ": " + ec.message(), false;
  if (size > kMaxSaveFileBytes) return error = file + " is larger than " + std::to_string(kMaxSaveFileBytes) + " bytes", false;
  bool ok = false;
  std::string text = ReadWhole(file, ok);
  if (!ok) return error = "cannot read " + file, false;
  doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return error = file + ": not JSON (damaged or cut short)", false;
  if (!CheckSaveJson(doc, error)) return error = file + ": " + error, false;
  return true;
}

namespace {

// The profile becomes exactly the document's; the progress file too (removed
// when the document has none). False with `error` when it could not be written.
bool Replace(tz::PrefStore& prefs, const std::string& dataDir, const json& doc, std::string& error) {
  for (auto& [k, v] : prefs.List()) prefs.DeleteKey(k);
  for (auto& [k, v] : doc["profile"].items()) {
    if (v.is_number_integer()) prefs.SetInt(k, static_cast<int>(v.get<int64_t>()));
    else prefs.SetString(k, v.get<std::string>());
  }
  prefs.Save();
  if (prefs.DirtyCount() != 0) return error = "cannot write the profile in " + dataDir, false;
  const std::string progress = (fs::path(dataDir) / tz::ProgressManager::kFileName).string();
  if (doc["progress"].is_null()) {
    std::error_code ec;
    fs::remove(progress, ec);
    if (ec) return error = "cannot remove " + progress + ": " + ec.message(), false;
    return true;
  }
  return WriteFileAtomically(progress, doc["progress"].dump(1), error);
}

}  // namespace

bool ImportSave(tz::PrefStore& prefs, const std::string& dataDir, const std::string& file, std::string& message,
                std::string& error) {
  json doc;
  if (!ReadSaveFile(file, doc, error)) return false;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // The current save is kept aside, whole, before anything changes.
  json old = ExportSaveJson(prefs, dataDir);
  const std::string base =
      (fs::path(dataDir) / ("save-before-import-" + std::to_string(static_cast<long long>(std::time(nullptr)))))
          .string();
  // A name already taken (two imports within a second) gets the next free number.
  std::string aside = base + ".json";
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n) + ".json";
  if (!WriteFileAtomically(aside, old.dump(1) + "\n", error)) {
    error = "cannot keep the current save aside (" + error + "); nothing was changed";
    return false;
  }
  if (!Replace(prefs, dataDir, doc, error)) {
    std::string again;
    Replace(prefs, dataDir, old, again);
    error += "; the old save was put back";
    return false;
  }
  message = "imported " + file + " (" + std::to_string(doc["profile"].size()) + " profile keys, " +
            (doc["progress"].is_null() ? std::string("no progress list") : std::string("a progress list")) +
            "); the old save is kept as " + aside;
  return true;
}

std::string DefaultSaveFile(const std::string& dataDir) { return (fs::path(dataDir) / "tazu-save.json").string(); }

}  // namespace tazu
