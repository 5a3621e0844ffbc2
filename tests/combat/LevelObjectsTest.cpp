// Potions, chest drops, the bonus block's SoltarItem, the stone enemy, the
// platform starter, the collision feedback player and the test components.
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "combat/BonusBlockTazu.h"
#include "combat/ColisionDetector.h"
#include "combat/EnemigoPiedra.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/PlataformaBehavior.h"
#include "combat/Pocion.h"
#include "combat/SpawnDrops.h"
#include "combat/Tescripy.h"
#include "combat/TestBehaviour.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Ui.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/MovingPlatform.h"
#include "presentation/EventosColision.h"

namespace {

using tz::Vec3;

// These tests check the smaller level objects: potions, chests, bonus blocks, the stone enemy,
// platforms and the collision feedback player. Most build a bare component, call its handler
// directly or by name, and compare health, spawned objects, play counts or log lines with exact
// values. Tests of prefabs, key presses and timed actions run the engine instead, because those
// depend on Tick. The derived fixtures add one builder per component, and the base one supplies a
// player with health and a potion. Missing references are tested as well: the expected result is a
// log line, with the rest of the action still carried out where possible.
class LevelObjectsTest : public CombatFixture {
 protected:
  // A player toucher with a Health of `current` / `max`.
  tz::Health* HealthPlayer(int current, int max, tz::Collider2D** col) {
    tz::Health* h = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Player");
      o->SetTag("Player");
      *col = o->AddComponent<tz::Collider2D>();
      h = o->AddComponent<tz::Health>();
      // Both values are set inside Build so that they are in place when Awake copies InitialHealth
      // into the current health.
      h->InitialHealth = h->MaximumHealth = max;
    });
    h->CurrentHealth = current;  // after Awake, which starts at InitialHealth
    return h;
  }
  // The potion has no collider, so tests call its trigger handler themselves. The feed may be
  // null.
  Pocion* Potion(float amount, tz::FeedbackPlayer* feed) {
    Pocion* p = nullptr;
    engine.Build([&] {
      p = engine.CreateObject("Pocion")->AddComponent<Pocion>();
      p->_cantidadVida = amount;
      p->_RecoverFeedbacks = feed;
    });
    return p;
  }
};

// --- Pocion ---

struct PotionCase {
  // Share of the maximum health, not of the current health, that the potion gives back.
  float amount;
  int current, max;
  // Current health after the touch.
  int expected;
};

class PotionHealTest : public LevelObjectsTest, public ::testing::WithParamInterface<PotionCase> {};

TEST_P(PotionHealTest, HealsCutAndCappedAndIsAlwaysConsumed) {
  const PotionCase c = GetParam();
  tz::Collider2D* col = nullptr;
  tz::Health* h = HealthPlayer(c.current, c.max, &col);
  int barUpdates = 0;
  // The listener is added after the setup, so it counts just the changes made by the potion.
  h->AddOnHealthChanged([&](int, int) { ++barUpdates; });
  tz::FeedbackPlayer* feed = Feed();
  Pocion* p = Potion(c.amount, feed);
  p->OnTriggerEnter2D(col);
  EXPECT_EQ(h->CurrentHealth, c.expected);
  // A full player gets no health change at all, not even one that reports the same value.
  EXPECT_EQ(barUpdates, c.current < c.max ? 1 : 0);
  // The feedback plays and the potion is used up in each case, including when nothing was healed.
  EXPECT_EQ(feed->playCount, 1);
  EXPECT_FALSE(p->gameObject()->activeSelf());
}

// The last two cases test the limits: 9 + 5 = 14 stops at 10, and 3 - 20 = -17 stops at 0.
INSTANTIATE_TEST_SUITE_P(Cases, PotionHealTest,
                         ::testing::Values(PotionCase{0.25f, 10, 10, 10},  // full: nothing healed
                                           PotionCase{0.25f, 3, 10, 5},    // 2.5 cut to 2
                                           PotionCase{0.5f, 9, 10, 10},    // capped
                                           PotionCase{-2.0f, 3, 10, 0}));  // bad data never below 0

