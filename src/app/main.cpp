// Tazu: command line, backend choice and the main loop.
#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/PrefsCli.h"
#include "app/ScriptRunner.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/services/DailyRewards.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "scenes/Scenes.h"

namespace {

// Loads a scene, reporting a broken level instead of crashing.
bool SafeLoad(tz::Engine& engine, const std::string& name, std::string& error) {
  try {
    if (!engine.LoadSceneNow(name)) {
      error = "unknown scene: " + name;
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool SafeTick(tz::Engine& engine, std::string& error) {
  try {
    engine.Tick();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  tazu::Options opt = tazu::ParseCommandLine(argc, argv);
  if (!opt.error.empty()) {
    std::cerr << "tazu: " << opt.error << "\n" << tazu::UsageText();
    return 2;
  }
  if (opt.help) {
    std::cout << tazu::UsageText();
    return 0;
  }
  if (opt.version) {
    std::cout << "tazu " << TAZU_VERSION << "\n";
    return 0;
  }
  std::string dataDir = opt.dataDir.empty() ? tz::DefaultDataDir() : opt.dataDir;
  if (!opt.prefsCommand.empty()) return tazu::RunPrefsCommand(dataDir, opt.prefsCommand);

  if (!opt.logFile.empty() && tz::Debug::AddFileSink(opt.logFile) < 0)
    std::cerr << "tazu: cannot open log file " << opt.logFile << "\n";
  if (!opt.headless) tz::Debug::AddStderrSink();

  tz::SqlitePrefStore prefs(dataDir);
  // Songs are synthesized on a worker; the first one the game plays is made
  // at once when asked for, so start-up does not wait for all of them.
  tz::Mixer mixer;
  mixer.LoadDirInBackground(tazu::AssetDir() + "/music");
  mixer.LoadDirInBackground(tazu::AssetDir() + "/sounds");
  tz::EngineConfig cfg;
  cfg.prefs = &prefs;
  cfg.audio = &mixer;
  cfg.seed = opt.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  auto engine = std::make_unique<tz::Engine>(cfg);
  tazu::GameSettings settings;
  settings.dataDir = dataDir;
  settings.adsMode = opt.ads;
  settings.headless = opt.headless;
  settings.adCards = opt.adCards || !opt.headless;
  tazu::Configure(*engine, settings);
  if (!opt.date.empty()) tz::DailyRewards::fixedToday = tz::ParseDate(opt.date);
  tazu::RegisterScenes(*engine);

  tz::SpriteBank sprites;
  sprites.LoadDir(tazu::AssetDir() + "/sprites");
  tz::Font font;
  font.Load(tazu::AssetDir() + "/fonts/font.txt");
  tz::SceneRenderer renderer(sprites, font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);

  std::string start = opt.scene.empty() ? tazu::FirstScene() : opt.scene;
  std::string error;
  if (!SafeLoad(*engine, start, error)) {
    std::cerr << "tazu: " << error << "\n";
    if (opt.headless) return 1;
    if (start == tazu::FirstScene() || !SafeLoad(*engine, tazu::FirstScene(), error)) return 1;
  }

  if (opt.headless) {
    if (!opt.script.empty()) {
      tazu::ScriptRunner runner(*engine, [&](const std::string& path) {
        renderer.Render(*engine, frame);
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        return tz::WritePng(frame, path);
      });
      if (!runner.Load(opt.script)) {
        std::cerr << "tazu: " << runner.error() << "\n";
        return 2;
      }
      try {
        return runner.Run();
      } catch (const std::exception& e) {
        std::cerr << "tazu: " << e.what() << "\n";
        return 1;
      }
    }
    for (int i = 0; i < opt.ticks; ++i) {
      if (!SafeTick(*engine, error)) {
        std::cerr << "tazu: " << error << "\n";
        return 1;
      }
      mixer.Advance(tz::Time::kFixedDelta);
    }
    return 0;
  }

  tz::SdlWindow window;
  if (!window.Open("Tazu", tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight, opt.scale)) {
    std::cerr << "tazu: no window could be opened; try --headless\n";
    return 1;
  }
  if (opt.fullscreen) window.ToggleFullscreen();
  tz::SdlAudio audio(mixer);
  audio.OpenInBackground();
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  double acc = 0;
  while (window.PumpEvents(engine->input())) {
    audio.Poll();
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    acc += std::min(dt, 0.25);
    int steps = 0;
    while (acc >= tz::Time::kFixedDelta && steps < 5) {
      if (!SafeTick(*engine, error)) {
        std::cerr << "tazu: " << error << "\n";
        SafeLoad(*engine, tazu::FirstScene(), error);
      }
      acc -= tz::Time::kFixedDelta;
      ++steps;
      mixer.Advance(tz::Time::kFixedDelta);
    }
    renderer.Render(*engine, frame);
    window.Present(reinterpret_cast<const uint32_t*>(frame.Bytes()), frame.Width(), frame.Height());
    // Vsync usually paces the loop; where it does not (software renderer, some
    // drivers) sleep out the rest of the frame so an idle game never spins a core.
    auto spent = clock::now() - now;
    auto frameTime = std::chrono::microseconds(16667);
    if (spent < frameTime) std::this_thread::sleep_for(frameTime - spent);
  }
  return 0;
}
