// Character cost per tick in a level-like setup: a 200 x 20 tile level with a
// floor, gaps and walls, and one character running right and jumping
// periodically (respawned at the start when it falls into a gap).
#include <benchmark/benchmark.h>


#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterCrouch.h"
#include "platform/framework/CharacterDash.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/InputManager.h"

namespace {

// Each benchmark pass builds its own, so every pass starts from the same tiles and the same spot.
// The constructor sets the character pointer, which Step then uses without a null check.
struct Level {
  tz::Engine engine;
  tz::Character* character = nullptr;

  Level() {
    auto& t = engine.physics().tiles;
    t.Resize(200, 20);
    for (int x = 0; x < 200; ++x) {
      bool gap = x % 37 >= 34;  // three-tile gaps
      if (!gap)
        for (int y = 0; y < 2; ++y) t.Set(x, y, tz::TileKind::Solid);
      if (x % 23 == 22)  // low walls to jump over
        for (int y = 2; y < 4; ++y) t.Set(x, y, tz::TileKind::Solid);
      // Platforms start at x 10, 39, 68 and so on up to 184, so x + dx reaches 187 at most and
      // stays inside the 200 columns.
      if (x % 29 == 10)
        for (int dx = 0; dx < 4; ++dx) t.Set(x + dx, 6, tz::TileKind::OneWay);
    }
    engine.Build([&] {
      auto* o = engine.CreateObject("Player");
      // Half the 1.4 collider height below y 2.7 is 2.0, the top of the two floor rows, so the
      // character starts on the floor instead of dropping onto it.
      o->SetPosition({2.5f, 2.7f});
      o->AddComponent<tz::Collider2D>()->size = {0.8f, 1.4f};
      o->AddComponent<tz::CharacterController>();
      character = o->AddComponent<tz::Character>();
      o->AddComponent<tz::Animator>();
      o->AddComponent<tz::InputManager>();
      o->AddComponent<tz::CharacterHorizontalMovement>();
      o->AddComponent<tz::CharacterJump>();
      o->AddComponent<tz::CharacterWallClinging>();
      o->AddComponent<tz::CharacterDash>();
      o->AddComponent<tz::CharacterCrouch>();
    });
    // Pressed once and never released by Step, so the character keeps running after a respawn too.
    engine.input().SetButton("Right", true);
  }

  // Buttons are set before the tick so that this same tick sees them. Jump is held for 20 ticks of
  // every 40. The dashes at i = 75, 225, 375 and 525 fall 35, 25, 15 and 5 ticks into that cycle,
  // so they come with the jump button both up and down.
  void Step(int i) {
    if (i % 40 == 0) engine.input().SetButton("Jump", true);
    if (i % 40 == 20) engine.input().SetButton("Jump", false);
    if (i % 150 == 75) engine.input().Tap("Dash");
    engine.Tick();
    tz::Vec3 p = character->gameObject()->position();
    // The x limit is two columns short of the right edge, so a character that gets all the way
    // across starts over before it leaves the tiles.
    if (p.y < -5 || p.x > 198) character->RespawnAt({2.5f, 2.7f}, tz::FacingDirection::Right);
  }
};

void BM_CharacterTicks(benchmark::State& state) {
  constexpr int kTicks = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    Level level;
    state.ResumeTiming();
    for (int i = 0; i < kTicks; ++i) level.Step(i);
    benchmark::DoNotOptimize(level.character->gameObject()->position());
  }
  state.counters["ticks"] = kTicks;
  // A rate turned upside down gives seconds per tick: 5 iterations are 50000 ticks, and if they
  // took 1 s the counter reads 20 microseconds.
  state.counters["per_tick"] =
      benchmark::Counter(static_cast<double>(kTicks) * state.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CharacterTicks)->Unit(benchmark::kMillisecond);

}  // namespace
