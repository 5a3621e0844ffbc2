// Spells' guards and timings, the skill tree row, the cooldown ring, skill
// chests, fire-bolt volleys, the burst table and skill damage.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/CofreAd.h"
#include "combat/ProjectileDamage.h"
#include "combat/ProjectileWeaponSecond.h"
#include "combat/SkillButtons.h"
#include "combat/SkillTreeTazu.h"
#include "combat/spells/CharacterSpells.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"
#include "platform/fx/BulletEmitter.h"

namespace {

using tz::MovementState;

// Exercises the spell abilities, the skill UI, the skill chest and the bolt weapon by driving a
// bare engine frame by frame. Tests that need a hero call MakeCharacter first, then either press
// buttons through the engine's input or call an ability directly. Outcomes are read from the
// character's cast state, the emitter, the saved keys and the captured log. The world has no
// ground, so the hero falls once a cast ends. Tests of the chest, the shop row and the weapon skip
// the hero and build just their own objects.
class SpellsTest : public CombatFixture {
 protected:
  // These stay null until MakeCharacter runs; the engine creates the objects, so nothing here is
  // deleted by the tests.
  tz::Character* ch = nullptr;
  tz::InputManager* input = nullptr;
  CharacterFuego* fuego = nullptr;
  CharacterJupiter* jupiter = nullptr;
  CharacterMeteor* meteor = nullptr;
  tz::SpreadPattern* spread = nullptr;
  tz::BulletEmitter* emitter = nullptr;

  // Builds the hero with three spells and a child emitter, all in one Build call, so the
  // references between components are set before the closing Tick runs their Start. The fire spell
  // works through the spread pattern, while the jupiter spell is handed the emitter itself, which
  // is why shots are counted on the emitter.
  void MakeCharacter() {
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Hero");
      o->AddComponent<tz::Collider2D>()->size = {0.7f, 1.4f};
      o->AddComponent<tz::CharacterController>();
      input = o->AddComponent<tz::InputManager>();
      o->AddComponent<tz::Animator>();
      ch = o->AddComponent<tz::Character>();
      fuego = o->AddComponent<CharacterFuego>();
      jupiter = o->AddComponent<CharacterJupiter>();
      meteor = o->AddComponent<CharacterMeteor>();
      tz::GameObject* e = engine.CreateObject("Emitter", o);
      emitter = e->AddComponent<tz::BulletEmitter>();
      emitter->BulletTemplate = tz::MakePrefab("B", [](tz::GameObject& b) { b.AddComponent<tz::Bullet>(); });
      emitter->PoolSize = 4;
      spread = e->AddComponent<tz::SpreadPattern>();
      spread->Emitter = emitter;
      fuego->_spread = spread;
      jupiter->_fireBullet = emitter;
    });
    engine.Tick();
  }
  // Queues a tap and runs exactly one frame, so the abilities have already handled the press when
  // this returns.
  void Press(const char* b) {
    engine.input().Tap(b);
    engine.Tick();
  }
};

