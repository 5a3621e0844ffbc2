#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/MovingPlatform.h"
#include "platform/render/SpriteBank.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Scenes.h"
#include "scenes/SpriteArt.h"

namespace {

namespace fs = std::filesystem;

fs::path Repo() { return fs::path(TAZU_ASSET_DIR).parent_path(); }

nlohmann::json MapProps(const fs::path& map) {
  std::ifstream in(map);
  nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  nlohmann::json out = nlohmann::json::object();
  if (m.is_discarded()) return out;
  for (auto& p : m.value("properties", nlohmann::json::array())) out[p["name"].get<std::string>()] = p["value"];
  return out;
}

int CountObjects(const fs::path& map, const std::string& type, const std::string& chestType = "") {
  std::ifstream in(map);
  nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
  int n = 0;
  for (auto& layer : m.value("layers", nlohmann::json::array()))
    for (auto& o : layer.value("objects", nlohmann::json::array())) {
      if (o.value("type", "") != type) continue;
      if (chestType.empty()) {
        ++n;
        continue;
      }
      for (auto& p : o.value("properties", nlohmann::json::array()))
        if (p.value("name", "") == "Type" && p.value("value", "") == chestType) ++n;
    }
  return n;
}

// Every level scene the game registers has its map, builds, has a script that
// finishes it and one that loses it, and from Level 4 on real goals: kills,
// enough free chests for the chest goal, and time thresholds.
TEST(WorldLevels, EveryLevelHasItsMapScriptsAndGoals) {
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  int levels = 0;
  for (int n = 1; n <= 18; ++n) {
    std::string scene = "Level " + std::to_string(n);
    if (!engine.scenes().IsRegistered(scene)) continue;
    ++levels;
    SCOPED_TRACE(scene);
    fs::path map = fs::path(TAZU_ASSET_DIR) / "levels" / ("level" + std::to_string(n) + ".tmj");
    ASSERT_TRUE(fs::exists(map));
    EXPECT_TRUE(engine.LoadSceneNow(scene));
    const std::string stem = "level" + std::to_string(n);
    EXPECT_TRUE(fs::exists(Repo() / "scripts" / (stem + "_finish.tzs")));
    EXPECT_TRUE(fs::exists(Repo() / "scripts" / (stem + "_gameover.tzs")));
    if (n < 4) continue;
    nlohmann::json props = MapProps(map);
    EXPECT_GT(props.value("mobsRequeridos", 0), 0);
    int chests = props.value("cofresRequeridos", 0);
    EXPECT_GT(chests, 0);
    EXPECT_GE(CountObjects(map, "chest", "gratis"), chests) << "not enough free chests for the goal";
    EXPECT_FALSE(props.value("lapsoTiempo", std::string()).empty());
  }
  EXPECT_GE(levels, 3);
}

// The first world is complete: every level the catalogue lists on world page 1
// names a map that exists, so each one registers and the test above covers it.
TEST(WorldLevels, EveryFirstWorldLevelHasAMap) {
  const tazu::LevelCatalog& cat = tazu::LevelCatalog::Game();
  int first = 0;
  for (const tazu::LevelEntry& l : cat.Levels()) {
    if (l.world != 1) continue;
    ++first;
    SCOPED_TRACE(l.scene);
    EXPECT_FALSE(l.map.empty()) << "listed without a map";
    EXPECT_TRUE(cat.HasMap(l));
  }
  EXPECT_GT(first, 0);
}

// Every level that loads draws only art that exists: each tile of its map and
// each backdrop layer, with its look's suffix, is a sprite the art defines;
// moving boards wear their look's board where the art has one.
TEST(WorldLevels, EveryLevelsTilesAndBackdropHaveArt) {
  tz::SpriteBank bank;
  bank.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  tz::Engine engine;
  engine.Get<tazu::SpriteArt>().bank = &bank;
  tazu::RegisterScenes(engine);
  int castleBoards = 0;
  int checked = 0;
  for (const tazu::LevelEntry& l : tazu::LevelCatalog::Game().Levels()) {
    if (!engine.scenes().IsRegistered(l.scene)) continue;
    SCOPED_TRACE(l.scene);
    ASSERT_TRUE(engine.LoadSceneNow(l.scene));
    tz::GameObject* tiles = engine.Find("Tiles");
    ASSERT_NE(tiles, nullptr);
    auto* tm = tiles->GetComponent<tz::TileMapRenderer>();
    ASSERT_NE(tm, nullptr);
    EXPECT_FALSE(tm->sprites.empty());
    for (const std::string& s : tm->sprites) EXPECT_NE(bank.Find(s), nullptr) << "tile " << s;
    tz::GameObject* bg = engine.Find("Backdrop");
    ASSERT_NE(bg, nullptr);
    EXPECT_FALSE(bg->children().empty());
    for (tz::GameObject* layer : bg->children()) {
      auto* sr = layer->GetComponent<tz::SpriteRenderer>();
      ASSERT_NE(sr, nullptr);
      EXPECT_NE(bank.Find(sr->sprite), nullptr) << "backdrop " << sr->sprite;
    }
    const std::string look = MapProps(fs::path(TAZU_ASSET_DIR) / "levels" / l.map).value("backdrop", "meadow");
    const std::string board = bank.Find("platform.moving." + look) ? "platform.moving." + look : "platform.moving";
    for (tz::GameObject* o : engine.roots()) {
      if (!o->GetComponent<tz::MovingPlatform>()) continue;
      auto* sr = o->GetComponent<tz::SpriteRenderer>();
      ASSERT_NE(sr, nullptr) << o->name();
      EXPECT_EQ(sr->sprite, board) << o->name();
      castleBoards += sr->sprite == "platform.moving.castle";
    }
    ++checked;
  }
  EXPECT_GE(checked, 9);
  EXPECT_GT(castleBoards, 0);
}

// The boss level's arena is on its map and the script that beats the boss
// and the one that revisits it are there.
TEST(WorldLevels, BossLevelHasItsArenaAndScripts) {
  fs::path map = fs::path(TAZU_ASSET_DIR) / "levels" / "level9.tmj";
  EXPECT_EQ(CountObjects(map, "boss_arena"), 1);
  EXPECT_TRUE(fs::exists(Repo() / "scripts" / "level9_portal_only.tzs"));
}

// A level flagged Halloween in the catalogue holds the candy hunt on its map
// (one event numbered as the level, a ghost and candies to pick), and a level
// without the flag holds none of it.
TEST(WorldLevels, HalloweenFlagsAndMapsAgree) {
  const tazu::LevelCatalog& cat = tazu::LevelCatalog::Game();
  int flagged = 0;
  for (const tazu::LevelEntry& l : cat.Levels()) {
    if (l.map.empty()) continue;
    SCOPED_TRACE(l.scene);
    fs::path map = fs::path(TAZU_ASSET_DIR) / "levels" / l.map;
    const int events = CountObjects(map, "halloween_event");
    if (!l.halloween) {
      EXPECT_EQ(events + CountObjects(map, "ghost") + CountObjects(map, "candy"), 0);
      continue;
    }
    ++flagged;
    EXPECT_EQ(events, 1);
    EXPECT_EQ(CountObjects(map, "ghost"), 1);
    EXPECT_GE(CountObjects(map, "candy"), 2);
    std::ifstream in(map);
    nlohmann::json m = nlohmann::json::parse(in, nullptr, false);
    for (auto& layer : m.value("layers", nlohmann::json::array()))
      for (auto& o : layer.value("objects", nlohmann::json::array()))
        if (o.value("type", "") == "halloween_event") {
          for (auto& p : o.value("properties", nlohmann::json::array())) {
            if (p.value("name", "") == "Level") {
              EXPECT_EQ(p.value("value", 0), l.number);
            }
          }
        }
  }
  EXPECT_GE(flagged, 3);
}

// The last level holds the final boss's arena, leads to the ending, and has
// the scripts that beat the boss, revisit it and reach the ending with 54 stars.
TEST(WorldLevels, LastLevelHasTheFinalBossAndLeadsToTheEnding) {
  fs::path map = fs::path(TAZU_ASSET_DIR) / "levels" / "level18.tmj";
  EXPECT_EQ(CountObjects(map, "boss_arena"), 1);
  EXPECT_EQ(tazu::LevelCatalog::Game().Next("Level 18"), "Final");
  for (const char* s : {"final_boss.tzs", "all_stars_ending.tzs"}) EXPECT_TRUE(fs::exists(Repo() / "scripts" / s)) << s;
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  EXPECT_TRUE(engine.scenes().IsRegistered("Final"));
}

}  // namespace