TEST_F(LevelObjectsTest, PotionIgnoresAnythingButThePlayer) {
  tz::FeedbackPlayer* feed = Feed();
  Pocion* p = Potion(0.5f, feed);
  for (const char* tag : {"Enemy", "Colisionador", "Untagged"}) p->OnTriggerEnter2D(Toucher(tag));
  p->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(feed->playCount, 0);
  EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(LevelObjectsTest, PotionOnAPlayerWithoutHealthIsConsumedWithALogLine) {
  Pocion* p = Potion(0.5f, nullptr);
  // The touching object has the right tag but no Health, and the potion has no feedback either.
  // Both gaps must be survived.
  p->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains("Pocion: the player has no Health"));
}

TEST_F(LevelObjectsTest, PotionTemplateHealsOnATriggerContact) {
  tz::Collider2D* col = nullptr;
  tz::Health* h = HealthPlayer(2, 8, &col);
  col->size = {0.8f, 1.4f};
  tz::GameObject* potion = engine.Instantiate(tazu::MakePotionPrefab(0.5f), Vec3{0, 0, 0});
  ASSERT_NE(potion, nullptr);
  auto* sr = potion->GetComponent<tz::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_EQ(sr->sprite, "potion");
  auto* feed = potion->GetComponent<tz::FeedbackPlayer>();
  ASSERT_NE(feed, nullptr);
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(feed->items.size(), 1u);
  EXPECT_EQ(std::get<tz::FeedbackSound>(feed->items[0]).clip, "sfx_pickup");
  // Potion and player overlap at the origin, so this Tick delivers the contact through physics
  // instead of a direct call.
  engine.Tick();
  // Half of the maximum of 8 is 4, added to the current 2.
  EXPECT_EQ(h->CurrentHealth, 6);
  EXPECT_FALSE(potion->activeSelf());
  EXPECT_EQ(feed->playCount, 1);
}

// --- SpawnDrops ---

TEST_F(LevelObjectsTest, FreeChestWithNoDropsStillCounts) {
  TheManager* m = Manager();
  SpawnDrops* d = nullptr;
  engine.Build([&] { d = engine.CreateObject("Cofre")->AddComponent<SpawnDrops>(); });
  // A chest that sets no type is a free one, so the calls below count without further setup.
  EXPECT_EQ(d->_tipoCofre, "gratis");
  d->SoltarItem();
  EXPECT_EQ(m->_cofresObtenidos, 1);
  // The count goes up per call and not per chest, so the same chest takes it from 1 to 2.
  d->SoltarItem();
  EXPECT_EQ(m->_cofresObtenidos, 2);
}

TEST_F(LevelObjectsTest, OtherChestTypesNeverCount) {
  TheManager* m = Manager();
  // The type is compared exactly: "Gratis" with a capital letter is not the free type.
  for (const char* tipo : {"ad", "Gratis", "", "oro"}) {
    SpawnDrops* d = nullptr;
    engine.Build([&] {
      d = engine.CreateObject("Cofre")->AddComponent<SpawnDrops>();
      d->_tipoCofre = tipo;
      d->_drops = {Plain("Gema")};
    });
    d->SoltarItem();
  }
  EXPECT_EQ(m->_cofresObtenidos, 0);
  // The chests still drop their items: four passes with one item each.
  EXPECT_EQ(Named("Gema").size(), 4u);
}

TEST_F(LevelObjectsTest, DropsSpawnInOrderAtTheComponentPositionAndSkipMissingOnes) {
  Manager();
  SpawnDrops* d = nullptr;
  tz::GameObject* chest = Obj("Cofre", {3, -2, 0});
  engine.Build([&] {
    d = chest->AddComponent<SpawnDrops>();
    d->_tipoCofre = "ad";
    // The null entry sits in the middle to show that the drops after it still spawn.
    d->_drops = {Plain("A"), Plain("B"), nullptr, Plain("C")};
  });
  // Drops have no parent and are added at the end of the root list, so their order can be read
  // from this index on.
  const size_t before = engine.roots().size();
  d->CallMethod("SoltarItem");
  const auto& roots = engine.roots();
  // A wrong count has to stop the test here, since the loop below indexes three entries past the
  // old end.
  ASSERT_EQ(roots.size(), before + 3);
  const char* order[] = {"A", "B", "C"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(roots[before + i]->name(), order[i]);
    EXPECT_EQ(roots[before + i]->position(), (Vec3{3, -2, 0}));
    EXPECT_EQ(roots[before + i]->eulerAngles(), (Vec3{0, 0, 0}));
  }
  // The number in the message is the zero-based position in the list.
  EXPECT_TRUE(log.Contains("SpawnDrops: drop 2 has no template"));
}

