#pragma once
// Small level maps written in a test and built through the real level builder:
// ground rows as text ('#' solid, '-' one-way, '^' spikes, '.' empty, top row
// first), objects placed by tile, and map properties. The scene is registered
// under `scene` (a catalogued name such as "Level 1" keeps the progress list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Pause.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/tiled/TiledMap.h"

struct MiniMap {
  using Json = nlohmann::json;
  std::vector<std::string> rows;
  Json objects = Json::array();
  Json properties = Json::array();

  // An object standing on the tile row `groundRow` (its top edge) at tile column `x`.
  MiniMap& Put(const std::string& type, int x, int groundRow, Json props = Json::object()) {
    Json o = {{"id", objects.size() + 1}, {"name", type}, {"type", type}, {"x", x * 16 + 8}, {"y", groundRow * 16},
              {"width", 0},           {"height", 0},     {"point", true}};
    AddProps(o, props);
    objects.push_back(o);
    return *this;
  }
  // Renames the object placed last ("start" is the checkpoint without a flag).
  MiniMap& Name(const std::string& name) {
    objects.back()["name"] = name;
    return *this;
  }
  // An area object of `w` x `h` tiles whose top-left tile is (x, y).
  MiniMap& Area(const std::string& type, int x, int y, int w, int h, Json props = Json::object()) {
    Json o = {{"id", objects.size() + 1}, {"name", type}, {"type", type}, {"x", x * 16}, {"y", y * 16},
              {"width", w * 16},      {"height", h * 16}};
    AddProps(o, props);
    objects.push_back(o);
    return *this;
  }
  MiniMap& Property(const std::string& name, Json value) {
    const char* type = value.is_string() ? "string" : value.is_number_integer() ? "int" : "float";
    properties.push_back({{"name", name}, {"type", type}, {"value", value}});
    return *this;
  }

  std::string Text() const {
    const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
    Json data = Json::array();
    for (const std::string& r : rows)
      for (char c : r) data.push_back(c == '#' ? 1 : c == '-' ? 2 : c == '^' ? 3 : 0);
    auto tile = [](int id, const char* sprite, const char* collision) {
      return Json{{"id", id},
                  {"properties",
                   {{{"name", "sprite"}, {"type", "string"}, {"value", sprite}},
                    {{"name", "collision"}, {"type", "string"}, {"value", collision}}}}};
    };
    Json map = {{"type", "map"},          {"orientation", "orthogonal"}, {"infinite", false}, {"width", w},
                {"height", h},            {"tilewidth", 16},             {"tileheight", 16},  {"properties", properties},
                {"tilesets",
                 {{{"firstgid", 1},
                   {"name", "mini"},
                   {"tilewidth", 16},
                   {"tileheight", 16},
                   {"tilecount", 3},
                   {"tiles",
                    {tile(0, "tile.grass_top", "solid"), tile(1, "tile.oneway", "oneway"),
                     tile(2, "tile.spikes", "hazard")}}}}},
                {"layers",
                 {{{"id", 1}, {"name", "ground"}, {"type", "tilelayer"}, {"width", w}, {"height", h}, {"data", data}},
                  {{"id", 2}, {"name", "objects"}, {"type", "objectgroup"}, {"objects", objects}}}}};
    return map.dump();
  }

 private:
  static void AddProps(Json& o, const Json& props) {
    if (props.empty()) return;
    Json list = Json::array();
    for (auto& [k, v] : props.items()) {
      const char* type = v.is_string() ? "string" : v.is_number_integer() ? "int" : "float";
      list.push_back({{"name", k}, {"type", type}, {"value", v}});
    }
    o["properties"] = list;
  }
};

class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tazu::RegisterScenes(engine);
  }
  // Builds `map` as scene `scene` through the level builder and runs the first frame.
  void Load(const MiniMap& map, const std::string& scene = "Level 1") {
    std::string text = map.Text();
    engine.scenes().Register(scene, [text](tz::Engine& e) {
      tz::TiledResult res = tz::ParseTiledMap(text, "mini.tmj");
      if (!res.Ok()) throw res.error;
      tazu::BuildLevel(e, std::move(*res.map), "mini.tmj");
    });
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    engine.Tick();
  }
  void RunFor(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick();
  }
  void Hold(const char* button, float seconds) {
    engine.input().SetButton(button, true);
    RunFor(seconds);
    engine.input().SetButton(button, false);
    engine.Tick();
  }
  std::string Label(const char* path) {
    tz::GameObject* o = engine.FindPath(path, true);
    auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
    return t ? t->text : "<no " + std::string(path) + ">";
  }

  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;
};
