// Every loader meets a read that fails (an I/O error: the file is a link to
// /proc/self/mem, whose first read fails with EIO): none throws, and each
// reports the error with the file named and the real reason.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "core/SaveTransfer.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteBank.h"
#include "platform/services/Localization.h"
#include "platform/services/Settings.h"
#include "scenes/LevelCatalog.h"
#include "scenes/ScreenLayout.h"
#include "scenes/tiled/TiledMap.h"

namespace fs = std::filesystem;

namespace {

// Puts loaders with unlike interfaces behind one call: each table row's `run` takes the folder,
// the full path and the log capture, and gives back text. The parameterized test makes a fresh
// folder holding the row's link, starts an engine and then a log capture, runs the row and
// searches the text for the file name and the system's error message. Loaders that hand back an
// error are judged by that error, the rest by the lines they logged.
struct Loader {
  const char* name;
  // Relative to the test's folder and may hold a subfolder, as "ui/broken.json" does. The same
  // text is searched for in the report, so a loader must print at least this much of the path.
  const char* file;  // made a link to /proc/self/mem inside the test's folder
  // Runs the loader on `path` (in `dir`); returns what it reported: its error
  // text, or the log lines it wrote.
  std::function<std::string(const std::string& dir, const std::string& path, const tz::LogCapture& log)> run;
};

std::string Logged(const tz::LogCapture& log) {
  std::string all;
  for (const std::string& l : log.Lines()) all += l + "\n";
  return all;
}

// Rows that pass only `dir` depend on the loader finding the file by itself, so their `file` must
// be a name that loader looks for.
const Loader kLoaders[] = {
    {"LevelCatalog", "levels.json",
     [](const std::string&, const std::string& path, const tz::LogCapture&) {
       tazu::LevelCatalog c = tazu::LevelCatalog::FromFile(path);
       // Only the first problem is returned. An empty list gives an empty string, which fails both
       // text checks.
       return c.Problems().empty() ? std::string() : c.Problems()[0];
     }},
    {"TiledMap", "level.tmj",
     [](const std::string&, const std::string& path, const tz::LogCapture&) {
       return tz::LoadTiledMap(path).error.What();
     }},
    {"Settings", "settings.json",
     [](const std::string& dir, const std::string&, const tz::LogCapture& log) {
       tz::Settings::Load(dir);
       return Logged(log);
     }},
    {"Translations", "en.json",
     [](const std::string& dir, const std::string&, const tz::LogCapture& log) {
       tz::Localization::SetDirectory(dir);
       // The language code picks the file: "en" goes with the row's en.json.
       tz::Localization::SetLanguage("en");
       tz::Localization::Get("title");
       return Logged(log);
     }},
    {"ScreenLayout", "ui/broken.json",
     [](const std::string&, const std::string&, const tz::LogCapture& log) {
       // Gets neither folder nor path, only a name; the folder reaches it through TAZU_ASSETS,
       // which the test sets.
       tazu::BuildLayout(tz::Engine::Current(), "broken", nullptr);
       return Logged(log);
     }},
    {"Progress", "progress.json",
     [](const std::string& dir, const std::string&, const tz::LogCapture& log) {
       // Must be set before the component is created below, which is given no path of its own.
       tz::ProgressManager::DataDir() = dir;
       tz::Engine& e = tz::Engine::Current();
       e.Build([&] {
         auto* pm = e.CreateObject("Progress")->AddComponent<tz::ProgressManager>();
         pm->Levels = tz::ProgressManager::DefaultLevels(3);
       });
       return Logged(log);
     }},
    {"SaveImport", "save.json",
     [](const std::string&, const std::string& path, const tz::LogCapture&) {
       nlohmann::json doc;
       std::string error;
       tazu::ReadSaveFile(path, doc, error);
       return error;
     }},
    {"Script", "run.tzs",
     [](const std::string&, const std::string& path, const tz::LogCapture&) {
       tazu::ScriptRunner runner(tz::Engine::Current(), nullptr);
       runner.Load(path);
       return runner.error();
     }},
    {"Sprites", "art.txt",
     [](const std::string&, const std::string& path, const tz::LogCapture& log) {
       tz::SpriteBank bank;
       bank.LoadFile(path);
       return Logged(log);
     }},
    {"Font", "font.txt",
     [](const std::string&, const std::string& path, const tz::LogCapture& log) {
       tz::Font font;
       font.Load(path);
       return Logged(log);
     }},
    {"Png", "picture.png",
     [](const std::string&, const std::string& path, const tz::LogCapture& log) {
       tz::ReadPng(path);
       return Logged(log);
     }},
    {"Songs", "theme.txt",
     [](const std::string& dir, const std::string&, const tz::LogCapture& log) {
       tz::Mixer mixer;
       mixer.LoadDir(dir);
       return Logged(log);
     }},
};

class LoaderReadErrorTest : public ::testing::TestWithParam<Loader> {};

TEST_P(LoaderReadErrorTest, ReportsTheErrorWithTheFileNamedAndNeverThrows) {
  const Loader& l = GetParam();
  std::string tmpl = (fs::temp_directory_path() / "tazu-loaders-XXXXXX").string();
  // mkdtemp writes the real name over the six X's in place, hence the writable string.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string dir = tmpl;
  const std::string path = dir + "/" + l.file;
  // Needed for names with a subfolder; for plain names the parent already exists and nothing
  // happens.
  fs::create_directories(fs::path(path).parent_path());
  // Opening the link works and reading at offset 0 fails, so the loaders' read path is tested, not
  // their missing-file path.
  fs::create_symlink("/proc/self/mem", path);
  setenv("TAZU_ASSETS", dir.c_str(), 1);
  std::string reported;
  {
    tz::Engine engine;
    // The capture is declared after the engine, so it is destroyed first.
    tz::LogCapture log;
    try {
      reported = l.run(dir, path, log);
    } catch (const std::exception& e) {
      // `reported` stays empty after a throw, so the text checks fail too, but the cleanup still
      // runs.
      ADD_FAILURE() << l.name << " threw: " << e.what();
    }
  }
  unsetenv("TAZU_ASSETS");
  EXPECT_NE(reported.find(l.file), std::string::npos) << l.name << " did not name the file: " << reported;
  EXPECT_NE(reported.find("Input/output error"), std::string::npos) << l.name << " hid the reason: " << reported;
  // The file itself is left alone: an I/O error says nothing of its content.
  EXPECT_TRUE(fs::is_symlink(path)) << l.name << " moved the file";
  std::error_code ec;
  // Removes the link itself, not its target; the error code overload does not throw.
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderReadErrorTest, ::testing::ValuesIn(kLoaders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
