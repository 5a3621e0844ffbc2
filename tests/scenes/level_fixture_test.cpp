// Small maps built through the real level builder: the player, the HUD and the
// run's panels meet coins, spikes and the finish as they do in a real level.
#include "MapFixture.h"

#include "combat/MobExp.h"
#include "core/TheManager.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/engine/Prefs.h"
#include "platform/framework/ProgressManager.h"
#include "scenes/LevelCatalog.h"

namespace {

// A flat strip of ground, 24 tiles wide; the player and the start checkpoint at column 2.
MiniMap Strip(const std::string& row5 = std::string(24, '.')) {
  MiniMap m;
  for (int i = 0; i < 5; ++i) m.rows.push_back(std::string(24, '.'));
  m.rows.push_back(row5);
  m.rows.push_back(std::string(24, '#'));
  m.rows.push_back(std::string(24, '#'));
  m.Put("player", 2, 6).Put("checkpoint", 2, 6, {{"Facing", "right"}}).Name("start");
  return m;
}

using LevelFixtureTest = MapFixture;

TEST_F(LevelFixtureTest, CoinsCountOnTheHud) {
  MiniMap m = Strip();
  m.Put("coin", 5, 6, {{"PointsToAdd", 10}}).Put("coin", 7, 6, {{"PointsToAdd", 10}});
  Load(m);
  EXPECT_EQ(Label("HUD/Coins"), "0");
  Hold("Right", 1.5f);
  EXPECT_EQ(Label("HUD/Coins"), "20");
  EXPECT_EQ(engine.Find("Coin"), nullptr);
}

// A run starts with three lives: spikes cost one each, the first two deaths
// respawn the player at the checkpoint, the third offers the revive.
TEST_F(LevelFixtureTest, SpikesCostALifeAndTheLastOneOffersTheRevive) {
  std::string row5(24, '.');
  row5[6] = row5[7] = '^';
  Load(Strip(row5));
  EXPECT_EQ(Label("HUD/Lives"), "x3");
  for (const char* left : {"x2", "x1"}) {
    Hold("Right", 1.5f);
    RunFor(1.2f);
    EXPECT_EQ(Label("HUD/Lives"), left);
    EXPECT_EQ(engine.FindPath("Panels/Anchor/RevivePanel"), nullptr) << left;
    EXPECT_NEAR(engine.Find("Player")->position().x, 2.5f, 0.3f) << "respawned at the checkpoint";
  }
  Hold("Right", 1.5f);
  RunFor(2);
  EXPECT_TRUE(log.Has("killed"));
  EXPECT_NE(engine.FindPath("Panels/Anchor/RevivePanel/WatchAd"), nullptr);
  EXPECT_EQ(Label("HUD/Lives"), "x0");
}

// Walking into the finish shows the end panel and records the level: no
// goals set, so all three stars, and the next level unlocked.
TEST_F(LevelFixtureTest, TheFinishRecordsTheLevel) {
  MiniMap m = Strip();
  m.Area("finish", 7, 3, 1, 3);
  Load(m);
  Hold("Right", 1.5f);
  RunFor(2);
  EXPECT_NE(engine.FindPath("Panels/Anchor/EndPanel/Next"), nullptr);
  EXPECT_FALSE(engine.FindPath("HUD", true)->activeSelf());
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  auto* l1 = pm->Find("Level 1");
  ASSERT_NE(l1, nullptr);
  EXPECT_TRUE(l1->LevelComplete);
  EXPECT_EQ(l1->CollectedStars, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(pm->Find("Level 2")->LevelUnlocked);
}

// A map that names no next scene or theme takes them from the level
// catalogue; a next level that cannot load yet leads to the title instead.
TEST_F(LevelFixtureTest, NextSceneAndThemeComeFromTheCatalogue) {
  struct Case {
    const char* scene;
    const char* next;
  } cases[] = {{"Level 1", "Level 2"}, {"Level 2", "Level 3"}, {"Level 3", "Level 4"},
               {"Level 5", "Level 6"}, {"Level 8", "Level 9"}, {"Level 9", "Level 10"}};
  for (const Case& c : cases) {
    Load(Strip(), c.scene);
    ASSERT_NE(TheManager::_instance.Get(), nullptr);
    EXPECT_EQ(TheManager::_instance->_sceneSiguiente, c.next) << c.scene;
    EXPECT_EQ(TheManager::_instance->_idMusica, 1) << c.scene;
  }
  // The castle levels play the castle theme.
  Load(Strip(), "Level 10");
  EXPECT_EQ(TheManager::_instance->_idMusica, 4);
  // The first level whose next one has no map yet leads to the title.
  const tazu::LevelCatalog& cat = tazu::LevelCatalog::Game();
  for (const tazu::LevelEntry& l : cat.Levels()) {
    const tazu::LevelEntry* after = cat.Find(cat.Next(l.scene));
    if (!after || cat.HasMap(*after)) continue;
    Load(Strip(), l.scene);
    EXPECT_EQ(TheManager::_instance->_sceneSiguiente, "StartScreenTazu") << l.scene;
    break;
  }
  // An older map that still names a next scene and a theme keeps the
  // catalogue's, with a warning naming the map and the property.
  MiniMap named = Strip();
  named.Property("sceneSiguiente", "Inicio");
  named.Property("idMusica", 3);
  Load(named, "Level 1");
  EXPECT_EQ(TheManager::_instance->_sceneSiguiente, "Level 2");
  EXPECT_EQ(TheManager::_instance->_idMusica, 1);
  EXPECT_TRUE(log.Contains("mini.tmj: map property \"sceneSiguiente\" is not used"));
  EXPECT_TRUE(log.Contains("mini.tmj: map property \"idMusica\" is not used"));
}

// Monster tunables: the family's defaults, or the map object's properties.
TEST_F(LevelFixtureTest, MonstersTakeTheirTunablesFromTheMap) {
  struct Case {
    const char* type;
    const char* name;
    MiniMap::Json props;
    int health, damage;
  } cases[] = {{"walker", "Walker", {}, 12, 5},
               {"walker", "Walker", {{"Health", 7}, {"Damage", 3}}, 7, 3},
               {"flyer", "Flyer", {}, 8, 4},
               {"flyer", "Flyer", {{"Health", 30}, {"Damage", 9}, {"Exp", 2.5}}, 30, 9}};
  for (const Case& c : cases) {
    MiniMap m = Strip();
    m.Put(c.type, 14, 6, c.props);
    Load(m);
    tz::GameObject* mob = engine.Find(c.name);
    ASSERT_NE(mob, nullptr) << c.type;
    EXPECT_EQ(mob->GetComponent<tz::Health>()->MaximumHealth, c.health) << c.type;
    EXPECT_EQ(mob->GetComponent<tz::DamageOnTouch>()->DamageCaused, c.damage) << c.type;
    EXPECT_NE(mob->GetComponent<MobExp>(), nullptr) << c.type << " gives no experience";
    EXPECT_FALSE(log.Contains("is not used")) << c.type;
  }
}

// Spike damage is a map tunable: a gentle map lets the player walk over them.
TEST_F(LevelFixtureTest, SpikeDamageIsAMapTunable) {
  std::string row5(24, '.');
  row5[6] = '^';
  MiniMap m = Strip(row5);
  m.Property("spikeDamage", 2);
  Load(m);
  tz::Health* health = engine.Find("Player")->GetComponent<tz::Health>();
  const int full = health->CurrentHealth;
  Hold("Right", 1.5f);
  RunFor(1);
  EXPECT_LT(health->CurrentHealth, full);
  EXPECT_GT(health->CurrentHealth, 0);
  EXPECT_EQ(engine.FindPath("Panels/Anchor/RevivePanel"), nullptr);
}

}  // namespace

// The worn hat's holder joins the character's head bone when the level starts
// (keeping its place), so the hat goes wherever the character goes.
TEST_F(LevelFixtureTest, TheWornHatRidesOnTheHeadBone) {
  tz::PlayerPrefs::SetInt("HatId", 2);
  Load(Strip());
  tz::GameObject* holder = engine.FindPath("Player/HeadBone/HatHolder");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->children().size(), 1u);
  tz::GameObject* hat = holder->children().front();
  tz::GameObject* player = engine.Find("Player");
  const float dx = hat->position().x - player->position().x;
  EXPECT_NEAR(dx, 0, 0.01f);
  EXPECT_NEAR(hat->position().y - player->position().y, 1.3f, 0.01f);
  Hold("Right", 1);
  EXPECT_GT(player->position().x, 4);
  EXPECT_NEAR(hat->position().x - player->position().x, dx, 0.01f);
}

// The menu's hero stands in its showcase pose, the meadow around it.
TEST_F(LevelFixtureTest, TheMenuHeroTakesItsShowcasePose) {
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  engine.Tick();
  tz::GameObject* hero = engine.Find("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_NEAR(hero->position().x, -0.433f, 1e-4f);
  EXPECT_NEAR(hero->position().y, 0.26f, 1e-4f);
  EXPECT_NEAR(hero->position().z, -0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(hero->localScale().x, 0.5f);
  EXPECT_NEAR(hero->eulerAngles().y, -150, 0.01f);
  // The camera frames it where the meadow was always seen from.
  tz::GameObject* cam = engine.Find("Main Camera");
  EXPECT_NEAR(cam->position().x - hero->position().x, 3, 1e-4f);
  EXPECT_NEAR(cam->position().y - hero->position().y, 5.4375f, 1e-4f);
}
