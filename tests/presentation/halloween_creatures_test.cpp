/*
 * Ticks three moving Halloween components frame by frame and checks where they end up. The ghost
 * is sampled on every frame because its limits must hold throughout, while the witch and her shot
 * are checked after whole stretches of time. Objects are made inside engine.Build and first run on
 * the next Tick. With no event registered, the ghost cannot be caught and the witch must manage
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "presentation/BrujaMove.h"
#include "presentation/DulcePick.h"
#include "presentation/EventoHalloween.h"
#include "presentation/HalloweenCreatures.h"

namespace {

class HalloweenCreaturesTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;

  void RunFor(float seconds) {
    // Sixty ticks make one second; the cast drops any part of a frame left over.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick();
  }
};

// Left alone the ghost drifts to and fro but never beyond its leash.
TEST_F(HalloweenCreaturesTest, GhostDriftsWithinItsLeash) {
  GhostHaunt* ghost = nullptr;
  engine.Build([&] {
    tz::GameObject* g = engine.CreateObject("Ghost");
    g->SetPosition({10, 3, 0});
    ghost = g->AddComponent<GhostHaunt>();
    ghost->leash = 2;
    ghost->sprite = g->AddComponent<tz::SpriteRenderer>();
  });
  float lo = 10, hi = 10;
  // Twelve seconds give the drift time to pass both inner marks, 9.5 and 10.5, while the leash of
  // 2 allows x from 8 to 12.
  for (int i = 0; i < 60 * 12; ++i) {
    engine.Tick();
    const float x = ghost->gameObject()->position().x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    EXPECT_LE(std::fabs(ghost->gameObject()->position().y - 3), ghost->bob + 0.001f);
  }
  EXPECT_GE(lo, 8 - 0.001f);
  EXPECT_LE(hi, 12 + 0.001f);
  EXPECT_LT(lo, 9.5f);  // it does move
  EXPECT_GT(hi, 10.5f);
  // No event, so nothing to offer it: it stays see-through.
  EXPECT_FALSE(GhostHaunt::Catchable());
  EXPECT_EQ(ghost->sprite.Get()->sprite, "ghost.fade");
}

TEST_F(HalloweenCreaturesTest, WitchGlidesToHerDestinationAtHerSpeed) {
  WitchFlight* flight = nullptr;
  engine.Build([&] {
    tz::GameObject* w = engine.CreateObject("Witch");
    w->SetPosition({0, 5, 0});
    flight = w->AddComponent<WitchFlight>();
  });
  engine.Tick();
  // Set after the first tick, because a flight left alone takes its own place as destination, as
  // the last test shows.
  flight->destination = {10, 5, 0};
  RunFor(1);
  EXPECT_NEAR(flight->gameObject()->position().x, flight->speed * 1, 0.2f);
  RunFor(2);
  EXPECT_FLOAT_EQ(flight->gameObject()->position().x, 10);
  EXPECT_NEAR(flight->gameObject()->position().y, 5, 0.21f);  // bobbing about her perch
}

TEST_F(HalloweenCreaturesTest, WitchShotFliesStraightAndGoesAwayAfterItsLifetime) {
  WitchShot* shot = nullptr;
  engine.Build([&] {
    shot = engine.CreateObject("WitchShot")->AddComponent<WitchShot>();
    shot->velocity = {0, -3, 0};
    shot->lifetime = 2;
  });
  RunFor(1);
  EXPECT_NEAR(shot->gameObject()->position().y, -3, 0.1f);
  EXPECT_NEAR(shot->gameObject()->position().x, 0, 0.001f);
  // 60 and then 72 ticks make 2.2 s, past the lifetime of 2.
  RunFor(1.2f);
  EXPECT_EQ(engine.Find("WitchShot"), nullptr);
}

// Without points or without a template the witch's steps do nothing.
TEST_F(HalloweenCreaturesTest, WitchWithNoPointsOrShotStaysAndHoldsFire) {
  BrujaMove* move = nullptr;
  engine.Build([&] {
    tz::GameObject* w = engine.CreateObject("Witch");
    w->SetPosition({3, 4, 0});
    w->AddComponent<WitchFlight>();
    move = w->AddComponent<BrujaMove>();
  });
  engine.Tick();
  move->SiguientePosicion();
  move->Disparar();
  engine.Tick();
  // 3 is the x she was placed at, so the step picked no new target.
  EXPECT_FLOAT_EQ(move->gameObject()->GetComponent<WitchFlight>()->destination.x, 3);
  EXPECT_EQ(engine.Find("WitchShot"), nullptr);
}

}  // namespace
