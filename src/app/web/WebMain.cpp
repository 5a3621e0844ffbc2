// Tazu in the browser: the same game, driven by the page's frame callback at a
// fixed 60 Hz tick, with saves on IndexedDB. The first frame is drawn before
// any sound exists: songs are synthesized in slices after each frame and
// start when ready. The game pauses while the page is hidden, has lost the
// focus or stands in portrait (under the page's turn-the-phone overlay).
//
// The test page (TAZU_WEB_TEST_HOOKS, CMake option TAZU_WEB_TEST_PAGE) adds
// what tests drive the page with: automation scripts from the preloaded
// scripts folder (?script=NAME, tazu_run_script) or as text
// (tazu_run_script_text), and read-only probes (scene, UI rects, frame times).
// The players' page has none of them.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifdef TAZU_WEB_TEST_HOOKS
#include "app/ScriptRunner.h"
#endif
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/engine/VirtualScreen.h"
#include "platform/services/Localization.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/web/WebAudio.h"
#include "app/web/WebBindings.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebSaves.h"
#include "platform/web/WebScreen.h"
#include "scenes/Scenes.h"
#include "scenes/SpriteArt.h"

namespace {

constexpr const char* kDataDir = "/data";  // mounted on IndexedDB by the pre-run script
constexpr double kFrameBudgetMs = 10;       // frame work plus synthesis, of the 16.7 ms a frame has
#ifdef TAZU_WEB_TEST_HOOKS
constexpr const char* kScriptDir = "/scripts/";  // preloaded with the test page
#endif

// A page parameter (?name=value), or empty.
EM_JS(char*, tz_url_param, (const char* name), {
  var v = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (v === null) return 0;
  var n = lengthBytesUTF8(v) + 1;
  var p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});

EM_JS(void, tz_open_link, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener');
});


// The words of the page's turn-the-phone overlay, in the game's language (the
// page shows it by itself whenever the window stands in portrait).
EM_JS(void, tz_set_turn_text, (const char* text), {
  var t = document.querySelector('#turn p');
  if (t) t.textContent = UTF8ToString(text);
});

EM_JS(int, tz_page_focused, (), { return document.hasFocus() ? 1 : 0; });

std::string UrlParam(const char* name) {
  char* v = tz_url_param(name);
  if (!v) return {};
  std::string s(v);
  std::free(v);
  return s;
}

#ifdef TAZU_WEB_TEST_HOOKS
EM_JS(void, tz_report, (const char* text), {
  var t = UTF8ToString(text);
  document.title = t;
  console.log(t);
});

// A script is named by its path in the scripts folder: letters, digits, '_',
// '-', '.' and '/', ending in ".tzs", with no ".." and no leading '/' or '.'.
// Nothing from the page becomes a path outside that folder.
bool IsScriptName(const std::string& name) {
  if (name.empty() || name.size() > 96 || name[0] == '.' || name[0] == '/' || !name.ends_with(".tzs") ||
      name.find("..") != std::string::npos)
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
  });
}

#endif

struct FrameStats {
  int frames = 0;
  int ticks = 0;
  double totalMs = 0, maxMs = 0;
  std::vector<float> times;  // each frame's ms since the last reset (test page), for percentiles
};

struct WebGame {
  std::unique_ptr<tz::SqlitePrefStore> prefs;
  tz::Mixer mixer;
  std::unique_ptr<tz::Engine> engine;
  tz::SpriteBank sprites;
  tz::Font font;
  std::unique_ptr<tz::SceneRenderer> renderer;
  std::unique_ptr<tz::Bitmap> frame;
  tz::WebScreen screen;
  std::unique_ptr<tz::WebInput> input;
  std::unique_ptr<tz::WebAudio> audio;
  std::unique_ptr<tz::WebSaves> saves;
  double lastMs = 0;
  double acc = 0;
  bool hidden = false;
  bool blurred = false;
  bool portrait = false;
  bool active = true;       // what the engine was last told
  bool gestured = false;
  bool audioReady = false;  // every song synthesized
  bool leftFullscreen = false;  // the player left it with the button: taps leave it so
  std::string startScript;  // run once the first frame is shown (test page)
  FrameStats stats;
};

