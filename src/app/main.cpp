// Tazu: command line, backend choice and the main loop.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/Monkey.h"
#include "app/PrefsCli.h"
#include "app/Recorder.h"
#include "app/SaveCli.h"
#include "app/ScriptRunner.h"
#include "app/SoakChecks.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/DataDirLock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/services/DailyRewards.h"
#include "platform/sdl/SdlAudio.h"
#include "app/InputBindings.h"
#include "platform/sdl/SdlWindow.h"
#include "scenes/Scenes.h"
#include "scenes/SpriteArt.h"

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

// The command line with the flags the script names on its first line after it:
// a recording's seed, scene and ad mode win over the defaults.
bool ApplyScriptFlags(int argc, char** argv, tazu::Options& opt) {
  std::string error;
  std::vector<std::string> flags = tazu::ScriptFlags(opt.script, error);
  if (!error.empty()) {
    opt.error = error;
    return false;
  }
  if (flags.empty()) return true;
  std::vector<char*> args(argv, argv + argc);
  for (std::string& f : flags) args.push_back(f.data());
  opt = tazu::ParseCommandLine(static_cast<int>(args.size()), args.data());
  return opt.error.empty();
}

// A data directory the game can never use (a name too long, a file in the
// way) ends the start with the reason. One that refuses writes for now (a
// read-only folder, a full disk) is not that: the game plays on with the
// values in memory and the store keeps trying.
bool UsableDataDir(const std::string& dir, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    const int e = ec.value();
    if (e == ENAMETOOLONG || e == ENOTDIR || e == EEXIST || e == ELOOP || e == EINVAL) {
      why = ec.message();
      return false;
    }
    return true;
  }
  if (!fs::is_directory(dir, ec)) {
    why = "it is not a directory";
    return false;
  }
  return true;
}

// What a replay must start from besides the flags: the saved profile and settings.
std::string StartingProfileNote(tz::PrefStore& prefs, const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  size_t keys = prefs.List().size();
  bool progress = fs::exists(fs::path(dataDir) / "progress.json", ec);
  bool settings = fs::exists(fs::path(dataDir) / "settings.json", ec);
  std::string note = keys == 0 && !progress ? "Started from a fresh profile"
                                            : "Started from a saved profile (" + std::to_string(keys) + " keys" +
                                                  (progress ? ", level progress" : "") + ")";
  if (settings) note += " with a settings file";
  // "#! first-launch" keeps tools/run-script from answering the privacy question first.
  if (keys == 0 && !progress && !settings) return note + ": replay it on a fresh data directory.\n#! first-launch";
  return note + ": replay it on a copy of that data directory.";
}

// A soak never touches the player's profile: without --data-dir it plays on a
// fresh temporary one, removed at the end.
struct SoakDataDir {
  std::string path;
  bool owned = false;
  ~SoakDataDir() {
    std::error_code ec;
    if (owned) std::filesystem::remove_all(path, ec);
  }
};

