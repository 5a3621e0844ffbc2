// One frame of the software renderer on the title, the first level and the
// level's end panel; and presenting frames in a window (SDL's dummy video
// driver, so the window surface path with our own upscale).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench_game.h"
#include "platform/render/Font.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/sdl/SdlWindow.h"

namespace {

struct Art {
  tz::SpriteBank sprites;
  tz::Font font;
  Art() {
    sprites.LoadDir(tazu::AssetDir() + "/sprites");
    font.Load(tazu::AssetDir() + "/fonts/font.txt");
  }
};

// 0: title, 1: first level, 2: the end panel after reaching the finish.
void Prepare(bench::BenchGame& game, int which) {
  tz::Engine& e = *game.engine;
  if (which == 0) {
    e.LoadSceneNow(tazu::FirstScene());
    for (int i = 0; i < 120; ++i) game.Tick();
    return;
  }
  e.LoadSceneNow("Level 1");
  for (int i = 0; i < 60; ++i) game.Tick();
  if (which == 2) {
    if (tz::GameObject* finish = e.Find("Finish"))
      if (tz::GameObject* p = e.Find("Player")) p->SetPosition(finish->position());
    for (int i = 0; i < 600 && !e.Find("EndPanel"); ++i) game.Tick();
    for (int i = 0; i < 120; ++i) game.Tick();
  }
}

void BM_RenderFrame(benchmark::State& state) {
  static Art art;
  bench::BenchGame game;
  Prepare(game, static_cast<int>(state.range(0)));
  tz::SceneRenderer renderer(art.sprites, art.font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  for (auto _ : state) {
    renderer.Render(*game.engine, frame);
    benchmark::DoNotOptimize(frame.Pixels().data());
  }
  state.counters["end_panel"] = game.engine->Find("EndPanel") ? 1 : 0;
}
BENCHMARK(BM_RenderFrame)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A tick and a frame of the first level while the character runs and shoots:
// shots and coins come and go, so what the renderer draws changes every frame.
void BM_PlayAndRender(benchmark::State& state) {
  static Art art;
  bench::BenchGame game;
  Prepare(game, 1);
  tz::SceneRenderer renderer(art.sprites, art.font);
  tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
  tz::Engine& e = *game.engine;
  e.input().SetButton("Right", true);
  int n = 0;
  for (auto _ : state) {
    e.input().SetButton("ThirdShoot", (n++ / 10) % 2 == 0);
    game.Tick();
    renderer.Render(e, frame);
    benchmark::DoNotOptimize(frame.Pixels().data());
  }
}
BENCHMARK(BM_PlayAndRender)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Presents frames that change every time (arg 1) or never (arg 0) at scale 3.
void BM_PresentFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  tz::SdlWindow window;
  if (!window.Open("bench", 480, 270, 3)) {
    state.SkipWithError("no video driver");
    return;
  }
  std::vector<uint32_t> frame(480 * 270, 0xff336699u);
  const bool changing = state.range(0) != 0;
  uint32_t n = 0;
  for (auto _ : state) {
    if (changing) frame[(n++ * 7919) % frame.size()] ^= 0x00ffffffu;
    window.Present(frame.data(), 480, 270);
  }
  state.counters["software"] = window.SoftwarePresenting() ? 1 : 0;
}
BENCHMARK(BM_PresentFrame)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Our integer upscale alone: 480x270 into 1440x810 (scale 3).
void BM_Upscale(benchmark::State& state) {
  std::vector<uint32_t> frame(480 * 270, 0xff336699u), out(1440 * 810);
  const tz::Viewport vp = tz::ComputeViewport(1440, 810, 480, 270);
  for (auto _ : state) {
    tz::UpscaleInto(frame.data(), 480, 270, vp, tz::PixelLayout{}, reinterpret_cast<uint8_t*>(out.data()), 1440, 810,
                    1440 * 4);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Upscale)->Unit(benchmark::kMicrosecond);

}  // namespace