WebGame* gGame = nullptr;

bool SafeLoad(tz::Engine& engine, const std::string& name) {
  try {
    if (engine.LoadSceneNow(name)) return true;
    tz::Debug::LogError("unknown scene: " + name);
  } catch (const std::exception& e) {
    tz::Debug::LogError(e.what());
  }
  return false;
}

void SafeTick(tz::Engine& engine) {
  try {
    engine.Tick();
  } catch (const std::exception& e) {
    tz::Debug::LogError(std::string("tazu: ") + e.what());
    SafeLoad(engine, tazu::FirstScene());
  }
}

void Draw(WebGame& g) {
  g.renderer->Render(*g.engine, *g.frame);
  g.screen.Present(g.frame->Bytes(), g.frame->Width(), g.frame->Height());
}

#ifdef TAZU_WEB_TEST_HOOKS
// Runs a script from the scripts folder, or the given text when `text` is set.
int RunScript(WebGame& g, const std::string& name, const char* text = nullptr) {
  if (!text && !IsScriptName(name)) {
    tz_report(("tazu script refused: " + name).c_str());
    return 2;
  }
  tazu::ScriptRunner runner(*g.engine, [&g](const std::string& path) {
    g.renderer->Render(*g.engine, *g.frame);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return tz::WritePng(*g.frame, path);
  });
  int code = 2;
  std::string error;
  if (text ? !runner.LoadText(text, name) : !runner.Load(kScriptDir + name)) {
    error = runner.error();
  } else {
    try {
      code = runner.Run();
      error = runner.error();
    } catch (const std::exception& e) {
      code = 1;
      error = e.what();
    }
  }
  // Buttons the script still holds are let go; the player takes over.
  g.input->ReleaseEverything();
  g.saves->Flush();
  g.lastMs = 0;
  g.acc = 0;
  Draw(g);
  tz_report((code == 0 ? "tazu script passed: " + name : "tazu script failed: " + error).c_str());
  return code;
}
#endif

// The game plays while the page is shown, focused and in landscape; else it
// pauses (a level into its pause menu), falls silent and saves.
void UpdateActive(WebGame& g) {
  const bool active = !g.hidden && !g.blurred && !g.portrait;
  if (active == g.active) return;
  g.active = active;
  if (!active) {
    g.input->ReleaseEverything();
    g.audio->SetMuted(true);
    g.engine->SetAppActive(false);
    g.saves->Flush();
  } else {
    g.engine->SetAppActive(true);
    g.audio->SetMuted(false);
    g.lastMs = 0;
    g.acc = 0;
  }
}

// The screen's shape: the game's width, and the overlay in portrait.
void FollowScreen(WebGame& g) {
  tz::SetVirtualWidth(*g.engine, g.screen.VirtualWidth());
  if (g.screen.Portrait() == g.portrait) return;
  g.portrait = g.screen.Portrait();
  if (g.portrait) tz_set_turn_text(tz::Localization::Get("turn_phone").c_str());
  UpdateActive(g);
}

void OnGesture(void* user, bool touch) {
  auto& g = *static_cast<WebGame*>(user);
  g.audio->Start();
  // The first gesture of any kind asks for fullscreen; on a touch screen every
  // later tap asks again after the browser left it (Android's back gesture),
  // unless the player left it with the game's own button.
  if (!g.gestured || (touch && !g.leftFullscreen)) {
    g.gestured = true;
    if (!g.screen.Fullscreen()) g.screen.RequestFullscreenLandscape();
  }
}

// Leaving the page is leaving the app on a phone: the game stops, falls silent and saves.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  auto& g = *static_cast<WebGame*>(user);
  g.hidden = e->hidden;
  UpdateActive(g);
  return EM_FALSE;
}

// Another window over the browser (a call, a notification shade, another app in
// split screen) takes the focus: the game pauses as on a hidden page.
EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
  auto& g = *static_cast<WebGame*>(user);
  g.blurred = type == EMSCRIPTEN_EVENT_BLUR;
  UpdateActive(g);
  return EM_FALSE;
}

const char* OnBeforeUnload(int, const void*, void* user) {
  static_cast<WebGame*>(user)->saves->Flush();
  return nullptr;
}

