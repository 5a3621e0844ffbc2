// A level tick in a fight: the real first level with 200 live projectiles,
// 50 monsters and the character casting the fire spit, and the allocations
// per tick and per fire-bolt shot once it has settled.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "combat/ProjectileWeaponSecond.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Health.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"
#include "scenes/CombatWiring.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Scenes.h"

namespace {

struct Fight {
  tz::Engine engine;
  ProjectileWeaponSecond* weapon = nullptr;

  Fight() {
    tazu::RegisterScenes(engine);
    engine.LoadSceneNow("Level 1");
    engine.Tick();
    engine.Build([&] {
      // 50 monsters that never die, side by side ahead of the start.
      for (int i = 0; i < 50; ++i) {
        tz::GameObject* m = engine.CreateObject("Dummy");
        m->SetLayer(tazu::kLayerEnemies);
        m->SetPosition({12.0f + 0.9f * static_cast<float>(i), 4.5f, 0});
        auto* c = m->AddComponent<tz::Collider2D>();
        c->isTrigger = true;
        c->size = {0.8f, 0.9f};
        auto* h = m->AddComponent<tz::Health>();
        h->InitialHealth = h->MaximumHealth = h->CurrentHealth = 1000000;
      }
      // A weapon whose 200 pooled fire bolts (the game's own, on the player's
      // attack layer) hang in the air: no speed, no lifetime.
      tz::GameObject* w = engine.CreateObject("BenchBolts");
      w->SetPosition({6, 9, 0});
      auto* pool = w->AddComponent<tz::SimpleObjectPooler>();
      pool->PoolSize = 260;
      pool->GameObjectToPool = tz::MakePrefab("Bolt", [bolt = tazu::MakeFireBoltPrefab()](tz::GameObject& o) {
        bolt->build(o);
        o.GetComponent<tz::Projectile>()->Speed = 0;
        o.GetComponent<tz::Projectile>()->LeavesView = false;  // all 200 stay, wherever the camera is
        o.GetComponent<tz::Poolable>()->LifeTime = 0;
      });
      weapon = w->AddComponent<ProjectileWeaponSecond>();
      weapon->ProjectilesPerShot = 1;
      weapon->RandomSpread = false;
    });
    engine.Tick();
    for (int i = 0; i < 200; ++i) weapon->SpawnProjectile({6.0f + 0.1f * static_cast<float>(i), 9, 0}, 0, 1);
    for (int i = 0; i < 180; ++i) Step();  // warm-up: three seconds of casting
  }
  // The fire spit every 2.3 s (a new cast as the last burst ends), keeping
  // that beat from the warm-up on.
  void Step() {
    engine.input().SetButton("Fire", _tick % 138 < 2);
    engine.Tick();
    ++_tick;
  }
  size_t _tick = 0;
};

void BM_FightTick(benchmark::State& state) {
  Fight f;
  size_t before = bench::g_allocations.load();
  size_t ticks = 0;
  for (auto _ : state) {
    f.Step();
    ++ticks;
  }
  state.counters["allocs_per_tick"] =
      benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(ticks));
}
BENCHMARK(BM_FightTick)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FireBoltShot(benchmark::State& state) {
  Fight f;
  // Hands a shot's projectile back so the pool never runs dry.
  auto giveBack = [&f] {
    for (auto& r : static_cast<tz::SimpleObjectPooler*>(f.weapon->objectPooler())->pooledObjects())
      if (tz::GameObject* o = r.Get(); o && o->activeSelf() && o->position().y < 8.99f) o->SetActive(false);
  };
  // Warm-up: one shot per pooled projectile, so each has woken once.
  for (int i = 0; i < 260; ++i) {
    f.weapon->WeaponUse();
    giveBack();
  }
  size_t before = bench::g_allocations.load();
  size_t shots = 0;
  for (auto _ : state) {
    f.weapon->WeaponUse();
    ++shots;
    state.PauseTiming();
    giveBack();
    state.ResumeTiming();
  }
  state.counters["allocs_per_shot"] =
      benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(shots));
}
BENCHMARK(BM_FireBoltShot)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
