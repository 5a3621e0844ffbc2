// Golden hashes of the game state after a scripted run and of a few rendered
// frames. Behaviour or pixel changes show here at once. Each frame's golden is
// its hash (tests/golden/frame.NAME.txt) and its reference picture beside it
// (frame.NAME.png); a frame that differs leaves the frame it drew and a picture
// of the difference in build/screenshots/ (golden_NAME.actual.png,
// golden_NAME.diff.png). When a change is meant, refresh both and commit
// tests/golden/:
//   TAZU_UPDATE_GOLDENS=1 ctest --preset debug -R Golden
// (the frames are also left as PNGs in build/screenshots/golden_*.png to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Pause.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/services/Localization.h"
#include "scenes/Scenes.h"
#include "scenes/StateHash.h"

namespace {

constexpr const char* kRefresh = "TAZU_UPDATE_GOLDENS=1 ctest --preset debug -R Golden";

// One file per golden, holding its hash: tests/golden/<name>.txt; a frame's
// reference picture is tests/golden/<name>.png.
std::string GoldenPath(const std::string& name, const char* ext = ".txt") {
  return std::string(TAZU_SOURCE_DIR) + "/tests/golden/" + name + ext;
}
std::string ScreenshotPath(const std::string& name) { return std::string(TAZU_SOURCE_DIR) + "/build/screenshots/" + name; }
bool Updating() { return std::getenv("TAZU_UPDATE_GOLDENS") != nullptr; }

std::string FrameHash(const tz::Bitmap& frame) {
  const size_t bytes = static_cast<size_t>(frame.Width()) * frame.Height() * 4;
  return tazu::HashHex(tazu::HashBytes(frame.Bytes(), bytes));
}

// Compares `hash` with the golden `name`; in update mode writes it instead.
void ExpectGolden(const std::string& name, const std::string& hash) {
  const std::string path = GoldenPath(name);
  if (Updating()) {
    std::ofstream(path, std::ios::trunc) << hash << "\n";
    return;
  }
  std::ifstream in(path);
  std::string golden;
  ASSERT_TRUE(in >> golden) << "no golden " << path << "; refresh with " << kRefresh;
  EXPECT_EQ(hash, golden) << "golden \"" << name << "\" changed; if the change is meant, refresh with " << kRefresh;
}

// The reference dimmed to grey where the frames agree, red where they differ
// (and all red where their sizes differ); the number of differing pixels.
int DifferencePicture(const tz::Bitmap& reference, const tz::Bitmap& actual, tz::Bitmap& out) {
  out = tz::Bitmap(actual.Width(), actual.Height());
  int differ = 0;
  const bool sameSize = reference.Width() == actual.Width() && reference.Height() == actual.Height();
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      const tz::Color a = actual.Get(x, y);
      const tz::Color r = reference.Get(x, y);
      if (sameSize && a.r == r.r && a.g == r.g && a.b == r.b && a.a == r.a) {
        const auto grey = static_cast<uint8_t>((r.r * 3 + r.g * 6 + r.b) / 30);
        out.Set(x, y, {grey, grey, grey});
      } else {
        ++differ;
        out.Set(x, y, {255, 0, 64});
      }
    }
  return differ;
}