EM_BOOL Frame(double nowMs, void* user) {
  auto& g = *static_cast<WebGame*>(user);
  if (g.hidden) return EM_TRUE;
  const double start = emscripten_get_now();
  FollowScreen(g);
  g.input->PollGamepads();
  const double dt = g.lastMs > 0 ? (nowMs - g.lastMs) / 1000.0 : tz::Time::kFixedDelta;
  g.lastMs = nowMs;
  g.acc += std::min(dt, 0.25);
  int steps = 0;
  while (g.acc >= tz::Time::kFixedDelta && steps < 5) {
    SafeTick(*g.engine);
    g.mixer.Advance(tz::Time::kFixedDelta);
    g.acc -= tz::Time::kFixedDelta;
    ++steps;
  }
  if (steps > 0 || g.stats.frames == 0) {
    Draw(g);
    g.saves->Watch();
    const double ms = emscripten_get_now() - start;
    ++g.stats.frames;
    g.stats.ticks += steps;
    g.stats.totalMs += ms;
    g.stats.maxMs = std::max(g.stats.maxMs, ms);
#ifdef TAZU_WEB_TEST_HOOKS
    if (g.stats.times.size() < 100000) g.stats.times.push_back(float(ms));
#endif
  }
  // Sounds are made in what is left of the frame's budget.
  if (!g.audioReady) {
    const double left = kFrameBudgetMs - (emscripten_get_now() - start);
    if (!g.mixer.SynthesizeFor(std::max(left, 1.0) / 1000.0)) {
      g.audioReady = true;
      EM_ASM(Module.tzAudioLoadedMs = performance.now());
    }
  }
#ifdef TAZU_WEB_TEST_HOOKS
  if (!g.startScript.empty() && g.stats.frames > 1) {
    const std::string name = std::exchange(g.startScript, {});
    RunScript(g, name);
  }
#endif
  return EM_TRUE;
}

}  // namespace

#ifdef TAZU_WEB_TEST_HOOKS
// Entry points of the test page.
extern "C" {

// Runs a script of the scripts folder now; 0 passed, 1 failed, 2 not run.
EMSCRIPTEN_KEEPALIVE int tazu_run_script(const char* name) {
  return gGame ? RunScript(*gGame, name ? name : "") : 2;
}

// Runs a script given as text (by the page's own code, e.g. a test); `name` labels its errors.
EMSCRIPTEN_KEEPALIVE int tazu_run_script_text(const char* name, const char* text) {
  return gGame && text ? RunScript(*gGame, name ? name : "script", text) : 2;
}

EMSCRIPTEN_KEEPALIVE const char* tazu_scene() {
  return gGame ? gGame->engine->ActiveSceneName().c_str() : "";
}

// "x y w h" of an active UI element in virtual pixels, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tazu_ui_rect(const char* path) {
  static char out[96];
  out[0] = 0;
  if (!gGame || !path) return out;
  const tz::GameObject* o = gGame->engine->FindPath(path);
  const auto* el = o ? o->GetComponent<tz::UiElement>() : nullptr;
  if (!el) return out;
  const tz::Rect r = el->ScreenRect();
  std::snprintf(out, sizeof out, "%g %g %g %g", double(r.x), double(r.y), double(r.w), double(r.h));
  return out;
}

// "x y" of an object's position in world units, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tazu_position(const char* path) {
  static char out[64];
  out[0] = 0;
  const tz::GameObject* o = gGame && path ? gGame->engine->FindPath(path) : nullptr;
  if (!o) return out;
  const tz::Vec3 p = o->position();
  std::snprintf(out, sizeof out, "%.3f %.3f", double(p.x), double(p.y));
  return out;
}

// The 99th percentile of the frame times since the last reset, in ms.
EMSCRIPTEN_KEEPALIVE double tazu_frame_p99() {
  if (!gGame || gGame->stats.times.empty()) return 0;
  std::vector<float> t = gGame->stats.times;
  const size_t i = std::min(t.size() - 1, size_t(double(t.size()) * 0.99));
  std::nth_element(t.begin(), t.begin() + long(i), t.end());
  return t[i];
}