// The first row is the control that must cast; each later row changes one condition, so a refusal
// can be blamed on that condition alone.
TEST_F(SpellsTest, GuardsRefuseInTheirOrder) {
  MakeCharacter();
  struct Case {
    const char* what;
    bool permitted;
    tz::CharacterCondition cond;
    MovementState state;
    bool casts;
  } cases[] = {
      {"normal", true, tz::CharacterCondition::Normal, MovementState::Idle, true},
      {"not permitted", false, tz::CharacterCondition::Normal, MovementState::Idle, false},
      {"frozen", true, tz::CharacterCondition::Frozen, MovementState::Idle, false},
      {"gripping", true, tz::CharacterCondition::Normal, MovementState::Gripping, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cast message of an earlier row would otherwise still be in the log and make a refused
    // row look like a cast.
    log.Clear();
    fuego->PermitAbility(c.permitted);
    ch->ChangeCondition(c.cond);
    ch->ChangeMovementState(c.state);
    fuego->DoSomething();
    EXPECT_EQ(log.Contains("We're doing something yay!"), c.casts);
    EXPECT_EQ(ch->IsCasting(kCastFire), c.casts);
    // Back to the normal state, so that the next row differs by its own guard only and the cast
    // begun by the first row is over.
    ch->ChangeCondition(tz::CharacterCondition::Normal);
    fuego->PermitAbility(true);
    ch->ChangeMovementState(MovementState::Idle);
  }
}

// The cast pose and the automatic fire end on separate timers: the pose within 0.3 s, the fire at
// 2.2 s. The second press at 2.0 s does not push back the stop already scheduled by the first, so
// by about 2.25 s the mode is PressToFire although the second cast began only a quarter of a
// second before.
TEST_F(SpellsTest, FireSpitTimingsAndOverlappingPresses) {
  MakeCharacter();
  Press("Fire");
  EXPECT_TRUE(ch->IsCasting(kCastFire));
  EXPECT_EQ(spread->fireMode(), tz::SpreadPattern::FireMode::Automatic);
  EXPECT_TRUE(log.Contains("fireskill"));
  RunFor(0.3f);
  EXPECT_FALSE(ch->IsCasting(kCastFire));  // BackIdle at 0.25 s (then falling: no ground here)
  RunFor(1.7f);                                          // t = 2.0: a second press
  Press("Fire");
  RunFor(0.25f);  // the first StopSpits (2.2 s) ends the second cast's auto fire
  EXPECT_EQ(spread->fireMode(), tz::SpreadPattern::FireMode::PressToFire);
  EXPECT_TRUE(log.Contains("no auto"));
}

// Releases one spell and presses another within the same frame. The fire cast must win, and a
// previous state of Idle shows that the jupiter cast was closed before the new one opened, not
// replaced directly.
TEST_F(SpellsTest, JupiterReleasedWithFireGoesIdleFirst) {
  MakeCharacter();
  engine.input().SetButton("Jupiter", true);
  engine.Tick();
  // The cast is started by hand here, so the table it is looked up in is filled first.
  DefineSpellCasts(engine.Get<tz::CastTable>());
  ch->StartCast(kCastJupiter);
  engine.input().SetButton("Jupiter", false);
  engine.input().SetButton("Fire", true);
  engine.Tick();
  EXPECT_TRUE(ch->IsCasting(kCastFire));
  EXPECT_EQ(ch->previousMovementState(), MovementState::Idle);
}

// The jupiter shot belongs to the end of the cast: the count is still 0 right after the press and
// becomes 1 by 0.22 s, when the cast is over too.
TEST_F(SpellsTest, JupiterShootsAtBackIdleAndMeteorNeedsTheGround) {
  MakeCharacter();
  Press("Jupiter");
  EXPECT_TRUE(ch->IsCasting(kCastJupiter));
  EXPECT_EQ(emitter->shotsFired(), 0);
  RunFor(0.22f);
  EXPECT_EQ(emitter->shotsFired(), 1);
  EXPECT_FALSE(ch->IsCasting(kCastJupiter));
  // In the air (nothing to stand on in this bare world) the meteor refuses.
  log.Clear();
  Press("Particula");
  EXPECT_FALSE(log.Contains("We're doing something yay!"));
}

// Levels 0 and 1 share the shortest burst, and the table ends at level 8 with 2.0 s.
TEST_F(SpellsTest, FireSpitsBurstLengthByLevel) {
  FireSpits* fs = nullptr;
  engine.Build([&] { fs = engine.CreateObject("FS")->AddComponent<FireSpits>(); });
  struct Case {
    int level;
    float time;
  } cases[] = {{0, 0.2f}, {1, 0.2f}, {2, 0.4f}, {3, 0.6f}, {4, 0.8f}, {5, 1.0f}, {6, 1.3f}, {7, 1.6f}, {8, 2.0f}};
  for (auto c : cases) {
    fs->FireTime(c.level);
    EXPECT_FLOAT_EQ(fs->_time, c.time) << c.level;
  }
  // 3.5 appears nowhere in the table, so if a level outside 0 to 8 wrote any entry, the check
  // would notice it.
  fs->_time = 3.5f;
  for (int bad : {9, 12, -1}) {
    fs->FireTime(bad);
    EXPECT_FLOAT_EQ(fs->_time, 3.5f) << bad;
  }
}

// The firebolt rows fit a third of the bonus rounded down (2 gives 0, 6 gives 2, 20 gives 6); the
// jupiter and fuego rows fit twice the bonus (2 gives 4, 6 gives 12).
TEST_F(SpellsTest, SkillDamageByBonus) {
  struct Case {
    const char* skill;
    int bonus, damage;
  } cases[] = {{"firebolt", 2, 0}, {"jupiter", 2, 4}, {"firebolt", 6, 2}, {"fuego", 6, 12}, {"firebolt", 20, 6}};
  for (auto c : cases) EXPECT_EQ(DamageSkill::DamageFor(c.skill, c.bonus), c.damage) << c.skill << " " << c.bonus;
}

// A firebolt chest teaches level 1 only to a player who has none and keeps a stored 3, whereas the
// jupiter and dash rows end at 1 even when a higher level was stored.
TEST_F(SpellsTest, ChestTeachesByItsRules) {
  struct Case {
    const char* skill;
    int before, after;
  } cases[] = {{"jupiter", 3, 1}, {"firebolt", 3, 3}, {"firebolt", 0, 1}, {"dash", 2, 1}};
  CofreAd* chest = nullptr;
  engine.Build([&] {
    chest = engine.CreateObject("Chest")->AddComponent<CofreAd>();
    chest->_tipoCofre = "skill";
  });
  for (auto c : cases) {
    SkillKeyByName(c.skill).Set(c.before);
    // Dropear switches the chest off, so the shared chest is switched on again for each row.
    chest->gameObject()->SetActive(true);
    chest->_nombreSkills = c.skill;
    chest->Dropear();
    EXPECT_EQ(SkillKeyByName(c.skill).Get(), c.after) << c.skill;
    EXPECT_FALSE(chest->gameObject()->activeSelf());
  }
  log.Clear();
  chest->AprenderSkill("fly");
  EXPECT_TRUE(log.Contains("unknown skill"));
}

// With _time at 0.5 s, nineteen steps last 9.5 s. The ring must still be running after 9.4 s and
// be finished 0.15 s later, with the touch image back and the button unblocked.
TEST_F(SpellsTest, CooldownRingBlocksForNineteenSteps) {
  MakeCharacter();
  // Learnt before the first frame, because a button whose skill is unlearnt at that point switches
  // itself off.
  kJupiter.Set(1);
  BotonBehaviour* bb = nullptr;
  tz::Image* touch = nullptr;
  engine.Build([&] {
    tz::GameObject* b = engine.CreateObject("Btn");
    touch = engine.CreateObject("Touch", b)->AddComponent<tz::Image>();
    bb = b->AddComponent<BotonBehaviour>();
    bb->_btnFil = engine.CreateObject("Fill", b)->AddComponent<tz::Image>();
    bb->_mmTouch = touch;
    bb->_time = 0.5f;
    bb->_skillName = "jupiter";
    bb->_button = "Jupiter";
    bb->_input = input;
  });
  engine.Tick();
  Press("Jupiter");
  EXPECT_TRUE(bb->coolingDown());
  EXPECT_FALSE(touch->enabled());
  // The input block is checked one frame after the press, while the ring and the touch image have
  // already changed in the frame of the press.
  engine.Tick();
  EXPECT_TRUE(input->IsBlocked("Jupiter"));
  RunFor(9.4f);
  EXPECT_TRUE(bb->coolingDown());
  RunFor(0.15f);
  EXPECT_FALSE(bb->coolingDown());
  EXPECT_TRUE(touch->enabled());
  EXPECT_FALSE(input->IsBlocked("Jupiter"));
  EXPECT_TRUE(log.Contains("termino"));
}

TEST_F(SpellsTest, SkillButtonAbsentWhenUnlearnt) {
  BotonBehaviour* bb = nullptr;
  engine.Build([&] {
    bb = engine.CreateObject("Btn")->AddComponent<BotonBehaviour>();
    bb->_skillName = "dash";
  });
  engine.Tick();
  kDash.Set(1);  // learnt during the level: the button stays absent
  engine.Tick();
  EXPECT_FALSE(bb->gameObject()->activeSelf());
}

// A level 2 weapon with three projectiles per shot fires 3 + 3 = 6, and level 3 fires 3 + 3 + 3 =
// 9. Level 5 gives the same three volleys as level 3, so the follow-ups stop growing there.
TEST_F(SpellsTest, VolleysByFireboltLevel) {
  struct Case {
    int level, perShot, projectiles;
  // Each volley is one shot of ProjectilesPerShot; levels 2 and 3 add one and
  // two follow-up volleys per press, however many projectiles a shot holds.
  } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {5, 1, 3}, {2, 3, 6}, {3, 3, 9}};
  for (auto c : cases) {
    SCOPED_TRACE(c.level);
    kFirebolt.Set(c.level);
    ProjectileWeaponSecond* w = nullptr;
    tz::SimpleObjectPooler* pool = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Bolt");
      pool = o->AddComponent<tz::SimpleObjectPooler>();
      // Larger than the biggest row, which needs 9, so the pool never limits the count.
      pool->PoolSize = 30;
      pool->GameObjectToPool = tz::MakePrefab("P", [](tz::GameObject& p) {
        // With no speed and a zero LifeTime, projectiles are still active when counted 0.7 s
        // later, so the active ones equal the fired ones.
        p.AddComponent<tz::Projectile>()->Speed = 0;
        p.AddComponent<tz::Poolable>()->LifeTime = 0;
      });
      w = o->AddComponent<ProjectileWeaponSecond>();
      w->ProjectilesPerShot = c.perShot;
      w->RandomSpread = false;
    });
    engine.Tick();
    w->WeaponUse();
    RunFor(0.7f);
    int active = 0;
    for (auto& r : pool->pooledObjects())
      if (r.Get() && r.Get()->activeSelf()) ++active;
    EXPECT_EQ(active, c.projectiles);
    engine.Destroy(w->gameObject());
    engine.Tick();
  }
}