TEST_F(LevelObjectsTest, FreeChestWithoutRunManagerLogs) {
  SpawnDrops* d = nullptr;
  engine.Build([&] { d = engine.CreateObject("Cofre")->AddComponent<SpawnDrops>(); });
  d->SoltarItem();
  EXPECT_TRUE(log.Contains("SpawnDrops: no TheManager"));
}

// --- BonusBlockTazu ---

class BonusBlockTest : public LevelObjectsTest {
 protected:
  BonusBlockTazu* Block(bool animate, int allowedHits) {
    BonusBlockTazu* b = nullptr;
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Block");
      o->SetPosition({2, 3, 0});
      // The box height of 1 enters the expected height in the animated test, so changing it here
      // changes that result.
      o->AddComponent<tz::Collider2D>()->size = {1, 1};
      b = o->AddComponent<BonusBlockTazu>();
      b->ItemToSpawn = Plain("Item");
      b->NumberOfAllowedHits = allowedHits;
      b->AnimateSpawn = animate;
      b->ItemSpawnDestination = {0.5f, 1, 0};
      b->ItemSpawnSpeed = 0.5f;
    });
    engine.Tick();  // Start builds the hit zone
    return b;
  }
};

TEST_F(BonusBlockTest, SoltarItemLowersHitsWithoutTestingAndPlacesTheItem) {
  // The block starts with no hits left, yet each call still spawns an item and takes the count
  // below zero, to -1 and then -2.
  BonusBlockTazu* b = Block(false, 0);
  EXPECT_EQ(b->RemainingHits, 0);
  b->SoltarItem();
  EXPECT_TRUE(b->Hit);
  EXPECT_EQ(b->RemainingHits, -1);
  auto items = Named("Item");
  ASSERT_EQ(items.size(), 1u);
  // Without animation the item goes straight to block position plus destination: 2 + 0.5 and 3 +
  // 1. The box height is added only in the animated case.
  EXPECT_EQ(items[0]->position(), (Vec3{2.5f, 4, 0}));
  b->CallMethod("SoltarItem");
  EXPECT_EQ(b->RemainingHits, -2);
  EXPECT_EQ(Named("Item").size(), 2u);
}

TEST_F(BonusBlockTest, AnimatedSoltarItemMovesTheItemAboveTheBox) {
  BonusBlockTazu* b = Block(true, 1);
  b->SoltarItem();
  EXPECT_EQ(b->RemainingHits, 0);
  auto items = Named("Item");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->position(), (Vec3{2, 3, 0}));  // starts at the block
  // Slightly longer than the 0.5 second move set in Block, so the item has arrived.
  RunFor(0.6f);
  const Vec3 p = items[0]->position();
  EXPECT_FLOAT_EQ(p.x, 2.5f);
  EXPECT_FLOAT_EQ(p.y, 3 + 1 + 1);  // block y + box height + destination y
}

TEST_F(BonusBlockTest, SoltarItemWithoutTemplateLogs) {
  BonusBlockTazu* b = Block(false, 1);
  b->ItemToSpawn = nullptr;
  b->SoltarItem();
  // The hit is used up even when there is nothing to spawn.
  EXPECT_EQ(b->RemainingHits, 0);
  EXPECT_TRUE(log.Contains("has no item to spawn"));
}

// --- EnemigoPiedra ---

class StoneEnemyTest : public LevelObjectsTest {
 protected:
  EnemigoPiedra* Stone(bool withLeft) {
    EnemigoPiedra* e = nullptr;
    engine.Build([&] {
      e = engine.CreateObject("Piedra", {})->AddComponent<EnemigoPiedra>();
      // The enemy stands away from each player position used below, so a spike at the enemy's own
      // x would fail the tests.
      e->gameObject()->SetPosition({-5, 0, 0});
      e->_spikeRight = Plain("SpikeR");
      if (withLeft) e->_spikeLeft = Plain("SpikeL");
      e->_yValue = 7;
    });
    return e;
  }
};

