// libFuzzer target for `tazu save import`: any file is refused with a reason
// or imported whole; a refused one changes nothing; an imported profile holds
// only values the game takes, and exports and imports back unchanged.
//   build/fuzz/save_import_fuzz -max_total_time=300 build/fuzz/corpus/save_import fuzz/seeds/save_import
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ProfileRules.h"
#include "core/SaveTransfer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/framework/ProgressManager.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = [] {
    std::string d = fs::temp_directory_path().string() + "/tazu-import-fuzz-" + std::to_string(getpid());
    fs::create_directories(d + "/data");
    return d;
  }();
  const std::string dir = root + "/data", file = root + "/in.json", again = root + "/again.json";
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::string progressBefore = R"({"version":1,"levels":[],"maximumLives":1,"currentLives":1,)"
                                     R"("initialMaximumLives":1,"initialCurrentLives":1})";
  std::ofstream(dir + "/" + tz::ProgressManager::kFileName) << progressBefore;

  tz::LogCapture quiet;
  tz::MemoryPrefStore prefs;
  prefs.SetInt("Coins", 5);
  prefs.SetString("armadura", "knight");
  prefs.Save();
  const auto before = prefs.List();
  std::string message, error;
  bool unchanged = true;
  if (!tazu::ImportSave(prefs, dir, file, message, error, &unchanged)) {
    // Refused: the reason is given and the save is as it was.
    if (error.empty() || !unchanged) __builtin_trap();
    if (prefs.List() != before) __builtin_trap();
    if (ReadAll(dir + "/" + tz::ProgressManager::kFileName) != progressBefore) __builtin_trap();
    return 0;
  }
  for (auto& [k, v] : prefs.List())
    if (!profile_rules::KeyProblem(k).empty() || !profile_rules::ValueProblem(k, v).empty()) __builtin_trap();
  // What was imported goes out and comes back the same.
  const auto imported = prefs.List();
  const std::string progress = ReadAll(dir + "/" + tz::ProgressManager::kFileName);
  if (!tazu::ExportSave(prefs, dir, again, error)) __builtin_trap();
  tz::MemoryPrefStore other;
  if (!tazu::ImportSave(other, dir, again, message, error)) __builtin_trap();
  if (other.List() != imported) __builtin_trap();
  if (ReadAll(dir + "/" + tz::ProgressManager::kFileName) != progress) __builtin_trap();
  return 0;
}