// Two pooled projectiles cannot serve a shot of three, so the shot goes out short and a further
// SpawnProjectile returns null. The offset (1, 0, 0) comes out as (0.766, -0.643), the cosine and
// negative sine of 40 degrees: the spawn point is turned 40 degrees downwards.
TEST_F(SpellsTest, ExhaustedPoolFiresFewerAndSpawnPointTurnsDown) {
  ProjectileWeaponSecond* w = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Bolt");
    auto* pool = o->AddComponent<tz::SimpleObjectPooler>();
    pool->PoolSize = 2;
    pool->GameObjectToPool = tz::MakePrefab("P", [](tz::GameObject& p) {
      p.AddComponent<tz::Projectile>();
      p.AddComponent<tz::Poolable>()->LifeTime = 0;
    });
    w = o->AddComponent<ProjectileWeaponSecond>();
    w->ProjectilesPerShot = 3;
    w->ProjectileSpawnOffset = {1, 0, 0};
  });
  engine.Tick();
  w->WeaponUse();
  EXPECT_EQ(w->SpawnProjectile({}, 0, 1), nullptr);
  EXPECT_NEAR(w->SpawnPosition.x, 0.766f, 1e-3);
  EXPECT_NEAR(w->SpawnPosition.y, -0.643f, 1e-3);
}

