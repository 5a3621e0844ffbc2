// The castle's level objects built from small maps through the real level
// builder: crumbling ledges give way under the player and come back, pendulum
// blades swing on their arc and hurt, timed gates open and shut on their
// clock, and bad tunables name their field.
#include <cmath>

#include "../MapFixture.h"

#include "platform/framework/Health.h"

namespace {

// A room 16 tiles wide with a floor at row 9; the player starts at column 2.
MiniMap Room() {
  MiniMap m;
  for (int i = 0; i < 9; ++i) m.rows.push_back(std::string(16, '.'));
  m.rows.push_back(std::string(16, '#'));
  m.Put("player", 2, 9).Put("checkpoint", 2, 9, {{"Facing", "right"}}).Name("start");
  return m;
}

using CastlePrefabsTest = MapFixture;

// The player drops onto a ledge three tiles wide: it holds for its delay, then
// gives way and the player falls to the floor; it is back after its respawn
// time. A ledge nobody stands on stays.
TEST_F(CastlePrefabsTest, CrumblingLedgeGivesWayAndComesBack) {
  MiniMap m = Room();
  m.Put("crumble_platform", 7, 5, {{"Width", 3}, {"Delay", 0.5}, {"Respawn", 2.0}}).Name("Shelf");
  m.Put("crumble_platform", 12, 5).Name("Other");
  Load(m);
  tz::GameObject* player = engine.Find("Player");
  tz::GameObject* shelf = engine.Find("Shelf");
  ASSERT_NE(shelf, nullptr);
  auto* solid = shelf->GetComponent<tz::Collider2D>();
  EXPECT_FLOAT_EQ(solid->Bounds().w, 3);
  EXPECT_NEAR(solid->Bounds().MaxY(), 10 - 4, 0.01f);  // the top of row 4
  player->SetPosition({8.5f, 6.8f, 0});
  RunFor(0.3f);
  EXPECT_NEAR(player->position().y, 6.7f, 0.1f) << "stands on the ledge";
  EXPECT_TRUE(solid->enabled());
  RunFor(0.5f);
  EXPECT_FALSE(solid->enabled()) << "gave way";
  RunFor(0.7f);
  EXPECT_LT(player->position().y, 1.8f) << "fell to the floor";
  EXPECT_TRUE(engine.Find("Other")->GetComponent<tz::Collider2D>()->enabled());
  RunFor(1.5f);
  EXPECT_TRUE(solid->enabled()) << "back after its respawn time";
  RunFor(1.0f);
  EXPECT_TRUE(solid->enabled()) << "nobody on it: it stays";
}

// A fallen ledge does not come back around the player: it waits until they
// have left its place.
TEST_F(CastlePrefabsTest, FallenLedgeWaitsForThePlayerToLeaveItsPlace) {
  MiniMap m = Room();
  m.Put("crumble_platform", 7, 5, {{"Width", 2}, {"Delay", 0.3}, {"Respawn", 1.0}}).Name("Shelf");
  Load(m);
  tz::GameObject* player = engine.Find("Player");
  auto* solid = engine.Find("Shelf")->GetComponent<tz::Collider2D>();
  player->SetPosition({8, 6.8f, 0});
  RunFor(0.6f);
  ASSERT_FALSE(solid->enabled());
  const tz::Vec3 inside{8, solid->Bounds().y + 0.2f, 0};
  for (int i = 0; i < 120; ++i) {
    player->SetPosition(inside);
    engine.Tick();
  }
  EXPECT_FALSE(solid->enabled()) << "came back around the player";
  player->SetPosition({3, 1.7f, 0});
  RunFor(0.1f);
  EXPECT_TRUE(solid->enabled());
}

// A blade swings on a circle of its length under the pivot, reaching both
// sides at its angle; at the bottom of its swing it hurts the player standing
// under it.
TEST_F(CastlePrefabsTest, BladeSwingsOnItsArcAndHurts) {
  MiniMap m = Room();
  m.rows[1] = "################";
  m.Put("blade", 8, 3, {{"Length", 5.0}, {"Angle", 45.0}, {"Period", 2.0}, {"Damage", 7}}).Name("Edge");
  Load(m);
  tz::GameObject* blade = engine.Find("Edge");
  ASSERT_NE(blade, nullptr);
  const tz::Vec3 pivot = engine.Find("BladeMount")->position();
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 120; ++i) {
    engine.Tick();
    tz::Vec3 d = blade->position() - pivot;
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 5, 0.01f);
    minX = std::min(minX, d.x);
    maxX = std::max(maxX, d.x);
  }
  const float reach = 5 * std::sin(45 * 3.14159265f / 180);
  EXPECT_NEAR(maxX, reach, 0.1f);
  EXPECT_NEAR(minX, -reach, 0.1f);

  auto* health = engine.Find("Player")->GetComponent<tz::Health>();
  const int before = health->CurrentHealth;
  engine.Find("Player")->SetPosition({pivot.x, 1.7f, 0});
  RunFor(1.0f);
  EXPECT_LE(health->CurrentHealth, before - 7);
}

