// Every object type a level can name, placed from a small map through the real
// level builder, found with the components that make it work, and the new type
// names' own property errors.
#include <fstream>
#include <sstream>

#include "MapFixture.h"

#include "platform/engine/Ui.h"
#include "platform/framework/MovingPlatform.h"
#include "scenes/LevelBuilder.h"

namespace {

// A flat strip of ground, 40 tiles wide and 10 high; the player and the start
// checkpoint at column 2.
MiniMap Strip() {
  MiniMap m;
  for (int i = 0; i < 8; ++i) m.rows.push_back(std::string(40, '.'));
  m.rows.push_back(std::string(40, '#'));
  m.rows.push_back(std::string(40, '#'));
  m.Put("player", 2, 8).Put("checkpoint", 2, 8).Name("start");
  return m;
}

// The object of that name nearest the roots (breadth first), inactive ones too.
tz::GameObject* FindAnywhere(const std::vector<tz::GameObject*>& roots, const std::string& name) {
  std::vector<tz::GameObject*> level = roots;
  while (!level.empty()) {
    std::vector<tz::GameObject*> next;
    for (tz::GameObject* o : level) {
      if (o->name() == name) return o;
      next.insert(next.end(), o->children().begin(), o->children().end());
    }
    level.swap(next);
  }
  return nullptr;
}

// True when `o` has a component of that class ("Transform": any object).
bool HasComponent(const tz::GameObject* o, std::string_view type) {
  if (type == "Transform") return true;
  for (const auto& c : o->components())
    if (c->TypeName() == type) return true;
  return false;
}

struct Placement {
  const char* type;
  bool area;  // placed as a rectangle rather than a point
  MiniMap::Json props;
  // Objects the type builds, each "name:Component" (the component on it).
  std::vector<std::string> built;
};

const std::vector<Placement>& Placements() {
  static const std::vector<Placement> k = {
      {"player", false, {}, {"Player:Character", "Player:Health"}},
      {"checkpoint", false, {{"Order", 1}}, {"Checkpoint:CheckPoint", "Flag:SpriteRenderer"}},
      {"walker", false, {}, {"Walker:AIWalk", "Walker:MobExp"}},
      {"flyer", false, {}, {"Flyer:AIFly", "Flyer:MobExp"}},
      {"stone_enemy", false, {}, {"StoneEnemy:EnemigoPiedra", "StoneEnemy:MobExp"}},
      {"spike", false, {{"Damage", 3}}, {"Spike:FallingSpike", "Spike:DamageOnTouch"}},
      {"coin", false, {}, {"Coin:Moneda"}},
      {"potion", false, {}, {"Potion:Pocion"}},
      {"chest", false, {}, {"Chest:SpawnDrops"}},
      {"chest", false, {{"Type", "skill"}, {"Skill", "dash"}}, {"Chest:CofreAd"}},
      {"moving_platform", false, {{"Path", "0,0;3,0"}}, {"MovingPlatform:MovingPlatform"}},
      {"lever_platform", false, {{"Path", "0,2"}}, {"LeverPlatform:PlataformaBehavior", "Lever:ColisionDetector"}},
      {"bonus_block", false, {}, {"BonusBlock:BonusBlockTazu", "Target:Health"}},
      {"sign", false, {}, {"Sign:SpriteRenderer"}},
      {"finish", true, {}, {"Finish:Collider2D", "Arch:SpriteRenderer"}},
      {"boss_arena", true, {}, {"BossZone:ZonaBoss", "BossDoorTrigger:PuertaJefe", "BossExit:BossGlobal"}},
      {"boss_zone", true, {{"BossId", 2}}, {"BossZone:ZonaBoss", "BossExit:BossGlobal", "BossWake:DespiertaJefe"}},
      {"boss_door", true, {}, {"BossDoorTrigger:PuertaJefe", "BossDoor:TweenAnimation"}},
      {"portal", false, {}, {"Portal:SpriteRenderer"}},
      {"lovezone", true, {}, {"LoveZone:LoveFeed", "LoveZone:LoveStage"}},
      {"hearttarget", false, {}, {"HeartTarget:NivelTerminado"}},
      {"prince", false, {}, {"PrinceAnchor:PrinSpawn"}},
      {"npc", false, {}, {"Npc:NpcIdioma", "Npc:Collider2D"}},
      {"crumble_platform", false, {}, {"Crumble:CrumblingPlatform", "Bricks:Transform"}},
      {"blade", false, {}, {"Blade:SwingingBlade", "BladeMount:Transform"}},
      {"timed_gate", false, {}, {"Gate:TimedGate", "Bars:Transform"}},
      {"halloween_event", false, {{"Level", 3}}, {"Halloween:EventoHalloween"}},
      {"ghost", false, {}, {"Halloween:EventoHalloween", "GhostSpawn:Transform"}},
      {"candy", false, {}, {"Candies:CandySpawn"}},
      {"witch", true, {}, {"WitchWake:WitchWake", "Perch:Transform"}},
  };
  return k;
}

using PrefabPlacementTest = MapFixture;

TEST_F(PrefabPlacementTest, EveryTypeNameIsPlacedWithItsComponents) {
  for (const Placement& p : Placements()) {
    SCOPED_TRACE(p.type);
    MiniMap m = Strip();
    if (std::string(p.type) != "player") {
      if (p.area) m.Area(p.type, 12, 2, 12, 6, p.props);
      else m.Put(p.type, 14, 8, p.props);
      m.Name("");  // the family's own object name
    }
    Load(m);
    for (const std::string& b : p.built) {
      const std::string name = b.substr(0, b.find(':')), component = b.substr(b.find(':') + 1);
      tz::GameObject* o = FindAnywhere(engine.roots(), name);
      ASSERT_NE(o, nullptr) << "no object \"" << name << "\"";
      EXPECT_TRUE(HasComponent(o, component)) << name << " has no " << component;
    }
    EXPECT_FALSE(log.Contains("is not used"));
  }
}

// Each type name a map may use is placed above and listed in the README's
// table of placeable objects.
TEST_F(PrefabPlacementTest, EveryRegisteredTypeIsPlacedAndDocumented) {
  Load(Strip());  // the families register on the first build
  std::ifstream in(std::string(TAZU_SOURCE_DIR) + "/README.md");
  std::stringstream readme;
  readme << in.rdbuf();
  for (const auto& [name, factory] : tazu::Factories()) {
    if (name[0] == '#') continue;  // hooks, not placeable
    bool placed = false;
    for (const Placement& p : Placements()) placed = placed || name == p.type;
    EXPECT_TRUE(placed) << "\"" << name << "\" is not placed by this test";
    EXPECT_NE(readme.str().find("| `" + name + "`"), std::string::npos) << "\"" << name << "\" is not in the README";
  }
}

// Boards are told apart by name: the map's own name, else the tile column,
// the first unnamed one keeping the bare name.
TEST_F(PrefabPlacementTest, MovingPlatformsHaveUniqueNames) {
  MiniMap m = Strip();
  MiniMap::Json path = {{"Path", "0,0;3,0"}};
  m.Put("moving_platform", 10, 8, path).Put("moving_platform", 20, 8, path).Put("moving_platform", 30, 8, path);
  m.Put("moving_platform", 36, 8, path).Name("Drawbridge");
  Load(m);
  for (const char* name : {"MovingPlatform", "MovingPlatform20", "MovingPlatform30", "Drawbridge"}) {
    tz::GameObject* o = engine.Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->GetComponent<tz::MovingPlatform>(), nullptr) << name;
  }
  EXPECT_NEAR(engine.Find("MovingPlatform20")->position().x, 21.5f, 0.3f);  // column 20, board centre
}

