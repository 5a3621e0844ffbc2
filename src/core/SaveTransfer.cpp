/*
 * Moves the profile and the level progress between the live save and one JSON document. Export
 * gathers both, checks them against the import's own rules and writes the file; import reads and
 * checks the whole document, writes the current save aside, then replaces profile and progress. If
 * the replacement fails, the same routine is run again with the old document. Files are written
 * through a temporary file and a rename, and errors travel back as text in the caller's string.
 */
#include "core/SaveTransfer.h"

#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/ProfileKeys.h"
#include "core/ProfileRules.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"

namespace tazu {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Written by the export and demanded by CheckSaveJson, so changing it makes existing save files
// unreadable.
constexpr const char* kFormat = "tazu-save";

// The JSON value of one profile key, checked against the profile's rules.
bool CheckValue(const std::string& key, const json& v, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "profile key \"" + key + "\": " + what;
    return false;
  };
  // Fractions, booleans, null, arrays and objects stop here; even 1.0 is refused, since the parser
  // keeps it as a floating-point number.
  if (!v.is_number_integer() && !v.is_string()) return fail("not an integer or a text");
  tz::PrefStore::Value value;
  if (v.is_number_integer()) {
    // Unsigned and signed numbers are compared in their own type, because a huge unsigned value
    // read as int64_t could turn negative and pass. 2147483647 fits, 2147483648 does not.
    bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                       : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
    if (!fits) return fail(v.dump() + " is not a 32-bit integer");
    value = static_cast<int>(v.get<int64_t>());
  } else {
    value = v.get<std::string>();
  }
  if (std::string why = profile_rules::ValueProblem(key, value); !why.empty()) return fail(why);
  return true;
}

// The progress file as the next launch would read it; null when there is none.
// False with `error` when it is there and cannot be read or parsed.
bool ReadProgress(const std::string& dataDir, json& progress, std::string& error) {
  // Null up front, so a missing file and a failed read both leave a defined value.
  progress = nullptr;
  const std::string path = (fs::path(dataDir) / tz::ProgressManager::kFileName).string();
  tz::FileText f = tz::ReadWholeFile(path, tz::ProgressManager::kMaxFileBytes);
  // No file is a normal state, such as before any progress was saved: success with null.
  if (f.missing) return true;
  if (!f.ok) return error = f.why, false;
  std::string why;
  if (!tz::ParseJson(f.text, progress, why)) {
    // A failed parse may have touched the output, so it is set back to null.
    progress = nullptr;
    return error = path + ": " + why, false;
  }
  return true;
}

// Writes `text` to `file` through a temporary file beside its target: a
// symbolic link is written through (its target replaced), anything but a
// regular file is refused.
bool WriteFileAtomically(const std::string& file, const std::string& text, std::string& error) {
  std::error_code ec;
  fs::path target = file;
  // symlink_status looks at the link itself, not at what it points to. Renaming onto the link
  // would replace it with a plain file, so its target is resolved first.
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return error = "cannot follow the link " + file + ": " + ec.message(), false;
  }
  fs::file_status st = fs::status(target, ec);
  // A target that does not exist yet passes; a directory or a device is refused.
  if (fs::exists(st) && !fs::is_regular_file(st))
    return error = "cannot write " + file + ": it is not a regular file", false;
  // In the target's own directory, so the rename stays within one file system.
  const std::string tmp = target.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the test, so that a write error still sitting in the buffer, such as a full
    // disk, is noticed. The enclosing block closes the stream before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + tmp;
      fs::remove(tmp, ec);
      return false;
    }
  }
  // Until this step the old content of the target is untouched.
  fs::rename(tmp, target, ec);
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
    // A stored value is either an int or a text; a third kind in the variant would need its own
    // branch here, since std::get throws on a mismatch.
    if (const int* i = std::get_if<int>(&v)) profile[k] = *i;
    else profile[k] = std::get<std::string>(v);
  }
  json progress;
  std::string why;
  if (!ReadProgress(dataDir, progress, why)) {
    // An unreadable progress file costs only the progress part: the profile is still exported.
    tz::Debug::LogWarning("save export: " + why);
    progress = nullptr;
  }
  return {{"format", kFormat}, {"version", kSaveFormatVersion}, {"profile", profile}, {"progress", progress}};
}

bool ExportSave(const tz::PrefStore& prefs, const std::string& dataDir, const std::string& file, std::string& error) {
  // A profile value that an import would refuse is named rather than
  // written into a file that cannot be read back.
  for (auto& [k, v] : prefs.List()) {
    // The key is tested first, and the value only when the key is good, so the message gives one
    // reason.
    std::string why = profile_rules::KeyProblem(k);
    if (why.empty()) why = profile_rules::ValueProblem(k, v);
    if (!why.empty())
      return error = "the profile key \"" + k.substr(0, profile_rules::kMaxKeyBytes) + "\" cannot be exported (" +
                     why + "); set it with tazu prefs first",
             false;
  }
  json doc = ExportSaveJson(prefs, dataDir);
  std::string why;
  if (!doc["progress"].is_null() && !tz::ProgressManager::IsValidSave(doc["progress"].dump(), why)) {
    // A damaged progress file is not carried to another device.
    tz::Debug::LogWarning("save export: the progress file is not readable (" + why + "); exporting without it");
    doc["progress"] = nullptr;
  }
  return WriteFileAtomically(file, doc.dump(1) + "\n", error);
}