// Price and info are looked up by the current level, so a maximum of 2 needs three entries, the
// last price being 0. Trace: 25 - 10 = 15 buys level 1, 20 is refused, then 100 - 20 = 80 buys
// level 2 and hides the buy button.
TEST_F(SpellsTest, SkillRowPurchases) {
  SkillTreeTazu* row = nullptr;
  tz::Text *level = nullptr, *price = nullptr, *info = nullptr;
  tz::GameObject* buy = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Row");
    row = o->AddComponent<SkillTreeTazu>();
    level = engine.CreateObject("L", o)->AddComponent<tz::Text>();
    price = engine.CreateObject("P", o)->AddComponent<tz::Text>();
    info = engine.CreateObject("I", o)->AddComponent<tz::Text>();
    buy = engine.CreateObject("Buy", o);
    row->_skillName = "dash";
    row->_maximumSkillLevel = 2;
    row->_precioLevel = {10, 20, 0};
    row->_skillInfo = {"a", "b", "c"};
    row->_skillLevelText = level;
    row->_precioText = price;
    row->_skillInfoText = info;
    row->_botonCompra = buy;
  });
  kCoins.Set(25);
  engine.Tick();
  EXPECT_EQ(level->text, "0/2");
  EXPECT_EQ(price->text, "10");
  row->SubirSkill();
  EXPECT_EQ(kCoins.Get(), 15);
  EXPECT_EQ(kDash.Get(), 1);
  row->SubirSkill();  // 20 > 15: refused
  EXPECT_EQ(kDash.Get(), 1);
  kCoins.Set(100);  // a payout lands meanwhile
  row->SubirSkill();
  EXPECT_EQ(kCoins.Get(), 80);
  EXPECT_EQ(level->text, "2/2");
  EXPECT_EQ(info->text, "c");
  EXPECT_FALSE(buy->activeSelf());
  row->SubirSkill();  // at the maximum: nothing taken
  EXPECT_EQ(kCoins.Get(), 80);
  EXPECT_TRUE(log.Contains("already at the maximum"));
  // A "jumpmastery" row with nothing stored reads level 1; a short table logs.
  row->_skillName = "jumpmastery";
  // One entry against level 1 puts the lookup just past the end, which must be logged instead of
  // read.
  row->_skillInfo = {"x"};
  log.Clear();
  row->ObtenerSkill();
  EXPECT_EQ(row->_skillLevel, 1);
  EXPECT_TRUE(log.Contains("_skillInfo[1] is out of range"));
}

}  // namespace