TEST_F(StoneEnemyTest, SpikeAppearsAtThePlayersXAndTheGivenHeight) {
  Player({4, 1, 0});
  EnemigoPiedra* e = Stone(true);
  e->SpawnearSpikeRight();
  auto s = Named("SpikeR");
  ASSERT_EQ(s.size(), 1u);
  // x comes from the player and y from _yValue; the player's own height of 1 plays no part.
  EXPECT_EQ(s[0]->position(), (Vec3{4, 7, 0}));
}

TEST_F(StoneEnemyTest, LeftSpikeUsesTheLeftTemplateOrFallsBackToTheRightOne) {
  Player({-1, 0, 0});
  Stone(true)->SpawnearSpikeLeft();
  ASSERT_EQ(Named("SpikeL").size(), 1u);
  EXPECT_EQ(Named("SpikeL")[0]->position(), (Vec3{-1, 7, 0}));
  // This enemy has no left template, so its left spike is a copy of the right one, at the same
  // place.
  Stone(false)->SpawnearSpikeLeft();
  ASSERT_EQ(Named("SpikeR").size(), 1u);
  EXPECT_EQ(Named("SpikeR")[0]->position(), (Vec3{-1, 7, 0}));
}

TEST_F(StoneEnemyTest, NoPlayerLogsAndSpawnsNothing) {
  EnemigoPiedra* e = Stone(true);
  e->SpawnearSpikeRight();
  e->SpawnearSpikeLeft();
  EXPECT_TRUE(Named("SpikeR").empty());
  EXPECT_TRUE(Named("SpikeL").empty());
  EXPECT_TRUE(log.Contains("EnemigoPiedra: no Personaje"));
}

TEST_F(StoneEnemyTest, PrepareSpikeLogsAndDropsOneSecondLater) {
  Player({2, 0, 0});
  EnemigoPiedra* e = Stone(true);
  e->CallMethod("PrepareSpike");
  EXPECT_TRUE(log.Has("disparo"));
  // The drop is scheduled by method name, which is why it can be queried by that name here.
  EXPECT_TRUE(e->IsInvoking("SpawnearSpikeLeft"));
  // 0.9 and then 0.2 more seconds fall on either side of the one-second delay.
  RunFor(0.9f);
  EXPECT_TRUE(Named("SpikeL").empty());
  RunFor(0.2f);
  EXPECT_EQ(Named("SpikeL").size(), 1u);
  // The call is scheduled once and does not repeat.
  EXPECT_FALSE(e->IsInvoking("SpawnearSpikeLeft"));
}

TEST_F(StoneEnemyTest, SpaceKeyDropsARightSpike) {
  Player({1, 0, 0});
  Stone(true);
  engine.Tick();
  engine.input().SetKey("Space", true);
  engine.Tick();
  engine.Tick();  // held: no second drop
  EXPECT_EQ(Named("SpikeR").size(), 1u);
}

TEST_F(LevelObjectsTest, SpikeTemplateFallsHurtsThePlayerLayerAndStopsOnTheGround) {
  tz::GameObject* ground = Obj("Ground", {0, 0, 0});
  engine.Build([&] { ground->AddComponent<tz::Collider2D>()->size = {10, 1}; });
  tz::GameObject* spike = engine.Instantiate(tazu::MakeSpikePrefab(), Vec3{0, 5, 0});
  ASSERT_NE(spike, nullptr);
  EXPECT_EQ(spike->GetComponent<tz::SpriteRenderer>()->sprite, "spike.fall");
  auto* dmg = spike->GetComponent<tz::DamageOnTouch>();
  ASSERT_NE(dmg, nullptr);
  EXPECT_EQ(dmg->DamageCaused, 5);
  // The spike hurts by layer, not by tag: layer 9 is hit and layer 10 is not.
  EXPECT_TRUE(dmg->HurtsLayer(9));
  EXPECT_FALSE(dmg->HurtsLayer(10));
  RunFor(0.25f);
  // At 8 units per second, 0.25 seconds takes the spike from 5 down to about 3. The tolerance
  // covers the extra frame that RunFor adds.
  EXPECT_NEAR(spike->position().y, 5 - 8 * 0.25f, 0.2f);
  EXPECT_TRUE(spike->activeSelf());
  // About 2.5 units remain to the ground's top at 0.5, so one more second is more than enough to
  // land.
  RunFor(1.0f);
  EXPECT_FALSE(spike->activeSelf());
  EXPECT_GT(spike->position().y, 0.5f);  // stopped on top of the ground
}

