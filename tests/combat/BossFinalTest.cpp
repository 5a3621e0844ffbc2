// The final boss's pattern: two phases, guarded attacks, the rests in which
// it can be hurt, and the shots it throws.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/BossFinalPattern.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Health.h"

namespace {

using tz::Vec3;

class BossFinalTest : public CombatFixture {
 protected:
  tz::Health* health = nullptr;
  BossFinalPattern* pat = nullptr;
  tz::SpriteRenderer* sprite = nullptr;

  void SetUp() override {
    CombatFixture::SetUp();
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("King");
      o->SetPosition({20, 2, 0});
      health = o->AddComponent<tz::Health>();
      health->InitialHealth = health->MaximumHealth = health->CurrentHealth = 100;
      health->Invulnerable = true;
      health->DestroyOnDeath = false;
      sprite = o->AddComponent<tz::SpriteRenderer>();
      pat = o->AddComponent<BossFinalPattern>();
      pat->_minX = 4;
      pat->_maxX = 24;
      pat->_ceilingY = 9;
      pat->_bolt = Plain("Bolt");
      pat->_wave = Plain("Wave");
      pat->_orb = Plain("Orb");
      pat->_health = health;
      pat->_sprite = sprite;
    });
    engine.Tick();
  }
  // Runs until the pattern enters `phase` (at most `limit` seconds).
  bool RunUntil(BossFinalPattern::Phase phase, float limit = 20) {
    for (float t = 0; t < limit; t += 1.0f / 60) {
      if (pat->phase() == phase) return true;
      engine.Tick();
    }
    return pat->phase() == phase;
  }
  size_t Count(const char* name) const { return Named(name).size(); }
  void Wake() {
    health->Invulnerable = false;  // what PlayBossMusic does
    engine.Tick();
  }
};

using Phase = BossFinalPattern::Phase;

TEST_F(BossFinalTest, SleepsUntilItCanBeHurtThenRestsFirst) {
  RunFor(3);
  EXPECT_EQ(pat->phase(), Phase::Asleep);
  EXPECT_EQ(Count("Bolt"), 0u);
  Wake();
  EXPECT_EQ(pat->phase(), Phase::Rest);
  EXPECT_TRUE(log.Contains("jefe despierto"));
  EXPECT_FALSE(health->ImmuneToDamage);
  EXPECT_EQ(sprite->sprite, "boss2.tired");
}

// Phase one: volley, slam, volley... each warned, guarded, and followed by a rest.
TEST_F(BossFinalTest, PhaseOneAlternatesVolleyAndSlamWithRestsBetween) {
  Player({10, 2, 0});
  Wake();
  ASSERT_TRUE(RunUntil(Phase::VolleyWarn));
  EXPECT_TRUE(health->ImmuneToDamage);
  EXPECT_EQ(sprite->sprite, "boss2.cast");
  ASSERT_TRUE(RunUntil(Phase::Rest));
  EXPECT_EQ(Count("Bolt"), 3u);
  for (tz::GameObject* b : Named("Bolt")) EXPECT_LT(b->position().x, 20.0f);  // toward the player, on the left
  EXPECT_TRUE(log.Contains("jefe lanza"));
  EXPECT_FALSE(health->ImmuneToDamage);

  ASSERT_TRUE(RunUntil(Phase::Rise));
  ASSERT_TRUE(RunUntil(Phase::Hover));
  EXPECT_NEAR(pat->gameObject()->position().x, 10, 0.01f);  // over the player
  EXPECT_GT(pat->gameObject()->position().y, 6.0f);
  EXPECT_TRUE(health->ImmuneToDamage);
  ASSERT_TRUE(RunUntil(Phase::Rest));
  EXPECT_NEAR(pat->gameObject()->position().y, 2, 0.01f);  // back on the floor
  EXPECT_EQ(Count("Wave"), 2u);
  EXPECT_TRUE(log.Contains("jefe golpea"));

  ASSERT_TRUE(RunUntil(Phase::VolleyWarn));  // the loop starts again, no rain in phase one
  EXPECT_EQ(Count("Orb"), 0u);
  EXPECT_EQ(pat->attacksDone(), 2);
  EXPECT_FALSE(pat->furious());
}

TEST_F(BossFinalTest, AttacksAreGuardedAndRestsAreNot) {
  Player({10, 2, 0});
  Wake();
  ASSERT_TRUE(RunUntil(Phase::Volley));
  health->Damage(30, nullptr, 0, 0);
  EXPECT_EQ(health->CurrentHealth, 100);
  ASSERT_TRUE(RunUntil(Phase::Rest));
  health->Damage(30, nullptr, 0, 0);
  EXPECT_EQ(health->CurrentHealth, 70);
}

// At half health it roars (guarded) and fights faster, with the rain added.
TEST_F(BossFinalTest, HalfHealthStartsPhaseTwoWithTheRain) {
  Player({10, 2, 0});
  Wake();
  health->Damage(50, nullptr, 0, 0);
  engine.Tick();
  EXPECT_EQ(pat->phase(), Phase::Roar);
  EXPECT_TRUE(pat->furious());
  EXPECT_TRUE(log.Contains("jefe furioso"));
  EXPECT_TRUE(health->ImmuneToDamage);
  EXPECT_EQ(sprite->sprite, "boss2.rage");
  EXPECT_LT(pat->tempo().restTime, pat->_calm.restTime);
  EXPECT_LT(pat->tempo().warnTime, pat->_calm.warnTime);
  EXPECT_GT(pat->tempo().boltSpeed, pat->_calm.boltSpeed);

  ASSERT_TRUE(RunUntil(Phase::VolleyWarn));
  ASSERT_TRUE(RunUntil(Phase::Rest));
  EXPECT_EQ(Count("Bolt"), 5u);
  ASSERT_TRUE(RunUntil(Phase::Rise));
  ASSERT_TRUE(RunUntil(Phase::RainWarn));
  EXPECT_EQ(Count("Wave"), 2u);
  ASSERT_TRUE(RunUntil(Phase::Rain));
  const size_t first = Count("Orb");
  EXPECT_EQ(first, 10u);  // every 2 units over the 20-unit floor
  ASSERT_TRUE(RunUntil(Phase::Rest));
  ASSERT_EQ(Count("Orb"), 20u);
  // The second wave falls between the first one's orbs, from the ceiling.
  std::vector<tz::GameObject*> orbs = Named("Orb");
  EXPECT_NEAR(orbs[first]->position().x - orbs[0]->position().x, 1, 0.01f);
  EXPECT_NEAR(orbs[0]->position().y, 9, 0.01f);
  EXPECT_TRUE(log.Contains("jefe lluvia"));
  ASSERT_TRUE(RunUntil(Phase::VolleyWarn));  // rain, then the loop again
  // It never roars twice.
  EXPECT_EQ(log.Count("jefe furioso"), 1);
}

TEST_F(BossFinalTest, SlamStaysOnTheArenaFloor) {
  Player({-30, 2, 0});
  Wake();
  ASSERT_TRUE(RunUntil(Phase::Hover));
  EXPECT_NEAR(pat->gameObject()->position().x, 4, 0.01f);
}

TEST_F(BossFinalTest, ADefeatedBossStops) {
  Player({10, 2, 0});
  Wake();
  ASSERT_TRUE(RunUntil(Phase::Rest));
  health->Damage(500, nullptr, 0, 0);
  RunFor(6);
  EXPECT_EQ(Count("Bolt"), 0u);
  EXPECT_EQ(pat->attacksDone(), 0);
}

// A shot flies at its velocity and goes away at a wall or when its time is up.
TEST_F(BossFinalTest, ShotsFlyAndFadeAtWallsOrInTime) {
  tz::GameObject* wall = Obj("Wall", {9, 0, 0});
  engine.Build([&] { wall->AddComponent<tz::Collider2D>()->size = {1, 4}; });
  auto shot = [&](Vec3 at, tz::Vec2 v, float life) {
    tz::GameObject* o = nullptr;
    engine.Build([&] {
      o = engine.CreateObject("Shot");
      o->SetPosition(at);
      o->AddComponent<tz::Collider2D>()->isTrigger = true;
      o->AddComponent<tz::Body2D>();
      auto* s = o->AddComponent<BossShot>();
      s->velocity = v;
      s->life = life;
    });
    return tz::Ref<tz::GameObject>(o);
  };
  auto toWall = shot({0, 0, 0}, {6, 0}, 10);
  auto timed = shot({0, 10, 0}, {-6, 0}, 0.5f);
  RunFor(0.3f);
  ASSERT_NE(toWall.Get(), nullptr);
  EXPECT_GT(toWall->position().x, 1.0f);
  RunFor(0.5f);
  EXPECT_EQ(timed.Get(), nullptr);
  EXPECT_NE(toWall.Get(), nullptr);
  RunFor(0.8f);
  EXPECT_EQ(toWall.Get(), nullptr);  // stopped by the wall at x 8.5
}

}  // namespace
