/*
 * Checks weapons, from the bare trigger state machine up to a player that fires projectiles or
 * strikes in melee. Time advances through Engine::Tick at 1/60 s a tick, so a duration in seconds
 * becomes a tick number. The first tests drive a Weapon directly; later ones build a player
 * through MakeRig and press simulated buttons, or call WeaponUse to skip both trigger and handler.
 * A rig needs one tick after building before its current weapon, pooler or damage area is read, so
 * setup belongs before that tick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/MeleeWeapon.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"
#include "platform/framework/ProjectileWeapon.h"

using namespace tz;
using S = Weapon::WeaponState;
using M = Weapon::TriggerModes;

namespace {

class WeaponTest : public ::testing::Test {
 protected:
  Engine engine;
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
};

TEST_F(WeaponTest, StateMachineFiresAtTheRightTicks) {
  struct Case {
    const char* name;
    M mode;
    float delayBefore;
    int releaseAfter;  // ticks the trigger is held
    // Tick numbers, counted from 1 after the press, at which useCount is expected to rise.
    std::vector<int> useTicks;
  } cases[] = {
      {"semi-auto: one use per press", M::SemiAuto, 0, 60, {1}},
      {"auto: every 0.25 s while held", M::Auto, 0, 60, {1, 16, 31, 46}},
      {"auto with a delay before use", M::Auto, 0.1f, 60, {7, 22, 37, 52}},
      {"auto released early", M::Auto, 0, 20, {1, 16}},
      {"semi-auto with a long delay", M::SemiAuto, 0.5f, 60, {31}},
  };
  // With no delay the first use falls on tick 1, and the 0.25 s interval adds 15 ticks each time:
  // 1, 16, 31, 46. A 0.1 s delay puts 6 ticks in front, giving 7, 22, 37, 52. A release after tick
  // 20 keeps the uses at 1 and 16 and cancels the one due at 31.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    Weapon* w = nullptr;
    local.Build([&] {
      w = local.CreateObject("w")->AddComponent<Weapon>();
      w->TriggerMode = c.mode;
      w->DelayBeforeUse = c.delayBefore;
    });
    w->WeaponInputStart();
    EXPECT_EQ(w->state(), S::WeaponStart);
    std::vector<int> uses;
    for (int t = 1; t <= 60; ++t) {
      int before = w->useCount();
      local.Tick();
      if (w->useCount() != before) uses.push_back(t);
      // The release comes after the tick it names, so that tick still ran with the trigger held.
      if (t == c.releaseAfter) w->WeaponInputStop();
    }
    EXPECT_EQ(uses, c.useTicks);
    for (int t = 0; t < 30; ++t) local.Tick();
    EXPECT_EQ(w->state(), S::WeaponIdle);
  }
}

TEST_F(WeaponTest, TurnOffGoesThroughStopToIdleAndResetIsImmediate) {
  Weapon* w = nullptr;
  engine.Build([&] { w = engine.CreateObject("w")->AddComponent<Weapon>(); });
  w->TriggerMode = M::Auto;
  w->WeaponInputStart();
  Ticks(1);
  EXPECT_EQ(w->state(), S::WeaponDelayBetweenUses);
  // TurnWeaponOff acts at once but only reaches WeaponStop; the step to idle takes a tick.
  // ResetWeapon below goes straight to idle, so no tick stands before its check.
  w->TurnWeaponOff();
  EXPECT_EQ(w->state(), S::WeaponStop);
  Ticks(1);
  EXPECT_EQ(w->state(), S::WeaponIdle);
  w->WeaponInputStart();
  Ticks(1);
  w->ResetWeapon();
  EXPECT_EQ(w->state(), S::WeaponIdle);
  w->ReloadTime = 0.1f;
  w->InitiateReloadWeapon();
  EXPECT_EQ(w->state(), S::WeaponReloadStart);
  Ticks(10);
  EXPECT_EQ(w->state(), S::WeaponIdle);
}

// A player with a handler ability and a weapon child.
struct Rig {
  Character* character = nullptr;
  CharacterHandleWeapon* handler = nullptr;
  Weapon* weapon = nullptr;
};

// Builds the player and its weapon child in one Build call. Handler picks the primary or secondary
// ability and W the weapon class. Rig keeps only a base Weapon pointer, so a test that needs the
// derived class must cast back to the same W it asked for.
template <class Handler, class W = Weapon>
Rig MakeRig(Engine& e, M mode, bool continuous = false) {
  Rig r;
  e.Build([&] {
    GameObject* o = e.CreateObject("player");
    o->AddComponent<Collider2D>();
    // Without gravity the player stays at the origin while ticks run, so world positions can be
    // worked out from the offsets alone.
    o->AddComponent<CharacterController>()->gravityActive = false;
    r.character = o->AddComponent<Character>();
    r.handler = o->AddComponent<Handler>();
    r.handler->ContinuousPress = continuous;
    GameObject* wo = e.CreateObject("weapon", o);
    wo->SetLocalPosition({0.5f, 0, 0});
    r.weapon = wo->AddComponent<W>();
    r.weapon->TriggerMode = mode;
    r.weapon->WeaponID = "gun";
    r.handler->InitialWeapon = r.weapon;
  });
  return r;
}

TEST_F(WeaponTest, HandlerShootsFromItsButton) {
  struct Case {
    const char* name;
    bool secondary;
    M mode;
    const char* button;
    int expectUses;
  } cases[] = {
      {"semi-auto held: one shot", false, M::SemiAuto, "Shoot", 1},
      {"auto held: repeats", false, M::Auto, "Shoot", 3},
      {"secondary ignores Shoot", true, M::Auto, "Shoot", 0},
      {"secondary reads SecondaryShoot", true, M::Auto, "SecondaryShoot", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    Rig r = c.secondary ? MakeRig<CharacterHandleSecondaryWeapon>(local, c.mode)
                        : MakeRig<CharacterHandleWeapon>(local, c.mode);
    local.Tick();
    EXPECT_EQ(r.handler->currentWeapon(), r.weapon);
    EXPECT_EQ(r.handler->HandleWeaponIDValue(), c.secondary ? 2 : 1);
    local.input().SetButton(c.button, true);
    // Auto uses fall on ticks 1, 16 and 31, hence three; a hold of 30 ticks would miss the last.
    for (int t = 0; t < 31; ++t) local.Tick();  // 0.5 s held
    EXPECT_EQ(r.weapon->useCount(), c.expectUses);
    local.input().SetButton(c.button, false);
    for (int t = 0; t < 20; ++t) local.Tick();
    EXPECT_EQ(r.weapon->state(), S::WeaponIdle);
  }
}

TEST_F(WeaponTest, SemiAutoFiresOncePerPressAndNotWhenDeadOrAfterReset) {
  Rig r = MakeRig<CharacterHandleWeapon>(engine, M::SemiAuto);
  Ticks(1);
  for (int press = 0; press < 3; ++press) {
    // Presses come 3 ticks apart, well inside the 15-tick interval of auto fire, and each must
    // still give a use.
    engine.input().Tap("Shoot");
    Ticks(3);
  }
  EXPECT_EQ(r.weapon->useCount(), 3);
  r.character->ChangeCondition(CharacterCondition::Dead);
  engine.input().Tap("Shoot");
  Ticks(3);
  EXPECT_EQ(r.weapon->useCount(), 3);
  r.character->ChangeCondition(CharacterCondition::Normal);
  r.weapon->TriggerMode = M::Auto;
  engine.input().SetButton("Shoot", true);
  Ticks(2);
  // The button is still held here, so the idle state has to come from the reset and not from a
  // release.
  r.handler->ResetAbility();
  EXPECT_EQ(r.weapon->state(), S::WeaponIdle);
}

TEST_F(WeaponTest, WeaponFlipsWithItsOwner) {
  Rig r = MakeRig<CharacterHandleWeapon>(engine, M::SemiAuto);
  Ticks(1);
  EXPECT_FALSE(r.weapon->Flipped);
  r.character->Face(FacingDirection::Left);
  Ticks(1);
  EXPECT_TRUE(r.weapon->Flipped);
  EXPECT_FLOAT_EQ(r.weapon->gameObject()->localPosition().x, -0.5f);
  EXPECT_EQ(r.weapon->Owner(), r.character);
}

// Poolable is required: SpawnProjectile returns nullptr for pooled objects without it. The
// LifeTime outlasts the few ticks run here, so a fired bullet stays active and keeps its place in
// the pool.
Prefab Bullet() {
  return MakePrefab("bullet", [](GameObject& o) {
    o.AddComponent<Collider2D>()->isTrigger = true;
    o.AddComponent<Projectile>();
    o.AddComponent<Poolable>()->LifeTime = 2;
  });
}

TEST_F(WeaponTest, ProjectileWeaponSpawnsPooledProjectilesAlongTheFacing) {
  Rig r = MakeRig<CharacterHandleWeapon, ProjectileWeapon>(engine, M::SemiAuto);
  SimpleObjectPooler* pool = nullptr;
  engine.Build([&] {
    pool = r.weapon->gameObject()->AddComponent<SimpleObjectPooler>();
    pool->GameObjectToPool = Bullet();
    pool->PoolSize = 2;
  });
  auto* pw = static_cast<ProjectileWeapon*>(r.weapon);
  pw->ProjectileSpawnOffset = {1, 0.25f, 0};
  pw->RandomSpread = false;
  Ticks(1);
  ASSERT_EQ(pw->objectPooler(), pool);
  int spawned = 0;
  // Fetching an object does not activate it, so the next shot takes this same first object and the
  // listener sees it spawn.
  pool->GetPooledGameObject()->GetComponent<Poolable>()->AddOnSpawnComplete([&] { ++spawned; });
  pw->WeaponUse();
  GameObject* b = pool->pooledObjects()[0].Get();
  ASSERT_TRUE(b->activeSelf());
  // The weapon sits at 0.5 and the spawn offset adds 1, giving 1.5; facing left negates both,
  // giving -1.5.
  EXPECT_NEAR(b->position().x, 0.5f + 1, 1e-4);
  EXPECT_NEAR(b->position().y, 0.25f, 1e-4);
  auto* p = b->GetComponent<Projectile>();
  EXPECT_NEAR(p->Direction.x, 1, 1e-4);
  EXPECT_EQ(p->GetOwner(), r.character->gameObject());
  EXPECT_EQ(spawned, 1);
  // Facing left: mirrored spawn point and direction.
  r.character->Face(FacingDirection::Left);
  Ticks(1);
  pw->WeaponUse();
  GameObject* b2 = pool->pooledObjects()[1].Get();
  ASSERT_TRUE(b2->activeSelf());
  EXPECT_NEAR(b2->position().x, -0.5f - 1, 1e-4);
  EXPECT_NEAR(b2->GetComponent<Projectile>()->Direction.x, -1, 1e-4);
  EXPECT_FALSE(b2->GetComponent<Projectile>()->facingRight);
  // Exhausted: skipped, nothing created.
  const size_t count = engine.ObjectCount();
  // Both pooled bullets are still active, so this third use spawns nothing, yet it counts and
  // useCount reaches 3.
  pw->WeaponUse();
  EXPECT_EQ(engine.ObjectCount(), count);
  EXPECT_EQ(pw->useCount(), 3);
}

TEST_F(WeaponTest, EvenSpreadGoesFromMinusToPlus) {
  Rig r = MakeRig<CharacterHandleWeapon, ProjectileWeapon>(engine, M::SemiAuto);
  engine.Build([&] {
    auto* pool = r.weapon->gameObject()->AddComponent<SimpleObjectPooler>();
    pool->GameObjectToPool = Bullet();
    pool->PoolSize = 3;
  });
  auto* pw = static_cast<ProjectileWeapon*>(r.weapon);
  pw->RandomSpread = false;
  // A Spread of 20 reaches from -20 to 20. Three projectiles divide that into two steps of 20, so
  // indexes 0, 1 and 2 get -20, 0 and 20.
  pw->Spread = {0, 0, 20};
  pw->ProjectilesPerShot = 3;
  Ticks(1);
  std::vector<float> z;
  for (int i = 0; i < 3; ++i) {
    pw->SpawnProjectile({0, 0, 0}, i, 3);
    z.push_back(pw->lastSpreadAngles().z);
  }
  EXPECT_EQ(z, (std::vector<float>{-20, 0, 20}));
}

TEST_F(WeaponTest, ProjectileWeaponWithoutPoolOrPoolableLogsAndShootsNothing) {
  LogCapture log;
  Rig r = MakeRig<CharacterHandleWeapon, ProjectileWeapon>(engine, M::SemiAuto);
  Ticks(1);
  EXPECT_TRUE(log.Contains("weapon : no object pooler (simple or multiple) is attached"));
  auto* pw = static_cast<ProjectileWeapon*>(r.weapon);
  pw->WeaponUse();
  EXPECT_EQ(pw->objectPooler(), nullptr);

  Rig r2 = MakeRig<CharacterHandleWeapon, ProjectileWeapon>(engine, M::SemiAuto);
  engine.Build([&] {
    auto* pool = r2.weapon->gameObject()->AddComponent<SimpleObjectPooler>();
    // The prefab body adds nothing, so the pool can hand out an object but that object lacks
    // Poolable.
    pool->GameObjectToPool = MakePrefab("plain", [](GameObject&) {});
    pool->PoolSize = 1;
  });
  Ticks(1);
  EXPECT_EQ(static_cast<ProjectileWeapon*>(r2.weapon)->SpawnProjectile({}, 0, 1), nullptr);
  EXPECT_TRUE(log.Contains("is trying to spawn objects that don't have a PoolableObject component."));
}

TEST_F(WeaponTest, MeleeWeaponHurtsInFrontForItsActiveDuration) {
  Rig r = MakeRig<CharacterHandleWeapon, MeleeWeapon>(engine, M::SemiAuto);
  auto* mw = static_cast<MeleeWeapon*>(r.weapon);
  // Health starts at 10, so a single hit leaves 6; a second hit during the same swing would leave
  // 2 and fail.
  mw->DamageCaused = 4;
  mw->AreaOffset = {1, 0};
  Health* front = nullptr;
  Health* back = nullptr;
  engine.Build([&] {
    GameObject* a = engine.CreateObject("front");
    a->SetPosition({1.2f, 0});
    a->AddComponent<Collider2D>()->size = {0.5f, 0.5f};
    front = a->AddComponent<Health>();
    GameObject* b = engine.CreateObject("back");
    b->SetPosition({-1.2f, 0});
    b->AddComponent<Collider2D>()->size = {0.5f, 0.5f};
    back = b->AddComponent<Health>();
  });
  Ticks(1);
  ASSERT_NE(mw->damageArea(), nullptr);
  EXPECT_FALSE(mw->damageArea()->activeSelf());
  engine.input().Tap("Shoot");
  Ticks(2);
  EXPECT_EQ(front->CurrentHealth, 6);
  EXPECT_EQ(back->CurrentHealth, 10);
  EXPECT_EQ(r.character->gameObject()->GetComponent<Health>(), nullptr);
  // Now 14 ticks, about 0.23 s, have passed since the press, and the swing must be over.
  Ticks(12);
  EXPECT_FALSE(mw->damageArea()->activeSelf());
}

}  // namespace
