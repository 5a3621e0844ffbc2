#pragma once
// Saves carried between devices: one versioned JSON file holding the saved
// profile (every key of the preference store) and the level progress list.
//
//   { "format": "tazu-save", "version": 1,
//     "profile": { "Coins": 120, "armadura": "knight", ... },
//     "progress": { ...the progress file as it stands... } | null }
//
// An import is checked whole (format, version, every key's type and range, the
// progress list) before anything changes; a refused file changes nothing.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Prefs.h"

namespace tazu {

inline constexpr int kSaveFormatVersion = 1;
// Files larger than this are refused unread.
inline constexpr size_t kMaxSaveFileBytes = 8u << 20;

// The export document of `prefs` and the progress file in `dataDir` (null
// progress when there is none).
nlohmann::json ExportSaveJson(const tz::PrefStore& prefs, const std::string& dataDir);
// Writes it to `file` (temporary file, then rename; a symbolic link is written
// through to its target, anything but a regular file refused). False with
// `error`, also when a profile value is one an import would refuse.
bool ExportSave(const tz::PrefStore& prefs, const std::string& dataDir, const std::string& file, std::string& error);

// Checks a document; false with `error` naming the first fault.
bool CheckSaveJson(const nlohmann::json& doc, std::string& error);
// Reads and checks `file`; on success `doc` holds it.
bool ReadSaveFile(const std::string& file, nlohmann::json& doc, std::string& error);

// Replaces the profile in `prefs` and the progress file in `dataDir` with
// `file`, once all of it is checked. The current save is first written aside
// as "<dataDir>/save-before-import-<time>.json" (an export file, importable);
// if the new one cannot be written the old one is put back. False with `error`;
// `message` says what was imported and where the old went. `unchanged`, when
// given, says whether the save is still exactly the old one after a failure
// (false only when putting the old one back failed too: `error` says so).
// A file that is missing, not a regular file, too large, nested too deep or
// naming a key twice is refused with the reason.
bool ImportSave(tz::PrefStore& prefs, const std::string& dataDir, const std::string& file, std::string& message,
                std::string& error, bool* unchanged = nullptr);

// The file the settings screen exports to and imports from: `<dataDir>/tazu-save.json`.
std::string DefaultSaveFile(const std::string& dataDir);

}  // namespace tazu
