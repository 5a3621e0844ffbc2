#pragma once
// A game set up as the real one is for the benchmarks: a saving preference
// store in a fresh folder, the mixer with every song (not synthesized, as headless), the run's settings and
// every scene. The mixer is advanced with each tick, as the game does.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "scenes/Scenes.h"

namespace bench {

struct BenchGame {
  std::string dir;
  std::unique_ptr<tz::SqlitePrefStore> prefs;
  tz::Mixer mixer;
  std::unique_ptr<tz::Engine> engine;

  BenchGame() {
    dir = (std::filesystem::temp_directory_path() / ("tazu_bench_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    prefs = std::make_unique<tz::SqlitePrefStore>(dir);
    mixer.LoadDirLazily(tazu::AssetDir() + "/music", tz::SoundGroup::Music);
    mixer.LoadDirLazily(tazu::AssetDir() + "/sounds");
    tz::EngineConfig cfg;
    cfg.prefs = prefs.get();
    cfg.audio = &mixer;
    cfg.seed = 1;
    engine = std::make_unique<tz::Engine>(cfg);
    tazu::GameSettings settings;
    settings.dataDir = dir;
    settings.headless = true;
    tazu::Configure(*engine, settings);
    tazu::RegisterScenes(*engine);
  }
  ~BenchGame() {
    engine.reset();
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Tick() {
    engine->Tick();
    mixer.Advance(tz::Time::kFixedDelta);
  }
  // The invincibility assist, so that no hit ends the run being timed (set
  // before the level loads: the assist applies it on the first tick).
  void Invincible() { engine->prefs().SetInt("settings.invincible", 1); }
};

// Right for 15 s, left for 15 s, hopping (0.42 s of every 0.67 s on the jump
// button): the walk clears Level 1's pits and crosses its walkers and flyers
// between x 8 and 91 without dying.
inline void Drive(tz::Engine& engine, size_t tick) {
  const bool right = (tick / 900) % 2 == 0;
  engine.input().SetButton("Right", right);
  engine.input().SetButton("Left", !right);
  engine.input().SetButton("Jump", tick % 40 < 25);
}

}  // namespace bench