// Frames shown, ticks run, average and longest frame (ticks, render, present) in ms.
EMSCRIPTEN_KEEPALIVE const char* tazu_frame_stats(int reset) {
  static char out[160];
  out[0] = 0;
  if (!gGame) return out;
  FrameStats& s = gGame->stats;
  std::snprintf(out, sizeof out, "{\"frames\":%d,\"ticks\":%d,\"avgMs\":%.3f,\"maxMs\":%.3f}", s.frames,
                s.ticks, s.frames ? s.totalMs / s.frames : 0.0, s.maxMs);
  if (reset) s = FrameStats{1, 0, 0, 0, {}};
  return out;
}

}  // extern "C"
#endif

int main() {
  EM_ASM(Module.tzMainMs = performance.now());
  tz::Debug::AddStderrSink();
  auto* g = new WebGame;  // lives as long as the page
  gGame = g;
  g->prefs = std::make_unique<tz::SqlitePrefStore>(kDataDir);
  // Read and checked now, synthesized a slice after each frame.
  g->mixer.LoadDirLazily(tazu::AssetDir() + "/music", tz::SoundGroup::Music);
  g->mixer.LoadDirLazily(tazu::AssetDir() + "/sounds");

  tz::EngineConfig cfg;
  cfg.prefs = g->prefs.get();
  cfg.audio = &g->mixer;
  const std::string seed = UrlParam("seed");
  cfg.seed = !seed.empty() && seed.size() < 20 && seed.find_first_not_of("0123456789") == std::string::npos
                 ? std::stoull(seed)
                 : static_cast<uint64_t>(emscripten_get_now() * 1000.0);
  g->engine = std::make_unique<tz::Engine>(cfg);
  g->engine->Get<tz::ExternalLink>().opener.Connect([](const std::string& url) { tz_open_link(url.c_str()); });
  tazu::GameSettings settings;
  settings.dataDir = kDataDir;
  const std::string ads = UrlParam("ads");
  if (ads == "complete" || ads == "skip" || ads == "fail" || ads == "off") settings.adsMode = ads;
  settings.headless = false;
  // The simulated ad network's cards show as in the desktop window; tests that
  // replay desktop routes turn them off (?adcards=off) as headless runs do.
  settings.adCards = UrlParam("adcards") != "off";
  tazu::Configure(*g->engine, settings);
  tazu::RegisterScenes(*g->engine);

  g->sprites.LoadDir(tazu::AssetDir() + "/sprites");
  g->engine->Get<tazu::SpriteArt>().bank = &g->sprites;
  g->font.Load(tazu::AssetDir() + "/fonts/font.txt");
  g->renderer = std::make_unique<tz::SceneRenderer>(g->sprites, g->font);
  g->frame = std::make_unique<tz::Bitmap>(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);

  g->screen.Open(tz::SceneRenderer::kHeight);
  tz::SetVirtualWidth(*g->engine, g->screen.VirtualWidth());
  auto& fullscreen = g->engine->Get<tz::FullscreenControl>();
  fullscreen.active = [g] { return g->screen.Fullscreen(); };
  fullscreen.toggle = [g] {
    g->leftFullscreen = g->screen.Fullscreen();
    if (g->leftFullscreen) g->screen.ExitFullscreen();
    else g->screen.RequestFullscreenLandscape();
  };
  g->input = std::make_unique<tz::WebInput>(g->engine->input(), g->screen, tazu::BrowserBindings());
  g->input->Open(&OnGesture, g);
  g->audio = std::make_unique<tz::WebAudio>(g->mixer);
  g->saves = std::make_unique<tz::WebSaves>(kDataDir, *g->prefs);
  emscripten_set_visibilitychange_callback(g, EM_FALSE, &OnVisibility);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, g, EM_FALSE, &OnFocus);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, g, EM_FALSE, &OnFocus);
  emscripten_set_beforeunload_callback(g, &OnBeforeUnload);

  const std::string start = UrlParam("scene");
  if (start.empty() || !SafeLoad(*g->engine, start)) SafeLoad(*g->engine, tazu::FirstScene());
  g->saves->Start();
#ifdef TAZU_WEB_TEST_HOOKS
  g->startScript = UrlParam("script");
#endif
  emscripten_request_animation_frame_loop(&Frame, g);
  return 0;
}
