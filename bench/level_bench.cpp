// Headless ticks of the real first level as the game runs it (saving store,
// mixer advancing), with the character made immune and walking back and forth
// through the monsters, jumping, so that no death or finish turns the run into
// timing another scene. Also the allocations per tick once it has settled.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_game.h"
#include "platform/framework/Health.h"

namespace {

// Right for 15 s, left for 15 s, jumping every 0.75 s: the walk crosses both
// walkers and the flyer of the first half of the level.
void Drive(tz::Engine& engine, size_t tick) {
  const bool right = (tick / 900) % 2 == 0;
  engine.input().SetButton("Right", right);
  engine.input().SetButton("Left", !right);
  engine.input().SetButton("Jump", tick % 45 < 10);
}

void MakeImmune(tz::Engine& engine) {
  if (tz::GameObject* p = engine.Find("Player"))
    if (auto* h = p->GetComponent<tz::Health>()) h->ImmuneToDamage = true;
}

void BM_LevelTicks(benchmark::State& state) {
  bench::BenchGame game;
  tz::Engine& engine = *game.engine;
  engine.LoadSceneNow("Level 1");
  MakeImmune(engine);
  size_t ticks = 0;
  for (; ticks < 60; ++ticks) {  // the first second
    Drive(engine, ticks);
    game.Tick();
  }
  size_t before = bench::g_allocations.load();
  size_t measured = 0;
  for (auto _ : state) {
    Drive(engine, ticks++);
    game.Tick();
    ++measured;
  }
  if (tz::GameObject* p = engine.Find("Player")) state.counters["player_x"] = p->position().x;
  state.counters["still_in_level"] = engine.ActiveSceneName() == "Level 1" ? 1 : 0;
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(measured));
}
BENCHMARK(BM_LevelTicks)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_LevelLoad(benchmark::State& state) {
  bench::BenchGame game;
  for (auto _ : state) game.engine->LoadSceneNow("Level 1");
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace
