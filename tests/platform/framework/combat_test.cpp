/*
 * Checks how health, damage zones and projectiles act on one another in a running engine. Most
 * tests build a target that starts with 10 health, then either call Damage directly or let an
 * overlapping trigger deliver it during a tick. A hit that counts lowers the health, tells the
 * listeners and can open a window in which further hits are ignored. At 0 the target dies, and
 * what becomes of it depends on whether it is pooled, kept or a player. Projectiles use the same
 * damage component and add flight, an owner to spare and reuse after deactivation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Events.h"
#include "platform/framework/Health.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"

using namespace tz;

namespace {

class CombatTest : public ::testing::Test {
 protected:
  Engine engine;
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
  // An object with a Health (and optionally a character of the given type).
  Health* MakeTarget(const std::string& name, Vec3 pos, int layer = 0, bool character = false,
                     CharacterType type = CharacterType::AI) {
    Health* h = nullptr;
    engine.Build([&] {
      GameObject* o = engine.CreateObject(name);
      o->SetPosition(pos);
      o->SetLayer(layer);
      o->AddComponent<Collider2D>()->size = {1, 1};
      if (character) {
        auto* cc = o->AddComponent<CharacterController>();
        // These scenes have no floor, so with gravity on the target would drop away from its
        // place.
        cc->gravityActive = false;
        o->AddComponent<Character>()->characterType = type;
      }
      h = o->AddComponent<Health>();
    });
    return h;
  }
  // The collider is a trigger, so it reports overlaps without blocking anything. The invincibility
  // given here is the window that the target gets after a hit from this zone.
  DamageOnTouch* MakeHurtZone(Vec3 pos, int damage, float invincibility) {
    DamageOnTouch* d = nullptr;
    engine.Build([&] {
      GameObject* o = engine.CreateObject("zone");
      o->SetPosition(pos);
      auto* c = o->AddComponent<Collider2D>();
      c->isTrigger = true;
      c->size = {2, 2};
      d = o->AddComponent<DamageOnTouch>();
      d->DamageCaused = damage;
      d->InvincibilityDuration = invincibility;
    });
    return d;
  }
};

TEST_F(CombatTest, DamageTakesHealthThenIgnoresHitsDuringTheInvulnerabilityWindow) {
  Health* h = MakeTarget("t", {0, 0});
  int hits = 0;
  std::vector<std::pair<int, int>> bar;
  h->AddOnHit([&] { ++hits; });
  h->AddOnHealthChanged([&](int c, int m) { bar.push_back({c, m}); });
  Ticks(1);
  h->Damage(3, nullptr, 0.2f, 0.5f);
  EXPECT_EQ(h->CurrentHealth, 7);
  EXPECT_TRUE(h->Invulnerable);
  EXPECT_TRUE(h->isFlickering());
  h->Damage(3, nullptr, 0, 0.5f);  // inside the window
  EXPECT_EQ(h->CurrentHealth, 7);
  // The window of 0.5 s is 30 ticks, so 35 ticks outlast both it and the shorter flicker of 0.2 s.
  Ticks(35);
  EXPECT_FALSE(h->Invulnerable);
  EXPECT_FALSE(h->isFlickering());
  h->Damage(3, nullptr, 0, 0);
  EXPECT_EQ(h->CurrentHealth, 4);
  // Three calls but two hits: the one inside the window reaches neither the hit listener nor the
  // health listener. The health goes 10, 7, 4.
  EXPECT_EQ(hits, 2);
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar.back(), std::make_pair(4, 10));
}

TEST_F(CombatTest, ImmuneOrDeadObjectsTakeNoDamage) {
  Health* h = MakeTarget("t", {0, 0});
  Ticks(1);
  h->ImmuneToDamage = true;
  h->Damage(5, nullptr, 0, 0);
  EXPECT_EQ(h->CurrentHealth, 10);
  h->ImmuneToDamage = false;
  // Keeps the object in the scene after its death, so h can still be used below.
  h->DestroyOnDeath = false;
  // 50 points against 10 must stop at 0 and not leave -40.
  h->Damage(50, nullptr, 0, 0);
  EXPECT_EQ(h->CurrentHealth, 0);
  EXPECT_TRUE(h->isDead());
  int hits = 0;
  h->AddOnHit([&] { ++hits; });
  h->Damage(1, nullptr, 0, 0);
  EXPECT_EQ(hits, 0);
}

TEST_F(CombatTest, NonPlayerDeathRaisesListenersThenDestroysOrDeactivatesAfterTheDelay) {
  struct Case {
    const char* name;
    bool pooled, destroyOnDeath;
    bool expectAlive, expectActive;
  } cases[] = {
      {"destroyed", false, true, false, false},
      {"pooled: deactivated", true, true, true, false},
      {"kept", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Health* h = MakeTarget("t", {0, 0});
    if (c.pooled) {
      // With a LifeTime of 0 the pooled object doesn't go away by itself, so its deactivation
      // below is the work of its death.
      engine.Build([&] { h->gameObject()->AddComponent<Poolable>()->LifeTime = 0; });
    }
    h->DestroyOnDeath = c.destroyOnDeath;
    // A Ref becomes empty once its object is destroyed, which is how the check after the delay can
    // tell. A raw pointer would dangle there.
    Ref<GameObject> obj(h->gameObject());
    int deaths = 0;
    h->AddOnDeath([&] { ++deaths; });
    Ticks(1);
    h->Damage(10, nullptr, 0, 0);
    EXPECT_EQ(deaths, 1);
    ASSERT_TRUE(obj.Get());
    EXPECT_TRUE(obj->activeSelf());  // not before the delay
    // 25 ticks are about 0.42 s, which has to be longer than the delay between death and removal.
    Ticks(25);
    EXPECT_EQ(static_cast<bool>(obj), c.expectAlive);
    if (obj) {
      EXPECT_EQ(obj->activeSelf(), c.expectActive);
      // Clears away a target that outlived its case, so the next one starts at the same place in
      // an empty scene.
      engine.Destroy(obj.Get());
    }
    Ticks(1);
  }
}

TEST_F(CombatTest, PlayerDeathCallsTheListenerInsteadOfKillButAiCharactersDieNormally) {
  std::vector<Character*> hooked;
  // A connected listener takes over the death of a player: the usual death listeners stay silent
  // and the condition doesn't become Dead. The AI character is hurt in the same way to show that
  // it gets the normal path.
  engine.Get<FrameworkSignals>().playerDeath.Connect([&](Character* c) { hooked.push_back(c); });
  Health* player = MakeTarget("player", {0, 0}, 0, true, CharacterType::Player);
  Health* ai = MakeTarget("ai", {5, 0}, 0, true, CharacterType::AI);
  int playerDeaths = 0, aiDeaths = 0;
  player->AddOnDeath([&] { ++playerDeaths; });
  ai->AddOnDeath([&] { ++aiDeaths; });
  Ticks(1);
  player->Damage(10, nullptr, 0, 0);
  ai->Damage(10, nullptr, 0, 0);
  ASSERT_EQ(hooked.size(), 1u);
  EXPECT_EQ(hooked[0], player->gameObject()->GetComponent<Character>());
  EXPECT_EQ(playerDeaths, 0);
  EXPECT_NE(player->gameObject()->GetComponent<Character>()->condition(), CharacterCondition::Dead);
  EXPECT_EQ(aiDeaths, 1);
  EXPECT_EQ(ai->gameObject()->GetComponent<Character>()->condition(), CharacterCondition::Dead);
}

TEST_F(CombatTest, PlayerWithoutHookIsKilledAndStaysInTheSceneThenRevives) {
  Health* h = MakeTarget("player", {0, 0}, 0, true, CharacterType::Player);
  DamageOnTouch* dot = nullptr;
  // Puts a damage component on the player itself. Death has to switch it off, so a dead body hurts
  // nobody, and Revive has to switch it on again.
  engine.Build([&] { dot = h->gameObject()->AddComponent<DamageOnTouch>(); });
  int revives = 0;
  h->AddOnRevive([&] { ++revives; });
  Ref<GameObject> obj(h->gameObject());
  Ticks(1);
  h->Damage(10, nullptr, 0, 0);
  auto* ch = h->gameObject()->GetComponent<Character>();
  EXPECT_EQ(ch->condition(), CharacterCondition::Dead);
  EXPECT_EQ(ch->movementState(), MovementState::Idle);
  EXPECT_FALSE(dot->enabled());
  Ticks(30);
  ASSERT_TRUE(obj.Get());
  // Differs from the 10 the player began with, so the check shows that Revive refills from
  // InitialHealth as it is now.
  h->InitialHealth = 6;
  h->Revive();
  EXPECT_EQ(h->CurrentHealth, 6);
  EXPECT_FALSE(h->isDead());
  EXPECT_EQ(ch->condition(), CharacterCondition::Normal);
  EXPECT_TRUE(dot->enabled());
  EXPECT_EQ(revives, 1);
}

TEST_F(CombatTest, SetHealthClampsAndResetRefills) {
  Health* h = MakeTarget("t", {0, 0});
  Ticks(1);
  h->SetHealth(25);
  EXPECT_EQ(h->CurrentHealth, 10);
  h->SetHealth(-3);
  EXPECT_EQ(h->CurrentHealth, 0);
  h->ResetHealthToMaxHealth();
  EXPECT_EQ(h->CurrentHealth, 10);
}

TEST_F(CombatTest, DamageOnTouchHurtsTargetsButNotItsOwnerNorMaskedLayers) {
  struct Case {
    const char* name;
    int targetLayer;
    // Bit n stands for layer n, so 1u << 3 picks layer 3 alone and its complement picks all the
    // others.
    uint32_t mask;
    bool targetIsOwner;
    int expectHealth;
  } cases[] = {
      {"hurts", 3, 0xFFFFFFFFu, false, 6},
      {"owner spared", 3, 0xFFFFFFFFu, true, 10},
      {"layer not in mask", 3, ~(1u << 3), false, 10},
      {"only its layer in mask", 3, 1u << 3, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case keeps the targets and zones of earlier cases from overlapping
    // with the new ones.
    Engine local;
    Health* h = nullptr;
    DamageOnTouch* d = nullptr;
    local.Build([&] {
      GameObject* t = local.CreateObject("target");
      t->SetLayer(c.targetLayer);
      t->AddComponent<Collider2D>();
      h = t->AddComponent<Health>();
      GameObject* z = local.CreateObject("zone");
      auto* col = z->AddComponent<Collider2D>();
      col->isTrigger = true;
      d = z->AddComponent<DamageOnTouch>();
      d->DamageCaused = 4;
      d->TargetLayerMask = c.mask;
      if (c.targetIsOwner) d->SetOwner(t);
    });
    local.Tick();
    local.Tick();
    // 10 - 4 = 6 after two ticks means one hit. The window after the first hit has to cover the
    // second tick, or the health would be 2.
    EXPECT_EQ(h->CurrentHealth, c.expectHealth);
  }
}

TEST_F(CombatTest, StayingInAHurtZoneHurtsAgainOnceInvincibilityWearsOff) {
  Health* h = MakeTarget("t", {0, 0});
  MakeHurtZone({0, 0}, 1, 0.5f);
  int hits = 0;
  h->AddOnHit([&] { ++hits; });
  Ticks(10);
  EXPECT_EQ(hits, 1);
  // The window lasts 30 ticks. The first hit falls within the first 10 ticks and the second by
  // tick 40, while a third could not come before about tick 60. That leaves 10 - 2 = 8.
  Ticks(30);
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(h->CurrentHealth, 8);
}

TEST_F(CombatTest, DamageOnTouchKnocksBackAndHurtsItselfAndTellsListeners) {
  Health* target = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("t");
    o->SetPosition({0.5f, 0});
    o->AddComponent<Collider2D>();
    o->AddComponent<CharacterController>()->gravityActive = false;
    target = o->AddComponent<Health>();
  });
  DamageOnTouch* d = MakeHurtZone({0, 0}, 2, 1.0f);
  d->DamageCausedKnockbackForce = {5, 3};
  // The zone pays for each hit with its own health: 10 - 4 = 6 after one. It needs a Health for
  // this, which is added below.
  d->DamageTakenOnHit = 4;
  Health* self = nullptr;
  engine.Build([&] { self = d->gameObject()->AddComponent<Health>(); });
  std::vector<Health*> seen;
  d->AddOnHitDamageable([&](Health* h) { seen.push_back(h); });
  Ticks(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], target);
  EXPECT_EQ(self->CurrentHealth, 6);
  auto* cc = target->gameObject()->GetComponent<CharacterController>();
  EXPECT_GT(cc->velocity.x, 0);  // pushed away, to the right
}

// --- projectiles ---

Prefab BulletPrefab(bool withDamage = false) {
  // The flag is captured by value, because the function that builds the object can run after
  // BulletPrefab has returned.
  return MakePrefab("bullet", [withDamage](GameObject& o) {
    auto* c = o.AddComponent<Collider2D>();
    c->isTrigger = true;
    c->size = {0.25f, 0.25f};
    o.AddComponent<Projectile>();
    o.AddComponent<Poolable>()->LifeTime = 0;
    if (withDamage) o.AddComponent<DamageOnTouch>()->DamageCaused = 3;
  });
}

TEST_F(CombatTest, ProjectileFliesAlongItsDirectionAndStopsAtAWall) {
  engine.physics().tiles.Resize(20, 10);
  for (int y = 0; y < 10; ++y) engine.physics().tiles.Set(10, y, TileKind::Solid);
  GameObject* b = engine.Instantiate(BulletPrefab(), {2.5f, 5.5f});
  auto* p = b->GetComponent<Projectile>();
  p->SetDirection({1, 0, 0}, {}, true);
  Ticks(15);
  // At 14 units a second, 15 ticks or 0.25 s cover 3.5 units, so the bullet is at x = 6, still
  // short of the wall at 10.
  EXPECT_NEAR(b->position().x, 2.5f + 14 * 0.25f, 1e-3);
  EXPECT_NEAR(b->position().y, 5.5f, 1e-4);
  // Another 30 ticks would carry a free bullet to x = 13. The limit of 11 is the far side of the
  // one-tile wall, so it can't have passed through.
  Ticks(30);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_LT(b->position().x, 11.0f);
  // A pooled projectile starts its next flight at its authored speed.
  p->Acceleration = 10;
  b->SetPosition({2.5f, 5.5f});
  b->SetActive(true);
  Ticks(10);
  // At an acceleration of 10, ten ticks add about 1.7 to the speed. Without a reset on activation,
  // a reused bullet would get faster with each flight.
  EXPECT_GT(p->Speed, 14);
  b->SetActive(false);
  b->SetActive(true);
  EXPECT_FLOAT_EQ(p->Speed, 14);
}

TEST_F(CombatTest, ProjectileDoesNotHurtItsOwnerAndGoesAwayAfterHurtingSomething) {
  Health* owner = MakeTarget("owner", {0, 0});
  Health* enemy = MakeTarget("enemy", {3, 0});
  GameObject* b = engine.Instantiate(BulletPrefab(true), {0, 0});
  auto* p = b->GetComponent<Projectile>();
  // The bullet starts right on top of its owner, so the owner has to be set before the first tick
  // or that tick would hurt it.
  p->SetOwner(owner->gameObject());
  p->SetDirection({1, 0, 0}, {}, true);
  // 20 ticks carry the bullet about 4.7 units, enough to meet the enemy at x = 3. It has to go
  // away at that hit, leaving 10 - 3 = 7.
  Ticks(20);
  EXPECT_EQ(owner->CurrentHealth, 10);
  EXPECT_EQ(enemy->CurrentHealth, 7);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(p->GetOwner(), owner->gameObject());
}

}  // namespace
