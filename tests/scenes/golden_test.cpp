// Golden hashes of the game state after a scripted run and of a few rendered
// frames. Behaviour or pixel changes show here at once. When a change is
// meant, refresh the goldens and commit tests/golden/*.txt:
//   TAZU_UPDATE_GOLDENS=1 ctest --preset debug -R Golden
// (the frames are also left as PNGs in build/screenshots/golden_*.png to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// One file per golden, holding its hash: tests/golden/<name>.txt.
std::string GoldenPath(const std::string& name) { return std::string(TAZU_SOURCE_DIR) + "/tests/golden/" + name + ".txt"; }

// Compares `hash` with the golden `name`; in update mode writes it instead.
void ExpectGolden(const std::string& name, const std::string& hash) {
  const std::string path = GoldenPath(name);
  if (std::getenv("TAZU_UPDATE_GOLDENS")) {
    std::ofstream(path, std::ios::trunc) << hash << "\n";
    return;
  }
  std::ifstream in(path);
  std::string golden;
  ASSERT_TRUE(in >> golden) << "no golden " << path << "; refresh with TAZU_UPDATE_GOLDENS=1 ctest --preset debug -R Golden";
  EXPECT_EQ(hash, golden) << "golden \"" << name << "\" changed; if the change is meant, refresh with "
                          << "TAZU_UPDATE_GOLDENS=1 ctest --preset debug -R Golden";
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
    std::filesystem::create_directories(std::string(TAZU_SOURCE_DIR) + "/build/screenshots");
    tz::WritePng(frame, std::string(TAZU_SOURCE_DIR) + "/build/screenshots/golden_" + name + ".png");
    size_t bytes = static_cast<size_t>(frame.Width()) * frame.Height() * 4;
    ExpectGolden("frame." + name, tazu::HashHex(tazu::HashBytes(frame.Bytes(), bytes)));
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
