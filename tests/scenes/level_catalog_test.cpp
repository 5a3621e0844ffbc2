#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/NivelNumber.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/framework/ProgressManager.h"
#include "platform/render/Font.h"
#include "platform/render/Png.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBank.h"
#include "platform/services/Localization.h"
#include "presentation/SceneGlue.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Scenes.h"
#include "scenes/tiled/PropertyReader.h"
#include "scenes/tiled/TiledMap.h"

namespace {

using tazu::LevelCatalog;
using tazu::LevelEntry;

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// The game's catalogue reads cleanly: levels numbered 1, 2, 3... in order,
// every world listed with levels on its page and a title in both languages,
// and an ending that is a scene of the game.
TEST(LevelCatalog, GameCatalogueIsSound) {
  const LevelCatalog& cat = LevelCatalog::Game();
  EXPECT_TRUE(cat.Problems().empty()) << cat.Problems().front();
  ASSERT_FALSE(cat.Levels().empty());
  for (size_t i = 0; i < cat.Levels().size(); ++i) EXPECT_EQ(cat.Levels()[i].number, static_cast<int>(i) + 1);
  ASSERT_FALSE(cat.Worlds().empty());
  for (const std::string lang : {"es", "en"}) {
    nlohmann::json texts = ReadJson(std::string(TAZU_ASSET_DIR) + "/i18n/" + lang + ".json");
    ASSERT_TRUE(texts.is_object()) << lang;
    for (const auto& w : cat.Worlds()) {
      EXPECT_FALSE(cat.World(w.page).empty()) << "world " << w.page;
      EXPECT_TRUE(texts.contains(w.key)) << lang << ".json has no title for world " << w.page << " (\"" << w.key << "\")";
    }
  }
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  EXPECT_TRUE(engine.scenes().IsRegistered(cat.Ending())) << cat.Ending();
}

// Every level that claims a map has it, registers as its scene, and its map
// holds only what is its own: its scene name, but neither a next scene nor a
// theme (those are the catalogue's).
TEST(LevelCatalog, MapsAgreeWithTheCatalogue) {
  const LevelCatalog& cat = LevelCatalog::Game();
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  int withMaps = 0;
  for (const LevelEntry& l : cat.Levels()) {
    if (l.map.empty()) {
      EXPECT_FALSE(cat.IsPlayable(engine, l.scene)) << l.scene;
      EXPECT_FALSE(engine.scenes().IsRegistered(l.scene)) << l.scene << " is registered without a map";
      continue;
    }
    ++withMaps;
    ASSERT_TRUE(cat.HasMap(l)) << l.scene << " claims the missing map " << l.map;
    EXPECT_TRUE(cat.IsPlayable(engine, l.scene)) << l.scene;
    tz::TiledResult res = tz::LoadTiledMap(cat.MapPath(l));
    ASSERT_TRUE(res.Ok()) << l.map << ": " << res.error.what();
    tz::PropertyReader mp(*res.map);
    EXPECT_EQ(mp.StringOr("sceneActual", l.scene), l.scene) << l.map;
    EXPECT_FALSE(mp.Has("sceneSiguiente")) << l.map;
    EXPECT_FALSE(mp.Has("idMusica")) << l.map;
  }
  EXPECT_GE(withMaps, 3);
  // Every registered level scene is a catalogued, playable level.
  for (const std::string& name : engine.scenes().Names())
    if (name.starts_with("Level ")) {
      EXPECT_TRUE(cat.IsPlayable(engine, name)) << name;
    }
}

// Each level leads to the one listed after it unless it names its own next
// scene; the last leads to the ending. A next scene that cannot load sends
// the run to the main menu instead.
TEST(LevelCatalog, NextFollowsTheListToTheEnding) {
  using Json = nlohmann::json;
  Json doc = {{"worlds", {{{"page", 1}, {"key", "w"}}}},
              {"levels",
               {{{"scene", "A"}, {"world", 1}, {"number", 1}},
                {{"scene", "B"}, {"world", 1}, {"number", 2}, {"next", "Inicio"}},
                {{"scene", "C"}, {"world", 1}, {"number", 3}}}},
              {"ending", "Final"}};
  LevelCatalog cat = LevelCatalog::FromJson(doc, "next.json");
  ASSERT_TRUE(cat.Problems().empty()) << cat.Problems().front();
  EXPECT_EQ(cat.Next("A"), "B");
  EXPECT_EQ(cat.Next("B"), "Inicio");
  EXPECT_EQ(cat.Next("C"), "Final");
  EXPECT_EQ(cat.Next("Z"), "");
  tz::Engine engine;
  engine.scenes().Register("Inicio", [](tz::Engine&) {});
  // A and C have no map, so they cannot load; the ending is not registered here.
  EXPECT_EQ(cat.NextToLoad(engine, "A"), "StartScreenTazu");
  EXPECT_EQ(cat.NextToLoad(engine, "B"), "Inicio");
  EXPECT_EQ(cat.NextToLoad(engine, "C"), "StartScreenTazu");
  engine.scenes().Register("Final", [](tz::Engine&) {});
  EXPECT_EQ(cat.NextToLoad(engine, "C"), "Final");
  EXPECT_EQ(cat.MaxStars(), 9);
  // The game's: Level 3 goes on to Level 4, the last level to the ending.
  const LevelCatalog& game = LevelCatalog::Game();
  EXPECT_EQ(game.Next("Level 3"), "Level 4");
  EXPECT_EQ(game.Next(game.Levels().back().scene), game.Ending());
}

// The progress list the game starts from is the catalogue's level list: every
// level in order, three star flags each, only the first unlocked.
TEST(LevelCatalog, ProgressDefaultsFollowTheCatalogue) {
  const LevelCatalog& cat = LevelCatalog::Game();
  auto defaults = cat.DefaultProgress();
  ASSERT_EQ(defaults.size(), cat.Levels().size());
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(defaults[i].SceneName, cat.Levels()[i].scene);
    EXPECT_EQ(defaults[i].LevelUnlocked, i == 0);
    EXPECT_EQ(defaults[i].CollectedStars.size(), 3u);
  }
  EXPECT_EQ(cat.MaxStars(), 3 * static_cast<int>(defaults.size()));
}