// A rendered frame against its golden hash and reference picture. In update
// mode both are written. When the frame differs, the frame drawn and a
// difference picture go to build/screenshots/.
void ExpectFrameGolden(const std::string& name, const tz::Bitmap& frame) {
  const std::string golden = "frame." + name;
  const std::string hash = FrameHash(frame);
  if (Updating()) {
    ExpectGolden(golden, hash);
    ASSERT_TRUE(tz::WritePng(frame, GoldenPath(golden, ".png")));
    return;
  }
  std::optional<tz::Bitmap> reference = tz::ReadPng(GoldenPath(golden, ".png"));
  ASSERT_TRUE(reference) << "no reference picture " << GoldenPath(golden, ".png") << "; refresh with " << kRefresh;
  std::ifstream in(GoldenPath(golden));
  std::string goldenHash;
  ASSERT_TRUE(in >> goldenHash) << "no golden " << GoldenPath(golden) << "; refresh with " << kRefresh;
  // The picture and the hash are refreshed together.
  EXPECT_EQ(FrameHash(*reference), goldenHash) << GoldenPath(golden, ".png") << " is not the frame of "
                                               << GoldenPath(golden) << "; refresh with " << kRefresh;
  const std::string actualPath = ScreenshotPath("golden_" + name + ".actual.png");
  const std::string diffPath = ScreenshotPath("golden_" + name + ".diff.png");
  if (hash == goldenHash) {
    // Pictures of an earlier failure would only mislead.
    std::error_code ec;
    std::filesystem::remove(actualPath, ec);
    std::filesystem::remove(diffPath, ec);
    return;
  }
  tz::Bitmap diff;
  const int differ = DifferencePicture(*reference, frame, diff);
  tz::WritePng(frame, actualPath);
  tz::WritePng(diff, diffPath);
  ADD_FAILURE() << "frame \"" << name << "\" differs from its golden in " << differ << " pixels: see " << actualPath
                << " and " << diffPath << " (red where they differ) beside " << GoldenPath(golden, ".png")
                << "; if the change is meant, refresh with " << kRefresh;
}

// The game as it starts: translations in English whatever the machine's
// language, saves in memory.
void Configure(tz::Engine& engine) {
  tazu::Configure(engine, tazu::GameSettings{});
  tz::Localization::SetLanguage("en");
  tazu::RegisterScenes(engine);
}

class Golden : public ::testing::Test {
 protected:
  void TearDown() override {
  }
};

// A fixed run of Level 1: run, jump the first gap, swing the sword, walk on.
struct Step {
  int frame;
  const char* button;
  bool held;
};
constexpr Step kRun[] = {{10, "Right", true},  {160, "Jump", true},  {181, "Jump", false}, {230, "Fire", true},
                         {232, "Fire", false}, {260, "Fire", true},  {262, "Fire", false}, {300, "Right", false},
                         {330, "Left", true},  {360, "Left", false}, {370, "Right", true}, {420, "Jump", true},
                         {440, "Jump", false}, {600, "Right", false}};
constexpr int kRunFrames = 660;

// Hashes of the state at a few points of the run, joined.
std::string RunLevelOne() {
  tz::MemoryPrefStore store;
  tz::EngineConfig cfg{&store};
  cfg.seed = 1;
  tz::Engine engine(cfg);
  Configure(engine);
  if (!engine.LoadSceneNow("Level 1")) return "no Level 1";
  std::string out;
  size_t next = 0;
  for (int f = 0; f < kRunFrames; ++f) {
    while (next < std::size(kRun) && kRun[next].frame == f) {
      engine.input().SetButton(kRun[next].button, kRun[next].held);
      ++next;
    }
    engine.Tick();
    if (f == 120 || f == 330 || f == kRunFrames - 1) out += tazu::HashHex(tazu::StateHash(engine)).substr(0, 8);
  }
  return out;
}

TEST_F(Golden, StateAfterAScriptedRun) {
  std::string first = RunLevelOne();
  // The same inputs and seed give the same game, run after run in one process.
  EXPECT_EQ(RunLevelOne(), first);
  ExpectGolden("state.level1_run", first);
}

// The renderer's frames of the title, the start of Level 1 and its end panel.
TEST_F(Golden, RenderedFrames) {
  tz::SpriteBank sprites;
  sprites.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  tz::Font font;
  font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt");
  tz::SceneRenderer renderer(sprites, font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  auto shoot = [&](tz::Engine& e, const std::string& name) {
    renderer.Render(e, frame);
    std::filesystem::create_directories(ScreenshotPath(""));
    tz::WritePng(frame, ScreenshotPath("golden_" + name + ".png"));
    ExpectFrameGolden(name, frame);
  };
  auto run = [](tz::Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.Tick();
  };
  tz::MemoryPrefStore store;
  tz::EngineConfig cfg{&store};
  cfg.seed = 1;
  tz::Engine engine(cfg);
  Configure(engine);
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  run(engine, 30);
  shoot(engine, "title");
  ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
  run(engine, 60);
  shoot(engine, "level1_start");
  ASSERT_NE(TheManager::_instance.Get(), nullptr);
  TheManager::_instance->DisableUi();
  run(engine, 150);
  shoot(engine, "level1_end_panel");
}

}  // namespace