// --- PlataformaBehavior ---

TEST_F(LevelObjectsTest, PlatformStartsOnRequestAndOnTheAKey) {
  tz::MovingPlatform* mp = nullptr;
  PlataformaBehavior* pb = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Plataforma");
    o->AddComponent<tz::Collider2D>();
    mp = o->AddComponent<tz::MovingPlatform>();
    mp->CanMove = false;
    pb = o->AddComponent<PlataformaBehavior>();
    pb->_movingPlatform = mp;
  });
  pb->CallMethod("PlataformaDoIt");
  EXPECT_TRUE(mp->CanMove);
  // Reset so that the next change can only come from the key. The Tick without the key shows that
  // the platform does not start by itself.
  mp->CanMove = false;
  engine.Tick();
  EXPECT_FALSE(mp->CanMove);
  engine.input().SetKey("A", true);
  engine.Tick();
  EXPECT_TRUE(mp->CanMove);
  pb->_movingPlatform = nullptr;
  pb->PlataformaDoIt();
  EXPECT_TRUE(log.Contains("PlataformaBehavior: no moving platform"));
}

// --- ColisionDetector ---

class ColisionDetectorTest : public LevelObjectsTest {
 protected:
  ColisionDetector* det = nullptr;
  tz::FeedbackPlayer* feeds[3] = {};
  // Three players are always created but just the first n are given to the detector, so Counts
  // stays valid and a short list can be tested.
  void Make(size_t n) {
    for (size_t i = 0; i < 3; ++i) feeds[i] = Feed();
    engine.Build([&] {
      det = engine.CreateObject("Detector")->AddComponent<ColisionDetector>();
      for (size_t i = 0; i < n; ++i) det->_feeds.push_back(feeds[i]);
    });
  }
  // A toucher with the marker tag plus the component that carries its number.
  tz::Collider2D* Marker(int id) {
    tz::Collider2D* c = Toucher("Colisionador");
    engine.Build([&] { c->gameObject()->AddComponent<EventosColision>()->_idColision = id; });
    return c;
  }
  std::vector<int> Counts() const { return {feeds[0]->playCount, feeds[1]->playCount, feeds[2]->playCount}; }
};

TEST_F(ColisionDetectorTest, FeedbackByWhatTouches) {
  struct Case {
    int id;
    std::vector<int> counts;
    const char* line;
  };
  // Number 0 plays feedback 0 and other numbers play feedback 1. The log line gives the feedback
  // chosen, not the marker's number, so 5 and -3 both log "colision 1".
  for (const Case& c : {Case{0, {1, 0, 0}, "colision 0"}, Case{1, {0, 1, 0}, "colision 1"},
                        Case{5, {0, 1, 0}, "colision 1"}, Case{-3, {0, 1, 0}, "colision 1"}}) {
    SCOPED_TRACE(c.id);
    // New players on each pass bring the counts back to zero.
    Make(3);
    log.Clear();
    det->OnTriggerEnter2D(Marker(c.id));
    EXPECT_EQ(Counts(), c.counts);  // a marker never plays feedback 2
    EXPECT_TRUE(log.Has(c.line));
  }
}

TEST_F(ColisionDetectorTest, PlayerPlaysFeedbackTwoOnly) {
  Make(3);
  det->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 1}));
  det->OnTriggerEnter2D(Toucher("Enemy"));
  det->OnTriggerEnter2D(nullptr);
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 1}));
}

TEST_F(ColisionDetectorTest, ShortListIsSkippedWithALogLine) {
  Make(2);
  det->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_EQ(feeds[2]->playCount, 0);
  EXPECT_TRUE(log.Contains("ColisionDetector: has 2 feedbacks, needs 3; feedback 2 skipped"));
  Make(0);
  det->OnTriggerEnter2D(Marker(0));
  det->OnTriggerEnter2D(Marker(4));
  // The collision line is logged even when the list is empty and there is nothing to play.
  EXPECT_TRUE(log.Has("colision 0"));
  EXPECT_TRUE(log.Has("colision 1"));
}

