#include <gtest/gtest.h>

#include <cmath>

#include "MapFixture.h"
#include "core/ProfileKeys.h"
#include "platform/framework/Health.h"
#include "presentation/BrujaMove.h"
#include "presentation/EventoHalloween.h"
#include "presentation/HalloweenCreatures.h"

namespace {

using Json = nlohmann::json;

// A flat night yard: the player at 2, candies at 6, 8 and 30, the ghost at
// 14, the witch's area from 20 to 22 with two perches.
MiniMap Yard() {
  MiniMap m;
  m.rows = std::vector<std::string>(8, std::string(40, '.'));
  m.rows[7] = std::string(40, '#');
  m.Property("sceneActual", "Level 12");
  m.Put("player", 2, 7).Put("checkpoint", 2, 7).Name("start");
  m.Put("halloween_event", 0, 7);
  m.Put("candy", 6, 7).Put("candy", 8, 7).Put("candy", 30, 7);
  m.Put("ghost", 14, 7, {{"Leash", 2.0}});
  m.Area("witch", 20, 1, 3, 6, {{"Perches", "-4,0;4,-1"}});
  m.Put("finish", 38, 7);
  return m;
}

class HalloweenPrefabsTest : public MapFixture {
 protected:
  EventoHalloween* Event() { return EventoHalloween::_instance.Get(); }
  tz::GameObject* Player() { return engine.Find("Player"); }
  // Puts the player at (x, y) (feet) and runs a few frames for the contacts.
  void PlayerTo(float x, float y) {
    Player()->SetPosition({x, y + 0.7f, 0});
    RunFor(0.1f);
  }
  int LiveCandies() {
    tz::GameObject* hunt = engine.FindPath("Halloween/GhostSpawn/Candies/CandyHunt");
    int n = 0;
    if (hunt)
      for (tz::GameObject* c : hunt->children()) n += c->activeSelf() && !c->IsDestroyed();
    return n;
  }
};

TEST_F(HalloweenPrefabsTest, FirstVisitSpawnsTheGhostAndEveryCandyAtTheirPoints) {
  Load(Yard(), "Level 12");
  ASSERT_NE(Event(), nullptr);
  EXPECT_EQ(Event()->_candyLevel, 12);  // from the map's scene name
  tz::GameObject* ghost = engine.FindPath("Halloween/GhostSpawn/Ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_NEAR(ghost->position().x, 14.5f, 2.1f);  // within its leash
  tz::GameObject* hunt = engine.FindPath("Halloween/GhostSpawn/Candies/CandyHunt");
  ASSERT_NE(hunt, nullptr);
  ASSERT_EQ(hunt->childCount(), 3);
  EXPECT_FLOAT_EQ(hunt->children()[0]->position().x, 6.5f);
  EXPECT_FLOAT_EQ(hunt->children()[2]->position().x, 30.5f);
  EXPECT_EQ(engine.FindPath("Halloween/WitchPerch/Witch"), nullptr);  // not before her area is entered
}

TEST_F(HalloweenPrefabsTest, CandiesCountOnceAndTheGhostIsCaughtOnlyWithOne) {
  kTotalCandy.Set(3);
  Load(Yard(), "Level 12");
  tz::GameObject* ghost = engine.FindPath("Halloween/GhostSpawn/Ghost");
  ASSERT_NE(ghost, nullptr);
  // Empty-handed the ghost lets the player through and nothing is saved.
  PlayerTo(ghost->position().x, 1);
  EXPECT_TRUE(log.Has("fantasma sin dulces"));
  EXPECT_EQ(kCandyEstado.Get(12), "yes");
  EXPECT_EQ(ghost->GetComponent<tz::SpriteRenderer>()->sprite, "ghost.fade");

  PlayerTo(6.5f, 1);
  PlayerTo(6.5f, 1);  // a picked candy is gone: standing there again counts nothing
  PlayerTo(8.5f, 1);
  EXPECT_EQ(Event()->_candyCounter, 2);
  EXPECT_EQ(LiveCandies(), 1);
  EXPECT_TRUE(log.Has("dulce 2"));

  PlayerTo(ghost->position().x, 1);
  EXPECT_TRUE(log.Has("fantasma atrapado"));
  EXPECT_EQ(kCandyEstado.Get(12), "no");
  EXPECT_EQ(kTotalCandy.Get(), 5);
  // The ghost's spawn point went, with the ghost and the candy left behind.
  EXPECT_EQ(engine.FindPath("Halloween/GhostSpawn", true), nullptr);
  EXPECT_EQ(engine.Find("Candy"), nullptr);
}

TEST_F(HalloweenPrefabsTest, ASavedLevelShowsNoGhostOrCandy) {
  kCandyEstado.Set(12, "no");
  Load(Yard(), "Level 12");
  EXPECT_NE(engine.FindPath("Halloween/GhostSpawn"), nullptr);
  EXPECT_EQ(engine.FindPath("Halloween/GhostSpawn/Ghost", true), nullptr);
  EXPECT_EQ(engine.FindPath("Halloween/GhostSpawn/Candies/CandyHunt", true), nullptr);
}

TEST_F(HalloweenPrefabsTest, TheWitchWakesOnceShootsAtThePlayerAndMovesBetweenHerPerches) {
  Load(Yard(), "Level 12");
  PlayerTo(21, 1);
  PlayerTo(21.5f, 1);  // still inside: she is not spawned again
  EXPECT_EQ(log.Count("bruja creada)"), 1);
  tz::GameObject* witch = engine.FindPath("Halloween/WitchPerch/Witch");
  ASSERT_NE(witch, nullptr);
  // She spawns at the top centre of her area.
  EXPECT_FLOAT_EQ(witch->GetComponent<WitchFlight>()->destination.x, 21.5f);
  EXPECT_EQ(witch->GetComponent<BrujaMove>()->_eventoHall.Get(), Event());
  // Her routine started with a shot: it flies at the player, slowly.
  EXPECT_TRUE(log.Has("disparo)"));
  tz::GameObject* shot = engine.Find("WitchShot");
  ASSERT_NE(shot, nullptr);
  tz::Vec3 v = shot->GetComponent<WitchShot>()->velocity;
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 3.0f, 0.01f);
  EXPECT_LT(v.y, 0);  // from above

  // Each move takes her to the next perch, round and round.
  WitchFlight* flight = witch->GetComponent<WitchFlight>();
  Event()->RePosicion();
  const float firstX = flight->destination.x;
  Event()->RePosicion();
  EXPECT_FLOAT_EQ(flight->destination.x - firstX, 8);
  EXPECT_FLOAT_EQ(flight->destination.y, 7 - 1);  // her area's top edge is at y 7
  Event()->RePosicion();
  EXPECT_FLOAT_EQ(flight->destination.x, firstX);
}

TEST_F(HalloweenPrefabsTest, AWitchShotHurtsThePlayerAndIsGone) {
  Load(Yard(), "Level 12");
  PlayerTo(21, 1);
  tz::GameObject* shot = engine.Find("WitchShot");
  ASSERT_NE(shot, nullptr);
  auto* health = Player()->GetComponent<tz::Health>();
  const int before = health->CurrentHealth;
  shot->SetPosition(Player()->position());
  RunFor(0.1f);
  EXPECT_LT(health->CurrentHealth, before);
  EXPECT_EQ(engine.Find("WitchShot"), nullptr);
}

struct BadHunt {
  const char* what;
  void (*edit)(MiniMap&);
  const char* field;
};

class HalloweenMapErrors : public HalloweenPrefabsTest, public ::testing::WithParamInterface<BadHunt> {};

TEST_P(HalloweenMapErrors, NameTheField) {
  MiniMap m = Yard();
  GetParam().edit(m);
  std::string text = m.Text();
  tz::TiledResult res = tz::ParseTiledMap(text, "mini.tmj");
  ASSERT_TRUE(res.Ok());
  try {
    engine.Build([&] { tazu::BuildLevel(engine, std::move(*res.map), "mini.tmj"); });
    FAIL() << "built";
  } catch (const tz::MapError& e) {
    EXPECT_EQ(e.field, GetParam().field) << e.What();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalloweenMapErrors,
    ::testing::Values(BadHunt{"two ghosts", [](MiniMap& m) { m.Put("ghost", 16, 7); }, "type"},
                      BadHunt{"two witches", [](MiniMap& m) { m.Area("witch", 30, 1, 2, 6); }, "type"},
                      BadHunt{"bad perches", [](MiniMap& m) { m.objects[7]["properties"][0]["value"] = "3;4"; }, "Perches"},
                      BadHunt{"ghost speed", [](MiniMap& m) { m.objects[6]["properties"][0] = {{"name", "Speed"}, {"type", "float"}, {"value", 0.0}}; }, "Speed"},
                      BadHunt{"level", [](MiniMap& m) { m.Put("halloween_event", 1, 7, {{"Level", 0}}); }, "Level"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n) if (c == ' ') c = '_';
      return n;
    });

}  // namespace
