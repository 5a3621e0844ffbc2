// Headless ticks of the real first level with the character running and
// jumping, and the allocations per tick once the level has settled.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/Scenes.h"

namespace {

void BM_LevelTicks(benchmark::State& state) {
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  engine.LoadSceneNow("Level 1");
  for (int i = 0; i < 60; ++i) engine.Tick();  // the first second
  size_t before = bench::g_allocations.load();
  size_t ticks = 0;
  for (auto _ : state) {
    // Back and forth on the first stretch of ground (it never reaches the gap),
    // jumping all the way, while the monsters patrol.
    engine.input().SetButton("Right", (ticks / 100) % 2 == 0);
    engine.input().SetButton("Left", (ticks / 100) % 2 == 1);
    engine.input().SetButton("Jump", ticks % 45 < 10);
    engine.Tick();
    ++ticks;
  }
  if (tz::GameObject* p = engine.Find("Player")) state.counters["player_x"] = p->position().x;
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(ticks));
}
BENCHMARK(BM_LevelTicks)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_LevelLoad(benchmark::State& state) {
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  for (auto _ : state) engine.LoadSceneNow("Level 1");
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