TEST_F(ColisionDetectorTest, MarkerWithoutNumberAndUnsetEntriesLog) {
  Make(3);
  det->OnTriggerEnter2D(Toucher("Colisionador"));
  // A marker without its number component plays nothing; it is not treated as number 0.
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(log.Contains("has no EventosColision"));
  // The list has its full length but one entry is null, which gives a different message from a
  // list that is too short.
  det->_feeds[2] = nullptr;
  det->OnTriggerEnter2D(Toucher("Player"));
  EXPECT_TRUE(log.Contains("ColisionDetector: feedback 2 is not set"));
}

// --- Tescripy and TestBehaviour ---

TEST_F(LevelObjectsTest, TescripyGrowsItsNumberOnStart) {
  Tescripy* t = nullptr;
  tz::Text* text = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Tescripy");
    text = engine.CreateObject("Text", o)->AddComponent<tz::Text>();
    t = o->AddComponent<Tescripy>();
    t->_text = text;
  });
  // Start does the work, so one Tick is enough for both the number and the label.
  engine.Tick();
  EXPECT_EQ(t->numero, 1100);
  EXPECT_EQ(text->text, "1100");
}

TEST_F(LevelObjectsTest, TestAumentoGrowsTheDamageValue) {
  Tescripy* t = nullptr;
  engine.Build([&] { t = engine.CreateObject("Tescripy")->AddComponent<Tescripy>(); });
  t->TestAumento();  // absent: 5 -> 6
  EXPECT_EQ(store.GetInt("damage", 0), 6);
  struct Case {
    int before, after;
  };
  // The values fit a growth of one fifth up to 88 and one tenth from 89, with the fraction cut: 88
  // * 1.2 = 105.6 gives 105, and 89 * 1.1 = 97.9 gives 97. A value of 4 stays put, as 4.8 is cut
  // back to 4.
  for (Case c : {Case{5, 6}, Case{88, 105}, Case{89, 97}, Case{4, 4}, Case{100, 110}, Case{0, 0}}) {
    // Writing through the shared key and reading with the literal name also checks that the two
    // agree.
    store.SetInt(kDamage.name, c.before);
    t->CallMethod("TestAumento");
    EXPECT_EQ(store.GetInt("damage", 0), c.after) << c.before;
  }
}

TEST_F(LevelObjectsTest, TescripyTableGrowsByAThirdAndLogsPerEntry) {
  Tescripy* t = nullptr;
  engine.Build([&] { t = engine.CreateObject("Tescripy")->AddComponent<Tescripy>(); });
  t->_expPorNivel = {100, 0, 0, 0};
  t->ExperienciaPorNivel();
  // The first entry is the seed and each later one is the previous times 1.33, cut to a whole
  // number: 133 * 1.33 = 176.89 gives 176, which then gives 234.
  EXPECT_EQ(t->_expPorNivel, (std::vector<int>{100, 133, 176, 234}));
  // Four entries log three lines, because the seed is not computed.
  EXPECT_EQ(log.Count("hey"), 3);
  t->_expPorNivel.clear();
  t->ExperienciaPorNivel();
  // An empty table is left alone, so the count does not move.
  EXPECT_EQ(log.Count("hey"), 3);
}

TEST_F(LevelObjectsTest, TestBehaviourHooksItsButton) {
  tz::Button* b = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Boton");
    b = o->AddComponent<tz::Button>();
    o->AddComponent<TestBehaviour>()->_boton = b;
  });
  // The button is hooked up on Start, so the click has to wait for this Tick.
  engine.Tick();
  EXPECT_TRUE(b->Click());
  TestBehaviour* lone = nullptr;
  engine.Build([&] { lone = engine.CreateObject("Suelto")->AddComponent<TestBehaviour>(); });
  engine.Tick();
  EXPECT_TRUE(log.Contains("TestBehaviour: no button"));
  // Without a button the method can still be called by name.
  EXPECT_TRUE(lone->CallMethod("Hola"));
}

}  // namespace