TEST(LevelCatalog, BadEntriesAreReported) {
  using Json = nlohmann::json;
  auto level = [](const char* scene, int number) {
    return Json{{"scene", scene}, {"map", ""}, {"world", 1}, {"number", number}, {"difficulty", "facil"}};
  };
  auto with = [&](const char* field, Json value) {
    Json j = level("Level 2", 2);
    j[field] = std::move(value);
    return j;
  };
  struct Case {
    const char* name;
    Json extra;  // a second level after a sound "Level 1"
    const char* problem;
    size_t kept;
  } cases[] = {
      {"twice", level("Level 1", 2), "listed twice", 1},
      {"same_number", level("Level 2", 1), "number 1 used twice", 2},
      {"path_in_map", with("map", "../../etc/passwd.tmj"), "not a plain .tmj", 2},
      {"folder_in_map", with("map", "sub/level.tmj"), "not a plain .tmj", 2},
      {"difficulty", with("difficulty", "brutal"), "difficulty", 2},
      {"world", with("world", 7), "world 7 is not listed", 2},
      {"no_number", Json{{"scene", "Level 2"}, {"world", 1}}, "Level 2", 1},
      {"not_object", Json(3), "not an object", 1},
  };
  for (auto& c : cases) {
    Json doc = {{"worlds", {{{"page", 1}, {"key", "a"}}}}, {"levels", {level("Level 1", 1), c.extra}}};
    LevelCatalog cat = LevelCatalog::FromJson(doc, "test.json");
    ASSERT_EQ(cat.Problems().size(), 1u) << c.name;
    EXPECT_NE(cat.Problems()[0].find(c.problem), std::string::npos) << c.name << ": " << cat.Problems()[0];
    EXPECT_EQ(cat.Levels().size(), c.kept) << c.name;
    for (auto& l : cat.Levels()) EXPECT_TRUE(l.map.empty() || l.map.find('/') == std::string::npos) << c.name;
  }
  // Worlds and the ending.
  struct WorldCase {
    const char* name;
    Json doc;
    const char* problem;
  } worldCases[] = {
      {"no_key", {{"worlds", {{{"page", 1}}}}, {"levels", {level("Level 1", 1)}}}, "world 1: no title key"},
      {"page_twice",
       {{"worlds", {{{"page", 1}, {"key", "a"}}, {{"page", 1}, {"key", "b"}}}}, {"levels", {level("Level 1", 1)}}},
       "world 1: listed twice"},
      {"ending", {{"worlds", {{{"page", 1}, {"key", "a"}}}}, {"levels", {level("Level 1", 1)}}, {"ending", 3}},
       "the ending is not a scene name"},
  };
  for (auto& c : worldCases) {
    LevelCatalog cat = LevelCatalog::FromJson(c.doc, "test.json");
    ASSERT_EQ(cat.Problems().size(), 1u) << c.name;
    EXPECT_NE(cat.Problems()[0].find(c.problem), std::string::npos) << c.name << ": " << cat.Problems()[0];
    EXPECT_EQ(cat.Levels().size(), 1u) << c.name;
  }
  // Pages come in page order, whatever the file's order.
  LevelCatalog shuffled = LevelCatalog::FromJson(
      {{"worlds", {{{"page", 2}, {"key", "b"}}, {{"page", 1}, {"key", "a"}}}}, {"levels", {level("Level 1", 1)}}}, "t");
  ASSERT_EQ(shuffled.Worlds().size(), 2u);
  EXPECT_EQ(shuffled.Worlds()[0].key, "a");
  EXPECT_FALSE(LevelCatalog::FromJson(Json::array(), "x").Problems().empty());
  EXPECT_FALSE(LevelCatalog::FromFile("/nonexistent/levels.json").Problems().empty());
}

}  // namespace

