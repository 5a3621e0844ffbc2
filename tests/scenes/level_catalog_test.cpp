/*
 * Checks the level catalogue from two sides. The game's own catalogue is compared with the map
 * files, the scenes registered in an engine and the default progress list, so a level added in one
 * place but not the others fails here. Small JSON documents with one defect each then show that
 * bad data is reported through Problems() while the sound level beside it is kept.
 */
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "core/ProgressManagerTazu.h"
#include "platform/engine/Engine.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Scenes.h"
#include "scenes/tiled/PropertyReader.h"
#include "scenes/tiled/TiledMap.h"

namespace {

using tazu::LevelCatalog;
using tazu::LevelEntry;

// The game's catalogue reads cleanly: 18 levels numbered 1..18 in order, nine
// on each of the two world pages, every world titled.
TEST(LevelCatalog, GameCatalogueIsSound) {
  const LevelCatalog& cat = LevelCatalog::Game();
  // The message after << is evaluated only on failure, so front() is never called on an empty
  // list.
  EXPECT_TRUE(cat.Problems().empty()) << cat.Problems().front();
  ASSERT_EQ(cat.Levels().size(), static_cast<size_t>(kTazuLevelCount));
  for (size_t i = 0; i < cat.Levels().size(); ++i) EXPECT_EQ(cat.Levels()[i].number, static_cast<int>(i) + 1);
  ASSERT_EQ(cat.Worlds().size(), 2u);
  for (const auto& w : cat.Worlds()) {
    // Worlds are looked up by their page value, not by their position in the list.
    EXPECT_EQ(cat.World(w.page).size(), 9u) << "world " << w.page;
    EXPECT_FALSE(w.title.empty());
    EXPECT_FALSE(w.key.empty());
  }
}

// Every level that claims a map has it, and the map agrees with the catalogue:
// its own scene name, its music theme, and a next scene that is either the
// level listed after it or a menu scene.
TEST(LevelCatalog, MapsAgreeWithTheCatalogue) {
  const LevelCatalog& cat = LevelCatalog::Game();
  tz::Engine engine;
  tazu::RegisterScenes(engine);
  int withMaps = 0;
  for (const LevelEntry& l : cat.Levels()) {
    if (l.map.empty()) {
      // A level without a map may be listed, but it must be neither playable nor registered as a
      // scene.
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
    // The fallback is the expected name, so a map may leave sceneActual out; only a different name
    // fails.
    EXPECT_EQ(mp.StringOr("sceneActual", l.scene), l.scene) << l.map;
    // Here the fallback is 1, not the catalogue's theme: a map without idMusica passes only if its
    // level is listed with theme 1.
    EXPECT_EQ(mp.IntOr("idMusica", 1), l.theme) << l.map;
    std::string next = mp.StringOr("sceneSiguiente", "StartScreenTazu");
    if (cat.Find(next)) {
      const LevelEntry* after = cat.Next(l.scene);
      // The last level has nothing after it, so its map fails here if it names any catalogued
      // level as next.
      ASSERT_NE(after, nullptr) << l.map;
      EXPECT_EQ(next, after->scene) << l.map << " skips or repeats a level";
    } else {
      EXPECT_TRUE(next == "Inicio" || next == "StartScreenTazu" || next == "Final") << l.map << ": next scene \"" << next
                                                                 << "\" is neither a level, a menu nor the ending";
      EXPECT_TRUE(engine.scenes().IsRegistered(next)) << next;
    }
  }
  // Keeps the loop from passing on nothing: with every map field empty, the map checks above would
  // all be skipped.
  EXPECT_GE(withMaps, 3);
  // Every registered level scene is a catalogued, playable level.
  for (const std::string& name : engine.scenes().Names())
    if (name.starts_with("Level ")) {
      // The reverse direction: a scene registered under a level name but absent from the catalogue
      // is caught here.
      EXPECT_TRUE(cat.IsPlayable(engine, name)) << name;
    }
}

// The progress list the game starts from is the catalogue's level list.
TEST(LevelCatalog, ProgressDefaultsFollowTheCatalogue) {
  auto fromCatalogue = LevelCatalog::Game().DefaultProgress();
  auto defaults = DefaultTazuLevels();
  ASSERT_EQ(fromCatalogue.size(), defaults.size());
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(fromCatalogue[i].SceneName, defaults[i].SceneName);
    EXPECT_EQ(fromCatalogue[i].LevelUnlocked, defaults[i].LevelUnlocked);
  }
}

TEST(LevelCatalog, BadEntriesAreReported) {
  using Json = nlohmann::json;
  auto level = [](const char* scene, int number) {
    return Json{{"scene", scene}, {"map", ""}, {"world", 1}, {"number", number}, {"difficulty", "facil"}};
  };
  // Changes one field of an otherwise sound second level, so each such case should raise exactly
  // one problem.
  auto with = [&](const char* field, Json value) {
    Json j = level("Level 2", 2);
    j[field] = std::move(value);
    return j;
  };
  struct Case {
    const char* name;
    Json extra;  // a second level after a sound "Level 1"
    const char* problem;
    // Levels left after loading: 1 when the second entry is dropped (repeated scene, no number,
    // not an object), 2 when it is reported but stays.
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
    // Only page 1 is listed, which is what makes world 7 a problem.
    Json doc = {{"worlds", {{{"page", 1}, {"title", "A"}, {"key", "a"}}}}, {"levels", {level("Level 1", 1), c.extra}}};
    LevelCatalog cat = LevelCatalog::FromJson(doc, "test.json");
    ASSERT_EQ(cat.Problems().size(), 1u) << c.name;
    EXPECT_NE(cat.Problems()[0].find(c.problem), std::string::npos) << c.name << ": " << cat.Problems()[0];
    EXPECT_EQ(cat.Levels().size(), c.kept) << c.name;
    // An entry with a bad path is kept, but its map must not carry the folder part:
    // "sub/level.tmj" may not survive as written.
    for (auto& l : cat.Levels()) EXPECT_TRUE(l.map.empty() || l.map.find('/') == std::string::npos) << c.name;
  }
  // A root of the wrong type and a file that can't be opened must also end up as problems, not as
  // exceptions.
  EXPECT_FALSE(LevelCatalog::FromJson(Json::array(), "x").Problems().empty());
  EXPECT_FALSE(LevelCatalog::FromFile("/nonexistent/levels.json").Problems().empty());
}

}  // namespace