// A lever the map stands on its own board rides with the board; one beside it stays.
TEST_F(PrefabPlacementTest, ALeverOnItsBoardRidesWithIt) {
  struct Case {
    float dx, dy;
    bool rides;
  } cases[] = {{1, 0.1f, true}, {2.4f, 0.3f, true}, {-2, 0, false}, {1, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    MiniMap m = Strip();
    m.Put("lever_platform", 14, 6, {{"Path", "6,0"}, {"LeverDx", c.dx}, {"LeverDy", c.dy}}).Name("Lift");
    Load(m);
    tz::GameObject* board = engine.Find("Lift");
    tz::GameObject* lever = FindAnywhere(engine.roots(), "Lever");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(lever, nullptr);
    const float boardX = board->position().x, leverX = lever->position().x;
    board->GetComponent<tz::MovingPlatform>()->AuthorizeMovement();
    RunFor(1);
    const float moved = board->position().x - boardX;
    EXPECT_GT(moved, 1.0f);
    EXPECT_NEAR(lever->position().x - leverX, c.rides ? moved : 0.0f, 0.01f);
  }
}

// A bad property of these types names the object and the field.
TEST_F(PrefabPlacementTest, BadPropertiesNameTheField) {
  struct Case {
    const char* type;
    bool area;
    MiniMap::Json props;
    const char* message;
    int width = 12;  // tiles, for areas
  } cases[] = {
      {"spike", false, {{"Speed", 0}}, "field \"Speed\": expected a positive speed"},
      // The boss paces between 2 tiles inside each wall: a narrower fight has no room.
      {"boss_zone", true, {}, "field \"width\": expected at least 4 tiles", 3},
      {"boss_arena", true, {}, "field \"width\": expected at least 4 tiles", 2},
      {"boss_zone", true, {{"BossId", 0}}, "field \"BossId\": expected a boss id of 1 or more"},
      {"boss_arena", true, {{"Health", 0}}, "field \"Health\": expected a positive health"},
      {"boss_door", true, {{"TriggerDx", 0}}, "field \"TriggerDx\": expected at least 0.5 tiles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    MiniMap m = Strip();
    if (c.area) m.Area(c.type, 12, 2, c.width, 6, c.props);
    else m.Put(c.type, 14, 8, c.props);
    tz::TiledResult res = tz::ParseTiledMap(m.Text(), "mini.tmj");
    ASSERT_TRUE(res.Ok()) << res.error.What();
    try {
      tazu::BuildLevel(engine, std::move(*res.map), "mini.tmj");
      ADD_FAILURE() << "built";
    } catch (const tz::MapError& e) {
      EXPECT_NE(e.What().find(c.message), std::string::npos) << e.What();
      EXPECT_NE(e.What().find(std::string("object \"") + c.type + "\""), std::string::npos) << e.What();
    }
  }
}

}  // namespace
