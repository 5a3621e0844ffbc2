// Headless ticks of the real first level as the game runs it (saving store,
// mixer advancing), with the character invincible and walking back and forth
// through the monsters, hopping, so that no death or finish turns the run into
// timing another scene (the counter still_in_level says it stayed). Also the
// allocations per tick once it has settled.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bench_game.h"

namespace {

void BM_LevelTicks(benchmark::State& state) {
  bench::BenchGame game;
  tz::Engine& engine = *game.engine;
  game.Invincible();
  engine.LoadSceneNow("Level 1");
  size_t ticks = 0;
  for (; ticks < 60; ++ticks) {  // the first second
    bench::Drive(engine, ticks);
    game.Tick();
  }
  size_t before = bench::g_allocations.load();
  size_t measured = 0;
  for (auto _ : state) {
    bench::Drive(engine, ticks++);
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