// Plays randomly for `seconds` of game time, checking the invariants after
// every tick. Returns the exit code: 0 when nothing broke, 1 on a fault (with
// the inputs that led there in a recording).
int RunSoak(tz::Engine& engine, tz::Mixer& mixer, const tazu::Options& opt, const std::string& dataDir,
            const tazu::Recorder::Header& header) {
  std::string path = opt.record.empty() ? "tazu-soak-" + std::to_string(header.seed) + ".tzs" : opt.record;
  tazu::Recorder recorder(engine, path, header);
  if (!recorder.ok()) {
    std::cerr << "tazu: cannot write the recording " << path << "\n";
    return 2;
  }
  tazu::SoakChecks checks(engine, dataDir);
  tazu::Monkey monkey(engine, header.seed);
  std::vector<std::string> scenes{engine.ActiveSceneName()};
  const long ticks = std::lround(opt.monkey * 60);
  std::string fault;
  long t = 0;
  for (; t < ticks && fault.empty(); ++t) {
    if (t > 0) monkey.Feed(checks.StillSeconds());  // the first tick plays as a replay's does
    recorder.BeforeTick();
    std::string error;
    if (!SafeTick(engine, error)) fault = "crash: " + error;
    recorder.AfterTick();
    mixer.Advance(tz::Time::kFixedDelta);
    if (fault.empty()) fault = checks.Check();
    if (std::find(scenes.begin(), scenes.end(), engine.ActiveSceneName()) == scenes.end())
      scenes.push_back(engine.ActiveSceneName());
  }
  std::string visited;
  for (const std::string& s : scenes) visited += (visited.empty() ? "" : ", ") + s;
  if (!fault.empty()) {
    recorder.Finish("soak fault at frame " + std::to_string(engine.time().frameCount) + ": " + fault, false);
    std::cerr << "tazu: soak fault with seed " << header.seed << " after " << t / 60.0
              << " s of game time: " << fault << "\n"
              << "tazu: scenes visited: " << visited << "\n"
              << "tazu: the inputs that led there: " << path << "\n";
    return 1;
  }
  monkey.ReleaseAll();
  recorder.Finish();
  std::cout << "tazu: soak of " << opt.monkey << " s with seed " << header.seed << ": no fault; scenes visited: "
            << visited << "\n";
  std::error_code ec;
  if (opt.record.empty()) std::filesystem::remove(path, ec);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tazu::Options opt = tazu::ParseCommandLine(argc, argv);
  if (opt.error.empty() && !opt.script.empty()) ApplyScriptFlags(argc, argv, opt);
  if (opt.error.empty() && opt.monkey > 0 && !opt.script.empty()) opt.error = "--monkey plays by itself: no --script";
  if (opt.error.empty() && !opt.record.empty() && !opt.script.empty()) {
    std::error_code ec;
    if (std::filesystem::equivalent(opt.record, opt.script, ec)) opt.error = "--record would overwrite the script";
  }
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
  SoakDataDir soakDir;
  if (opt.monkey > 0 && opt.dataDir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tazu-soak-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      std::cerr << "tazu: cannot make a temporary data directory\n";
      return 1;
    }
    soakDir = {tmpl, true};
    opt.dataDir = tmpl;
  }
  std::string dataDir = opt.dataDir.empty() ? tz::DefaultDataDir() : opt.dataDir;
  if (!opt.prefsCommand.empty()) {
    if (opt.prefsCommand[0] == "save") return tazu::RunSaveCommand(dataDir, opt.prefsCommand);
    return tazu::RunPrefsCommand(dataDir, opt.prefsCommand);
  }

  if (!opt.logFile.empty() && tz::Debug::AddFileSink(opt.logFile) < 0)
    std::cerr << "tazu: cannot open log file " << opt.logFile << "\n";
  if (!opt.headless) tz::Debug::AddStderrSink();

  // Without its data the game would start on an empty screen: say where it looked.
  if (std::error_code ec; !std::filesystem::is_regular_file(tazu::AssetDir() + "/levels/levels.json", ec)) {
    std::cerr << "tazu: cannot find the game's data (levels/levels.json) in \"" << tazu::AssetDir()
              << "\"; install the game with its share/tazu folder, or set TAZU_ASSETS to an assets folder\n";
    return 1;
  }
  std::string why;
  if (!UsableDataDir(dataDir, why)) {
    std::cerr << "tazu: cannot use the data directory " << dataDir.substr(0, 200)
              << (dataDir.size() > 200 ? "..." : "") << ": " << why << "\n";
    return 1;
  }
  // One game per data directory: a second one would overwrite the first's
  // saves at every commit. The system drops the lock when the game ends, however.
  tz::DataDirLock lock;
  switch (lock.Acquire(dataDir, why)) {
    case tz::DataDirLock::Result::Locked: break;
    case tz::DataDirLock::Result::HeldElsewhere:
      std::cerr << "tazu: another game is running: " << why << "; one game at a time can use a data directory\n";
      return 1;
    case tz::DataDirLock::Result::Unavailable:
      tz::Debug::LogWarning("data: " + why + "; playing without the one-game lock");
      break;
  }
  tz::SqlitePrefStore prefs(dataDir);
  // Songs are read and checked now; they are synthesized (on a worker, the
  // ones playing first) only once a sound device is open. Headless, or with
  // no device, they never are: the voices keep the same time without samples.
  tz::Mixer mixer;
  mixer.LoadDirLazily(tazu::AssetDir() + "/music", tz::SoundGroup::Music);
  mixer.LoadDirLazily(tazu::AssetDir() + "/sounds");
  tz::EngineConfig cfg;
  cfg.prefs = &prefs;
  cfg.audio = &mixer;
  cfg.seed = opt.seed.value_or(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  // The recording names the seed the run really had, drawn or given.
  auto engine = std::make_unique<tz::Engine>(cfg);
  tazu::GameSettings settings;
  settings.dataDir = dataDir;
  settings.adsMode = opt.ads;
  settings.headless = opt.headless;
  settings.adCards = opt.adCards || !opt.headless;
  tazu::Configure(*engine, settings);
  if (!opt.date.empty()) tz::DailyRewards::fixedToday() = tz::ParseDate(opt.date);
  // A run that is recorded keeps the day it started on, so that its replay meets the same day.
  if (!tz::DailyRewards::fixedToday() && (!opt.record.empty() || opt.monkey > 0))
    tz::DailyRewards::fixedToday() = tz::DailyRewards::LocalDateOf(std::time(nullptr));
  // Headless runs (scripts, soaks) never start the desktop's browser.
  if (opt.headless) {
    tz::Signal<const std::string&>& opener = engine->Get<tz::ExternalLink>().opener;
    opener.DisconnectAll();
    opener.Connect([](const std::string& url) { tz::Debug::Log("link: " + url); });
  }
  tazu::RegisterScenes(*engine);

  tz::SpriteBank sprites;
  sprites.LoadDir(tazu::AssetDir() + "/sprites");
  engine->Get<tazu::SpriteArt>().bank = &sprites;
  tz::Font font;
  font.Load(tazu::AssetDir() + "/fonts/font.txt");
  tz::SceneRenderer renderer(sprites, font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);

  std::string start = opt.scene.empty() ? tazu::FirstScene() : opt.scene;
  std::string note = StartingProfileNote(prefs, dataDir);
  std::string error;
  if (!SafeLoad(*engine, start, error)) {
    std::cerr << "tazu: " << error << "\n";
    if (opt.headless) return 1;
    if (start == tazu::FirstScene() || !SafeLoad(*engine, tazu::FirstScene(), error)) return 1;
  }

  tazu::Recorder::Header header{cfg.seed,
                                engine->ActiveSceneName(),
                                opt.ads,
                                tz::DailyRewards::fixedToday() ? tz::FormatDate(*tz::DailyRewards::fixedToday()) : "",
                                settings.adCards,
                                opt.monkey > 0,
                                note};
  if (opt.monkey > 0) return RunSoak(*engine, mixer, opt, dataDir, header);
  std::unique_ptr<tazu::Recorder> recorder;
  // Starts recording once the backend is up, so that its own log lines stay out of the end state.
  auto startRecording = [&] {
    if (opt.record.empty()) return true;
    recorder = std::make_unique<tazu::Recorder>(*engine, opt.record, header);
    if (recorder->ok()) return true;
    std::cerr << "tazu: cannot write the recording " << opt.record << "\n";
    return false;
  };
  std::unique_ptr<tazu::SoakChecks> checks;
  if (opt.check) checks = std::make_unique<tazu::SoakChecks>(*engine, dataDir);

  if (opt.headless) {
    if (!startRecording()) return 2;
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
      if (recorder) {
        runner.beforeTick = [&] { recorder->BeforeTick(); };
        runner.onTick = [&] { recorder->AfterTick(); };
      }
      if (checks) runner.afterTick = [&] { return checks->Check(); };
      int rc = 1;
      try {
        rc = runner.Run();
      } catch (const std::exception& e) {
        std::cerr << "tazu: " << e.what() << "\n";
      }
      if (recorder) recorder->Finish();
      return rc;
    }
    for (int i = 0; i < opt.ticks; ++i) {
      if (recorder) recorder->BeforeTick();
      if (!SafeTick(*engine, error)) {
        std::cerr << "tazu: " << error << "\n";
        return 1;
      }
      if (recorder) recorder->AfterTick();
      mixer.Advance(tz::Time::kFixedDelta);
    }
    if (recorder) recorder->Finish();
    return 0;
  }

  tz::SdlWindow window;
  uint64_t keysVersion = engine->Get<tz::KeyRemap>().version;
  window.SetBindings(tazu::DesktopBindings(engine->Get<tz::KeyRemap>()));
  if (!window.Open("Tazu", tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight, opt.scale)) {
    std::cerr << "tazu: no window could be opened; try --headless\n";
    return 1;
  }
  if (opt.fullscreen) window.ToggleFullscreen();
  window.onActiveChanged = [&](bool active) { engine->SetAppActive(active); };
  tz::Haptics::SetDevice([&](float strength, int ms) { window.Rumble(strength, ms); });
  tz::SdlAudio audio(mixer);
  audio.OpenInBackground();
  if (!startRecording()) return 2;
  if (recorder) {
    // The first tick runs before any input, as in the replay's script runner.
    if (!SafeTick(*engine, error)) std::cerr << "tazu: " << error << "\n";
    recorder->AfterTick();
  }
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  double acc = 0;
  while (!engine->QuitRequested() && window.PumpEvents(engine->input())) {
    audio.Poll();
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    acc += std::min(dt, 0.25);
    int steps = 0;
    while (acc >= tz::Time::kFixedDelta && steps < 5) {
      if (recorder) recorder->BeforeTick();
      if (!SafeTick(*engine, error)) {
        std::cerr << "tazu: " << error << "\n";
        SafeLoad(*engine, tazu::FirstScene(), error);
      }
      if (recorder) recorder->AfterTick();
      acc -= tz::Time::kFixedDelta;
      ++steps;
      mixer.Advance(tz::Time::kFixedDelta);
    }
    // A key moved in the settings feeds its button from now on.
    if (const tz::KeyRemap& remap = engine->Get<tz::KeyRemap>(); remap.version != keysVersion) {
      keysVersion = remap.version;
      window.SetBindings(tazu::DesktopBindings(remap));
    }
    // The view widens with the window: 270 high, as wide as its aspect.
    int ow = 0, oh = 0;
    window.OutputSize(ow, oh);
    tz::SetVirtualWidth(*engine, tz::VirtualScreen::WidthFor(ow, oh));
    renderer.Render(*engine, frame);
    window.Present(reinterpret_cast<const uint32_t*>(frame.Bytes()), frame.Width(), frame.Height());
    // Vsync usually paces the loop; where it does not (software renderer, some
    // drivers) sleep out the rest of the frame so an idle game never spins a core.
    auto spent = clock::now() - now;
    auto frameTime = std::chrono::microseconds(16667);
    if (spent < frameTime) std::this_thread::sleep_for(frameTime - spent);
  }
  if (recorder) recorder->Finish();
  tz::Haptics::SetDevice(nullptr);
  return 0;
}