namespace {

// What the level menu shows of one page: each cell's name, number, scene and
// difficulty, and its lock.
std::vector<std::string> PageCells(tz::Engine& e, int page) {
  std::vector<std::string> out;
  tz::GameObject* p = e.FindPath("Menu/World" + std::to_string(page), true);
  if (!p) return out;
  for (tz::GameObject* cell : p->children()) {
    auto* lb = cell->GetComponent<LevelButton>();
    auto* nn = cell->GetComponent<NivelNumber>();
    if (!lb || !nn) continue;
    out.push_back(cell->name() + " " + std::to_string(nn->_queNivelEs) + " " + lb->SceneName + " " +
                  nn->_dificultadNivel + (lb->LockIcon->activeSelf() ? " locked" : ""));
  }
  return out;
}

// The game's catalogue with the third world of tests/fixtures/third_world
// (two levels) appended.
LevelCatalog ThirdWorldCatalogue() {
  nlohmann::json doc = ReadJson(std::string(TAZU_ASSET_DIR) + "/levels/levels.json");
  nlohmann::json extra = ReadJson(std::string(TAZU_SOURCE_DIR) + "/tests/fixtures/third_world/levels.json");
  for (auto& w : extra["worlds"]) doc["worlds"].push_back(w);
  for (auto& l : extra["levels"]) doc["levels"].push_back(l);
  LevelCatalog cat = LevelCatalog::FromJson(doc, "third_world");
  cat.levelDir = std::string(TAZU_ASSET_DIR) + "/levels";
  return cat;
}

class ThirdWorldTest : public ::testing::Test {
 protected:
  // Opens the level menu in `engine` (with `catalog` when given) in English,
  // "world3" titled "Islands", and runs it past the star count.
  static void OpenMenu(tz::Engine& engine, const LevelCatalog* catalog) {
    if (catalog) LevelCatalog::Use(engine, *catalog);
    tazu::RegisterScenes(engine);
    tz::Localization::SetLanguage("en");
    std::ifstream in(std::string(TAZU_ASSET_DIR) + "/i18n/en.json");
    nlohmann::json en = nlohmann::json::parse(in);
    en["world3"] = "Islands";
    ASSERT_TRUE(tz::Localization::LoadText("en", en.dump()));
    ASSERT_TRUE(engine.LoadSceneNow("Niveles"));
    for (int i = 0; i < 62; ++i) engine.Tick();
  }
  static bool Tap(tz::Engine& e, const std::string& path) {
    tz::GameObject* o = e.FindPath(path);
    auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
    return b && b->Click();
  }
  static std::string Label(tz::Engine& e, const std::string& path) {
    tz::GameObject* o = e.FindPath(path, true);
    auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
    return t ? t->text : "<no " + path + ">";
  }
};

// A third world in the catalogue is a third page of the level menu: its title
// translated, its two levels on it and launchable, the ones before leading on
// to it, and the first two pages as they were.
TEST_F(ThirdWorldTest, AThirdWorldIsAThirdPageOfTheMenu) {
  std::vector<std::string> before[2];
  {
    tz::MemoryPrefStore store;
    tz::Engine engine{tz::EngineConfig{&store}};
    OpenMenu(engine, nullptr);
    for (int p = 0; p < 2; ++p) before[p] = PageCells(engine, p + 1);
    EXPECT_EQ(engine.FindPath("Menu/World3", true), nullptr);
  }
  LevelCatalog cat = ThirdWorldCatalogue();
  ASSERT_TRUE(cat.Problems().empty()) << cat.Problems().front();
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  OpenMenu(engine, &cat);
  // Nothing else changed: the first two pages hold the same cells.
  for (int p = 0; p < 2; ++p) EXPECT_EQ(PageCells(engine, p + 1), before[p]) << "page " << p + 1;
  EXPECT_EQ(PageCells(engine, 3),
            (std::vector<std::string>{"Level19 19 Level 19 dificil locked", "Level20 20 Level 20 dificil locked"}));
  EXPECT_EQ(Label(engine, "Menu/Total"), "0 /60");
  // Page 3, two pages on, titled in the player's language; the middle page
  // offers both page buttons on the way.
  ASSERT_TRUE(Tap(engine, "Menu/Next"));
  EXPECT_TRUE(engine.FindPath("Menu/Back") && engine.FindPath("Menu/Next"));
  ASSERT_TRUE(Tap(engine, "Menu/Next"));
  EXPECT_EQ(Label(engine, "Menu/WorldTitle"), "Islands");
  EXPECT_TRUE(engine.FindPath("Menu/World3/Level19/Button"));
  EXPECT_EQ(engine.FindPath("Menu/World2/Level10/Button"), nullptr);
  EXPECT_EQ(engine.FindPath("Menu/Next"), nullptr);
  {
    tz::SpriteBank sprites;
    sprites.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
    tz::Font font;
    font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt");
    tz::SceneRenderer renderer(sprites, font);
    tz::Bitmap frame(tz::SceneRenderer::kWidth, tz::SceneRenderer::kHeight);
    renderer.Render(engine, frame);
    std::filesystem::create_directories(std::string(TAZU_SOURCE_DIR) + "/build/screenshots");
    tz::WritePng(frame, std::string(TAZU_SOURCE_DIR) + "/build/screenshots/level_menu_third_world.png");
  }
  // Level 18 leads on to the new world, whose last level leads to the ending.
  EXPECT_EQ(cat.Next("Level 18"), "Level 19");
  EXPECT_EQ(cat.Next("Level 19"), "Level 20");
  EXPECT_EQ(cat.Next("Level 20"), "Final");
  // Once Level 18 is finished, Level 19 opens from its page and launches.
  auto* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  ASSERT_NE(pm->Find("Level 19"), nullptr);
  pm->Find("Level 19")->LevelUnlocked = true;
  engine.FindPath("Menu/World3/Level19")->GetComponent<LevelButton>()->Refresh();
  ASSERT_TRUE(Tap(engine, "Menu/World3/Level19/Button"));
  EXPECT_EQ(Label(engine, "Menu/Details/Number"), "19");
  ASSERT_TRUE(Tap(engine, "Menu/Details/Play"));
  for (int i = 0; i < 120 && engine.ActiveSceneName() != "Level 19"; ++i) engine.Tick();
  ASSERT_EQ(engine.ActiveSceneName(), "Level 19");
  engine.Tick();
  ASSERT_NE(TheManager::_instance.Get(), nullptr);
  EXPECT_EQ(TheManager::_instance->_sceneActual, "Level 19");
  EXPECT_EQ(TheManager::_instance->_sceneSiguiente, "Level 20");
  EXPECT_EQ(TheManager::_instance->_idMusica, 4);
  EXPECT_TRUE(engine.scenes().IsRegistered("Level 20"));
}

}  // namespace