// A gate shut for its first second stops the player walking into it; once it
// opens they walk through.
TEST_F(CastlePrefabsTest, TimedGateStopsThePlayerUntilItOpens) {
  MiniMap m = Room();
  m.Put("timed_gate", 8, 9, {{"Height", 3}, {"Closed", 1.0}, {"Open", 1.5}}).Name("Portcullis");
  Load(m);
  tz::GameObject* player = engine.Find("Player");
  auto* solid = engine.Find("Portcullis")->GetComponent<tz::Collider2D>();
  EXPECT_FLOAT_EQ(solid->Bounds().h, 3);
  EXPECT_FLOAT_EQ(solid->Bounds().MinX(), 8);
  engine.input().SetButton("Right", true);
  RunFor(0.8f);
  EXPECT_TRUE(solid->enabled());
  EXPECT_GT(player->position().x, 6.5f);
  EXPECT_LT(player->position().x, 7.66f) << "stopped at the bars";
  RunFor(0.6f);
  EXPECT_FALSE(solid->enabled());
  EXPECT_GT(player->position().x, 9.5f) << "walked through";
  engine.input().SetButton("Right", false);
  RunFor(1.5f);
  EXPECT_TRUE(solid->enabled()) << "shut again";
}

// A gate does not shut on the player: it waits, open, until they are through.
TEST_F(CastlePrefabsTest, TimedGateWaitsForThePlayerToPass) {
  MiniMap m = Room();
  m.Put("timed_gate", 8, 9, {{"Closed", 1.0}, {"Open", 1.0}, {"Phase", 1.0}}).Name("Portcullis");
  Load(m);
  tz::GameObject* player = engine.Find("Player");
  auto* solid = engine.Find("Portcullis")->GetComponent<tz::Collider2D>();
  EXPECT_FALSE(solid->enabled());
  for (int i = 0; i < 120; ++i) {
    player->SetPosition({8.5f, 1.7f, 0});
    engine.Tick();
  }
  EXPECT_FALSE(solid->enabled()) << "shut on the player";
  player->SetPosition({3, 1.7f, 0});
  RunFor(0.5f);
  EXPECT_TRUE(solid->enabled());
}

TEST_F(CastlePrefabsTest, BadTunablesNameTheirField) {
  struct Case {
    const char* type;
    MiniMap::Json props;
    const char* field;
  } cases[] = {
      {"crumble_platform", {{"Width", 0}}, "field \"Width\""},
      {"crumble_platform", {{"Delay", 0.0}}, "field \"Delay\""},
      {"blade", {{"Period", 0.1}}, "field \"Period\""},
      {"blade", {{"Angle", 120.0}}, "field \"Angle\""},
      {"timed_gate", {{"Height", 0}}, "field \"Height\""},
      {"timed_gate", {{"Open", 0.1}}, "field \"Open\""},
  };
  for (const Case& c : cases) {
    MiniMap m = Room();
    m.Put(c.type, 8, 5, c.props);
    tz::TiledResult res = tz::ParseTiledMap(m.Text(), "mini.tmj");
    ASSERT_TRUE(res.Ok());
    try {
      engine.Build([&] { tazu::BuildLevel(engine, std::move(*res.map), "mini.tmj"); });
      ADD_FAILURE() << c.type << " " << c.props.dump() << " built";
    } catch (const tz::MapError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
