// Numbers a level map sets are bounded when the level is built: a size, a
// count or a position far outside the map is a map error naming the place,
// never a huge allocation or an endless physics sweep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/tiled/TiledMap.h"

namespace {

using nlohmann::json;

// Parses the shipped level afresh on each call, so a case edits its own copy and leaves nothing
// behind for the next. A missing or malformed file makes json::parse throw, which fails the test
// before any build.
json LevelOne() {
  std::ifstream in(std::string(TAZU_ASSET_DIR) + "/levels/level1.tmj");
  return json::parse(in);
}

// Changes a property the map already has. An unknown name alters nothing, so the level would build
// and the case would end at "built".
void SetMapProperty(json& map, const std::string& name, json value) {
  for (auto& p : map["properties"])
    if (p["name"] == name) p["value"] = std::move(value);
}

// Returns a pointer into `map` itself, so writes through it edit the map. The contains() check
// keeps operator[] from adding a null "objects" to tile layers. The cases dereference the result
// directly, so level 1 must keep objects named "player" and "coin".
json* FindObject(json& map, const std::string& name) {
  for (auto& layer : map["layers"])
    if (layer.contains("objects"))
      for (auto& o : layer["objects"])
        if (o["name"] == name) return &o;
  return nullptr;
}

struct BoundCase {
  const char* name;
  std::function<void(json&)> change;
  const char* expect;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class MapBoundsTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(MapBoundsTest, BuildFailsWithAMapError) {
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  json map = LevelOne();
  GetParam().change(map);
  auto dir = std::filesystem::temp_directory_path() / "tazu_map_bounds";
  std::filesystem::create_directories(dir);
  std::string path = (dir / (std::string(GetParam().name) + ".tmj")).string();
  // The temporary stream closes at the end of this statement, so the whole map is on disk before
  // BuildLevel opens it.
  std::ofstream(path) << map.dump();
  try {
    engine.Build([&] { tazu::BuildLevel(engine, path); });
    // Reached when nothing was thrown. The failure is non-fatal, so the file is still removed
    // below.
    ADD_FAILURE() << "built";
  } catch (const tz::MapError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().expect), std::string::npos) << what;
  }
  std::filesystem::remove(path);
}

// Each `expect` is a substring of the message: 1 sits just under the lower bound of 2..1000, and
// the player case stops at "(id " so it does not depend on the object's number.
const BoundCase kBounds[] = {
    {"ExpTableLength", [](json& m) { SetMapProperty(m, "expLength", 2147483647); },
     "field \"expLength\": 2147483647 is out of range 2..1000"},
    {"ExpTableTooShort", [](json& m) { SetMapProperty(m, "expLength", 1); }, "field \"expLength\": 1 is out of range"},
    {"NegativeChestGoal", [](json& m) { SetMapProperty(m, "cofresRequeridos", -1); },
     "field \"cofresRequeridos\": -1 is out of range"},
    {"HugeKillGoal", [](json& m) { SetMapProperty(m, "mobsRequeridos", 2000000000); },
     "field \"mobsRequeridos\": 2000000000 is out of range"},
    {"PlayerFarBelow", [](json& m) { (*FindObject(m, "player"))["y"] = 4e10; },
     "object \"player\" (id "},
    {"CoinFarAway", [](json& m) { (*FindObject(m, "coin"))["x"] = -1e30; }, "px is outside the map"},
};

// The names become test name suffixes and file names, so they must be unique and use letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Level, MapBoundsTest, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