namespace {

// The main menu's debug function 7 sizes the progress list by the catalogue:
// Level 6 finished, the list as long as the game's levels, the last entry
// named for the last level (new entries in between have no name).
TEST(LevelCatalog, DebugProgressListFollowsTheCatalogue) {
  for (bool third : {false, true}) {
    SCOPED_TRACE(third ? "third world" : "game");
    tz::MemoryPrefStore store;
    tz::Engine engine{tz::EngineConfig{&store}};
    LevelCatalog cat = third ? ThirdWorldCatalogue() : LevelCatalog::Game();
    LevelCatalog::Use(engine, cat);
    tazu::RegisterScenes(engine);
    ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
    engine.Tick();
    auto* debug = engine.FindObjectOfType<GlobalScript>();
    ASSERT_NE(debug, nullptr);
    auto* pm = tz::ProgressManager::Instance.Get();
    ASSERT_NE(pm, nullptr);
    pm->Levels.resize(7);
    debug->_idFunc = 7;
    engine.input().SetKey("Q", true);
    engine.Tick();
    engine.input().SetKey("Q", false);
    ASSERT_EQ(pm->Levels.size(), cat.Levels().size());
    EXPECT_TRUE(pm->Levels[5].LevelComplete);
    EXPECT_EQ(pm->Levels.back().SceneName, cat.Levels().back().scene);
    EXPECT_EQ(pm->Levels[8].SceneName, "");
  }
}

}  // namespace
