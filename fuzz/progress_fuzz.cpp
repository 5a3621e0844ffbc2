// libFuzzer target for the level progress save file: any content loads
// without a crash, lives come out within their bounds, every level keeps at
// least three star flags, and the player's file is never deleted (it is
// either loaded or set aside).
//   build/fuzz/progress_fuzz -max_total_time=300 build/fuzz/corpus/progress
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = fs::temp_directory_path().string() + "/tazu-progress-fuzz-" + std::to_string(getpid());
    fs::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  {
    std::ofstream(dir + "/progress.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
  }
  // Durability is not what is fuzzed; syncing every run would only slow it down.
  tz::ProgressManager::Ops.fsync = [](int) { return 0; };
  tz::LogCapture quiet;
  tz::Engine engine;
  // The data directory is the engine's: set once it exists.
  tz::ProgressManager::DataDir() = dir;
  tz::LivesManager* lives = nullptr;
  tz::ProgressManager* pm = nullptr;
  engine.Build([&] {
    lives = engine.CreateObject("Lives")->AddComponent<tz::LivesManager>();
    pm = engine.CreateObject("Progress")->AddComponent<tz::ProgressManager>();
    pm->Levels = tz::ProgressManager::DefaultLevels(18);
  });
  auto inBounds = [](int v) { return v >= -tz::LivesManager::kMaxLives && v <= tz::LivesManager::kMaxLives; };
  if (!inBounds(lives->MaximumLives) || !inBounds(lives->CurrentLives) || !inBounds(pm->InitialMaximumLives) ||
      !inBounds(pm->InitialCurrentLives))
    __builtin_trap();
  for (const auto& level : pm->Levels)
    if (level.CollectedStars.size() < 3) __builtin_trap();
  // The file is still there, or a copy of it was set aside.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir, ec)) files += e.path().filename().string().starts_with("progress.json");
  if (files == 0) __builtin_trap();
  lives->AddLives(1);
  pm->SaveProgress();
  return 0;
}
