// An installed game finds its data from its own path: ../share/tazu beside the
// folder of the executable, when that folder holds the level catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

TEST(InstalledAssetDir, FoundBesideTheExecutableOnlyWithItsCatalogue) {
  const fs::path root = fs::path(testing::TempDir()) / "tazu-installed-assets";
  fs::remove_all(root);
  fs::create_directories(root / "usr/games");
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/tazu/levels");
  fs::create_directories(root / "opt/share/tazu/levels");  // a tree without the catalogue
  std::ofstream(root / "usr/share/tazu/levels/levels.json") << "{}";

  struct Case {
    std::string exe;
    std::string want;  // empty: not installed there
  };
  const Case cases[] = {
      {"usr/games/tazu", "usr/share/tazu"},
      {"usr/bin/tazu", "usr/share/tazu"},
      {"opt/bin/tazu", ""},
      {"tazu", ""},
  };
  for (const Case& c : cases) {
    const std::string got = tazu::InstalledAssetDir((root / c.exe).string());
    EXPECT_EQ(got, c.want.empty() ? "" : (root / c.want).lexically_normal().string()) << c.exe;
  }
  EXPECT_EQ(tazu::InstalledAssetDir(""), "");
  fs::remove_all(root);
}

// Run from its build folder, the game is not installed: it reads the source tree's assets.
TEST(InstalledAssetDir, TheBuildFolderReadsTheSourceTree) {
  unsetenv("TAZU_ASSETS");
  EXPECT_EQ(tazu::AssetDir(), std::string(TAZU_SOURCE_DIR) + "/assets");
}

}  // namespace
