// Tazu in the browser: the same game, driven by the page's frame callback at a
// fixed 60 Hz tick, with saves on IndexedDB and automation scripts from the
// preloaded scripts folder (?script=NAME, or tazu_run_script from the page) or
// handed over as text (tazu_run_script_text).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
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

constexpr const char* kDataDir = "/data";        // mounted on IndexedDB by the pre-run script
constexpr const char* kScriptDir = "/scripts/";  // preloaded with the page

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

// A phone or tablet (any screen that takes fingers): its touch buttons show from the start.
EM_JS(int, tz_touch_screen, (), {
  return (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) ? 1 : 0;
});

EM_JS(void, tz_report, (const char* text), {
  var t = UTF8ToString(text);
  document.title = t;
  console.log(t);
});

std::string UrlParam(const char* name) {
  char* v = tz_url_param(name);
  if (!v) return {};
  std::string s(v);
  std::free(v);
  return s;
}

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

struct FrameStats {
  int frames = 0;
  int ticks = 0;
  double totalMs = 0, maxMs = 0;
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
  bool gestured = false;
  std::string startScript;  // run once the first frame is shown
  FrameStats stats;
  uint64_t keysVersion = 0;  // the KeyRemap the key table was last built from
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

void OnGesture(void* user) {
  auto& g = *static_cast<WebGame*>(user);
  g.audio->Start();
  if (!g.gestured) {
    g.gestured = true;
    g.screen.RequestFullscreenLandscape();
  }
}

// Leaving the page is leaving the app on a phone: the game stops, falls silent and saves.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  auto& g = *static_cast<WebGame*>(user);
  if (e->hidden == g.hidden) return EM_FALSE;
  g.hidden = e->hidden;
  if (g.hidden) {
    g.input->ReleaseEverything();
    g.audio->SetMuted(true);
    // A level pauses into its pause menu and the save is committed, then written out.
    g.engine->SetAppActive(false);
    g.saves->Flush();
  } else {
    g.engine->SetAppActive(true);
    g.audio->SetMuted(false);
    g.lastMs = 0;
    g.acc = 0;
  }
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
  // A key moved in the settings feeds its button from now on.
  if (const tz::KeyRemap& remap = g.engine->Get<tz::KeyRemap>(); remap.version != g.keysVersion) {
    g.keysVersion = remap.version;
    g.input->SetBindings(tazu::BrowserBindings(remap));
  }
  if (steps > 0 || g.stats.frames == 0) {
    Draw(g);
    g.saves->Watch();
    const double ms = emscripten_get_now() - start;
    ++g.stats.frames;
    g.stats.ticks += steps;
    g.stats.totalMs += ms;
    g.stats.maxMs = std::max(g.stats.maxMs, ms);
  }
  if (!g.startScript.empty() && g.stats.frames > 1) {
    const std::string name = std::exchange(g.startScript, {});
    RunScript(g, name);
  }
  return EM_TRUE;
}

}  // namespace

// Entry points for the page and its tests.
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

// Frames shown, ticks run, average and longest frame (ticks, render, present) in ms.
EMSCRIPTEN_KEEPALIVE const char* tazu_frame_stats(int reset) {
  static char out[160];
  out[0] = 0;
  if (!gGame) return out;
  FrameStats& s = gGame->stats;
  std::snprintf(out, sizeof out, "{\"frames\":%d,\"ticks\":%d,\"avgMs\":%.3f,\"maxMs\":%.3f}", s.frames,
                s.ticks, s.frames ? s.totalMs / s.frames : 0.0, s.maxMs);
  if (reset) s = FrameStats{1, 0, 0, 0};
  return out;
}

}  // extern "C"

int main() {
  EM_ASM(Module.tzMainMs = performance.now());
  tz::Debug::AddStderrSink();
  auto* g = new WebGame;  // lives as long as the page
  gGame = g;
  g->prefs = std::make_unique<tz::SqlitePrefStore>(kDataDir);
  g->mixer.LoadDir(tazu::AssetDir() + "/music");
  g->mixer.LoadDir(tazu::AssetDir() + "/sounds");
  EM_ASM(Module.tzAudioLoadedMs = performance.now());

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

  g->screen.Open(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  g->keysVersion = g->engine->Get<tz::KeyRemap>().version;
  g->input = std::make_unique<tz::WebInput>(g->engine->input(), g->screen,
                                            tazu::BrowserBindings(g->engine->Get<tz::KeyRemap>()));
  g->input->Open(&OnGesture, g);
  if (tz_touch_screen()) g->engine->input().SetTouchScreen();
  g->audio = std::make_unique<tz::WebAudio>(g->mixer);
  g->saves = std::make_unique<tz::WebSaves>(kDataDir, *g->prefs);
  emscripten_set_visibilitychange_callback(g, EM_FALSE, &OnVisibility);
  emscripten_set_beforeunload_callback(g, &OnBeforeUnload);

  const std::string start = UrlParam("scene");
  if (start.empty() || !SafeLoad(*g->engine, start)) SafeLoad(*g->engine, tazu::FirstScene());
  g->saves->Start();
  g->startScript = UrlParam("script");
  emscripten_request_animation_frame_loop(&Frame, g);
  return 0;
}