// The order matters: each test relies on the ones before it. Indexing a constant JSON object with
// an absent key is undefined, so `contains` comes before each `[]`.
bool CheckSaveJson(const json& doc, std::string& error) {
  if (!doc.is_object()) return error = "not a save file (not a JSON object)", false;
  if (!doc.contains("format") || doc["format"] != kFormat) return error = "not a save file (no \"format\": \"tazu-save\")", false;
  if (!doc.contains("version") || !doc["version"].is_number_integer()) return error = "no version number", false;
  // Compared unsigned where the number is unsigned: 18446744073709551615 read as int64_t would be
  // -1 and be reported as a bad version instead of a newer one.
  if (doc["version"].is_number_unsigned() ? doc["version"].get<uint64_t>() > kSaveFormatVersion
                                          : doc["version"].get<int64_t>() > kSaveFormatVersion)
    return error = "made by a newer version of the game (save version " + doc["version"].dump() +
                   ", this game reads up to " + std::to_string(kSaveFormatVersion) + ")",
           false;
  if (doc["version"].get<int64_t>() < 1) return error = "bad version " + doc["version"].dump(), false;
  if (!doc.contains("profile") || !doc["profile"].is_object()) return error = "no profile object", false;
  // The count is limited before the loop, so an oversized profile is refused without checking each
  // key.
  if (doc["profile"].size() > profile_rules::kMaxKeys)
    return error = "more than " + std::to_string(profile_rules::kMaxKeys) + " profile keys", false;
  for (auto& [k, v] : doc["profile"].items()) {
    if (std::string why = profile_rules::KeyProblem(k); !why.empty())
      return error = "bad profile key name \"" + k.substr(0, profile_rules::kMaxKeyBytes) + "\": " + why, false;
    if (!CheckValue(k, v, error)) return false;
  }
  if (!doc.contains("progress")) return error = "no progress entry (null when there is none)", false;
  std::string why;
  if (!doc["progress"].is_null() && !tz::ProgressManager::IsValidSave(doc["progress"].dump(), why))
    return error = "progress list: " + why, false;
  return true;
}

bool ReadSaveFile(const std::string& file, json& doc, std::string& error) {
  tz::FileText f = tz::ReadWholeFile(file, kMaxSaveFileBytes);
  if (!f.ok) return error = f.missing ? "cannot read " + file + ": the file is missing" : f.why, false;
  std::string why;
  tz::JsonOptions options;
  // With a key given twice, a plain parse would settle on one value silently.
  options.refuseDuplicateKeys = true;
  if (!tz::ParseJson(f.text, doc, why, options)) {
    // Rewords the parser's reason. The 16 characters dropped are the 14 of the matched prefix and
    // the two after it; substr throws if the text is shorter than that.
    if (why.rfind("not valid JSON", 0) == 0) why = "not JSON (damaged or cut short): " + why.substr(16);
    return error = file + ": " + why, false;
  }
  if (!CheckSaveJson(doc, error)) return error = file + ": " + error, false;
  return true;
}

namespace {

// The profile becomes exactly the document's; the progress file too (removed
// when the document has none). False with `error` when it could not be written.
bool Replace(tz::PrefStore& prefs, const std::string& dataDir, const json& doc, std::string& error) {
  // Emptied first, so keys the document lacks do not survive from the old profile.
  for (auto& [k, v] : prefs.List()) prefs.DeleteKey(k);
  for (auto& [k, v] : doc["profile"].items()) {
    // The cast relies on the range check already made by CheckValue, or on the value having come
    // from an int in the store.
    if (v.is_number_integer()) prefs.SetInt(k, static_cast<int>(v.get<int64_t>()));
    else prefs.SetString(k, v.get<std::string>());
  }
  prefs.Save();
  // Keys still dirty after Save are taken as a failed write.
  if (prefs.DirtyCount() != 0) return error = "cannot write the profile in " + dataDir, false;
  const std::string progress = (fs::path(dataDir) / tz::ProgressManager::kFileName).string();
  if (doc["progress"].is_null()) {
    std::error_code ec;
    // Removing a file that is not there is no error, so a save without progress passes.
    fs::remove(progress, ec);
    if (ec) return error = "cannot remove " + progress + ": " + ec.message(), false;
    return true;
  }
  return WriteFileAtomically(progress, doc["progress"].dump(1), error);
}

}  // namespace

// The order protects the save: check the file, write the old save aside, and only then replace. A
// failure in the first two steps returns before the profile or progress is touched.
bool ImportSave(tz::PrefStore& prefs, const std::string& dataDir, const std::string& file, std::string& message,
                std::string& error, bool* unchanged) {
  // True from the start, because only a failed put-back further down can make it false.
  if (unchanged) *unchanged = true;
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
  // Tries base.json, then base-2.json, base-3.json and so on.
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n) + ".json";
  if (!WriteFileAtomically(aside, old.dump(1) + "\n", error)) {
    error = "cannot keep the current save aside (" + error + "); nothing was changed";
    return false;
  }
  if (!Replace(prefs, dataDir, doc, error)) {
    std::string again;
    // The first attempt may have stopped halfway, with the profile replaced and the progress not,
    // so the whole old document is applied again.
    if (Replace(prefs, dataDir, old, again)) {
      error += "; the old save was put back";
    } else {
      if (unchanged) *unchanged = false;
      error += "; the old save could not be put back either (" + again + "); it is kept whole in " + aside;
    }
    return false;
  }
  message = "imported " + file + " (" + std::to_string(doc["profile"].size()) + " profile keys, " +
            (doc["progress"].is_null() ? std::string("no progress list") : std::string("a progress list")) +
            "); the old save is kept as " + aside;
  return true;
}

std::string DefaultSaveFile(const std::string& dataDir) { return (fs::path(dataDir) / "tazu-save.json").string(); }

}  // namespace tazu
