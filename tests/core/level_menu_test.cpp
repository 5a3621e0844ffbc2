// The level menu (level buttons, star total, details panel and launches), the
// world pages and the in-level pause buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/LevelAdmin.h"
#include "core/Mundos.h"
#include "core/NivelMenu.h"
#include "core/NivelNumber.h"
#include "core/ProfileKeys.h"
#include "core/ProgressManagerTazu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Events.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/LocalizedText.h"
#include "platform/services/Localization.h"
#include "platform/services/Settings.h"
#include "scenes/LevelCatalog.h"
#include "scenes/UiBuilder.h"
#include "../presentation/FakeAudio.h"

namespace {

using Flags = std::vector<bool>;

// Fixture for tests that assemble a small menu by hand. A test calls BuildMenu first, since the
// pointers below stay null until then, and then ticks once so the components start before it
// presses a button.
class LevelMenuTest : public ::testing::Test {
 protected:
  // Declared before the engine, which keeps its address: members are destroyed in reverse order,
  // so the store outlives the engine.
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;

  ProgressManagerTazu* progress = nullptr;
  NivelMenu* menu = nullptr;
  tz::LevelSelector* selector = nullptr;
  tz::GameObject* panel = nullptr;
  tz::Text* total = nullptr;
  tz::Text* number = nullptr;
  tz::LocalizedText* difficulty = nullptr;

  void SetUp() override {
    // The scenes are registered with empty builders, so a launch shows only as a change of the
    // active scene's name.
    for (const char* s : {"Level 1", "Level 2", "Level 5", "StartScreenTazu"})
      engine.scenes().Register(s, [](tz::Engine&) {});
  }

  // A menu with one level button per progress entry given (scene "Level n").
  void BuildMenu(std::vector<tz::ProgressManager::LevelProgress> levels, bool withLives = false, int lives = 1) {
    engine.Build([&] {
      if (withLives) {
        auto* lm = engine.CreateObject("Lives")->AddComponent<tz::LivesManager>();
        lm->MaximumLives = lm->CurrentLives = lives;
      }
      progress = engine.CreateObject("Progress")->AddComponent<ProgressManagerTazu>();
      progress->Levels = levels;
      tz::GameObject* canvas = engine.CreateObject("Menu");
      canvas->AddComponent<tz::Canvas>();
      menu = canvas->AddComponent<NivelMenu>();
      selector = canvas->AddComponent<tz::LevelSelector>();
      menu->_levelSel = selector;
      panel = engine.CreateObject("Details", canvas);
      // The panel starts hidden, so finding it active later proves that a press opened it.
      panel->SetActive(false);
      menu->_panelLevel = panel;
      number = engine.CreateObject("Number", panel)->AddComponent<tz::Text>();
      menu->_stageNumberText = number;
      tz::GameObject* d = engine.CreateObject("Difficulty", panel);
      d->AddComponent<tz::Text>();
      difficulty = d->AddComponent<tz::LocalizedText>();
      // The label starts on a key that differs from the "medio" given to the buttons below, so a
      // press visibly changes it.
      difficulty->key = "easy";
      menu->_dificultadText = difficulty;
      total = engine.CreateObject("Total", canvas)->AddComponent<tz::Text>();
      menu->_totalStarText = total;
      // That is 18 levels times 3 stars. The maximum is set by hand and not taken from the list,
      // so a menu with a single level still reads "1 /54".
      menu->_maxEstrellas = 54;  // the game's 18 levels
      for (size_t i = 0; i < levels.size(); ++i) {
        tz::GameObject* cell = engine.CreateObject("Level" + std::to_string(i + 1), canvas);
        auto* lb = cell->AddComponent<LevelButton>();
        lb->SceneName = levels[i].SceneName;
        lb->LockIcon = engine.CreateObject("Lock", cell);
        for (int s = 0; s < 3; ++s) lb->Stars.push_back(engine.CreateObject("Star", cell)->AddComponent<tz::Image>());
        auto* nn = cell->AddComponent<NivelNumber>();
        nn->_levelButton = lb;
        nn->_nivelMenu = menu;
        // The number is the one-based position in the list, not something read from the scene
        // name: a second "Level 5" entry added after 18 others gets number 19.
        nn->_queNivelEs = static_cast<int>(i) + 1;
        nn->_dificultadNivel = "medio";
        menu->_nivelNumber.push_back(nn);
      }
    });
  }
  static tz::ProgressManager::LevelProgress Entry(const std::string& scene, bool unlocked, Flags stars = {false, false, false}) {
    tz::ProgressManager::LevelProgress p;
    p.SceneName = scene;
    p.LevelUnlocked = unlocked;
    p.CollectedStars = std::move(stars);
    return p;
  }
  // The index is zero-based, so Button(0) is the first level. A bad index throws from at(), while
  // an empty slot in the list comes back as null.
  NivelNumber* Button(size_t i) { return menu->_nivelNumber.at(i).Get(); }
  // Time in these tests moves only through ticks: 58 of them stay just short of the menu's
  // one-second wait and 62 pass it.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
};

// --- star counts -----------------------------------------------------------

TEST_F(LevelMenuTest, FreshProfileShowsZeroOfFiftyFourAndStoresItAfterOneSecond) {
  BuildMenu(tazu::LevelCatalog::Game().DefaultProgress());
  Ticks(1);   // starts: the buttons count, the total is a second away
  Ticks(57);  // just under a second of game time
  // The total of a fresh profile is zero, which a plain read could not tell from a missing value,
  // so the test asks for the key itself.
  EXPECT_FALSE(store.HasKey("totalStars"));
  EXPECT_EQ(total->text, "");
  Ticks(4);
  EXPECT_EQ(total->text, "0 /54");
  ASSERT_TRUE(store.HasKey("totalStars"));
  EXPECT_EQ(kTotalStars.Get(), 0);
}

// The flags are counted, not read as a rank: true, false, true gives 2, although the third star is
// set.
TEST_F(LevelMenuTest, TwoStarsCountTwoWhicheverFlagsAreSet) {
  for (const Flags& f : {Flags{true, true, false}, Flags{true, false, true}, Flags{false, true, true}}) {
    // These locals hide the fixture's store and engine, so no flag pattern sees a total stored by
    // the one before it. The store again comes first because the engine points to it.
    tz::MemoryPrefStore s;
    tz::Engine e{tz::EngineConfig{&s}};
    for (const char* n : {"Level 1"}) e.scenes().Register(n, [](tz::Engine&) {});
    NivelMenu* m = nullptr;
    NivelNumber* nn = nullptr;
    e.Build([&] {
      e.CreateObject("Progress")->AddComponent<ProgressManagerTazu>()->Levels = {Entry("Level 1", true, f)};
      tz::GameObject* o = e.CreateObject("Menu");
      // This menu has no label, panel or selector, so the test also shows that counting and
      // storing the total do not depend on them.
      m = o->AddComponent<NivelMenu>();
      auto* lb = o->AddComponent<LevelButton>();
      lb->SceneName = "Level 1";
      nn = o->AddComponent<NivelNumber>();
      nn->_levelButton = lb;
      m->_nivelNumber.push_back(nn);
    });
    for (int i = 0; i < 62; ++i) e.Tick();
    EXPECT_EQ(nn->_estrellasTotales, 2) << f[0] << f[1] << f[2];
    EXPECT_EQ(m->_conteoEstrellas, 2);
    // The fallback of -1 keeps a total that was never stored apart from a stored zero.
    EXPECT_EQ(s.GetInt("totalStars", -1), 2);
  }
}

// Only five flags are set, yet the total is 7. Level 1 gives 3, the button for Level 5 finds both
// entries of its scene and gives 1 + 1 = 2, and the button built for the repeated entry gives the
// same 2 again.
TEST_F(LevelMenuTest, StarsAddUpOverLevelsAndOverRepeatedEntries) {
  auto levels = tazu::LevelCatalog::Game().DefaultProgress();
  levels[0].CollectedStars = {true, true, true};
  levels[4].CollectedStars = {true, false, false};
  levels.push_back(Entry("Level 5", true, {false, true, false}));  // a second entry for Level 5
  BuildMenu(levels);
  Ticks(62);
  EXPECT_EQ(Button(0)->_estrellasTotales, 3);
  EXPECT_EQ(Button(4)->_estrellasTotales, 2);
  // The menu sums over its buttons, and the repeated entry's button counts both entries too.
  EXPECT_EQ(total->text, "7 /54");
  EXPECT_EQ(kTotalStars.Get(), 7);
}

TEST_F(LevelMenuTest, LevelButtonShowsLockAndStarsFromTheProgressList) {
  auto levels = tazu::LevelCatalog::Game().DefaultProgress();
  // The gap in the middle shows that star images follow the flags by position: full, empty, full.
  // Filling them from the left by count would give full, full, empty.
  levels[0].CollectedStars = {true, false, true};
  BuildMenu(levels);
  Ticks(1);
  auto* first = Button(0)->_levelButton.Get();
  EXPECT_FALSE(first->LockIcon->activeSelf());
  EXPECT_EQ(first->Stars[0]->sprite, "star.full");
  EXPECT_EQ(first->Stars[1]->sprite, "star.empty");
  EXPECT_EQ(first->Stars[2]->sprite, "star.full");
  EXPECT_TRUE(Button(1)->_levelButton->LockIcon->activeSelf());
}

TEST_F(LevelMenuTest, MissingButtonInTheListIsLoggedAndSkipped) {
  BuildMenu({Entry("Level 1", true, {true, false, false})});
  // The empty slot is added after the build but before the first tick, so the menu meets it when
  // it sums the stars. The one star of the valid button must still reach the total.
  menu->_nivelNumber.push_back(nullptr);
  Ticks(62);
  EXPECT_EQ(total->text, "1 /54");
  EXPECT_TRUE(log.Contains("missing"));
}

// --- details panel ---------------------------------------------------------

TEST_F(LevelMenuTest, UnlockedLevelOpensTheDetailsPanel) {
  BuildMenu({Entry("Level 1", true), Entry("Level 2", false)});
  Ticks(1);
  // The press passes the button's scene to the selector and its number and difficulty to the menu,
  // which then fills the panel. The launch buttons later rely on that selector name.
  Button(0)->SetLevel();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(selector->LevelName, "Level 1");
  EXPECT_EQ(number->text, "1");
  EXPECT_EQ(menu->_dificultad, "medio");
  EXPECT_EQ(difficulty->key, "medio");
}

TEST_F(LevelMenuTest, LockedLevelPressIsIgnored) {
  BuildMenu({Entry("Level 1", true), Entry("Level 2", false)});
  Ticks(1);
  // A marker text, because an empty label could not show whether the press had written to it. The
  // checks below also require the menu's own selection fields to keep their initial values.
  number->text = "-";
  Button(1)->SetLevel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(selector->LevelName, "");
  EXPECT_EQ(number->text, "-");
  EXPECT_EQ(menu->_stageLevelNumber, 0);
  EXPECT_EQ(menu->_dificultad, "");
}

// The match is exact and case-sensitive. Only "facil" changes, to "easy"; the key "easy" is not
// itself a valid difficulty, so feeding a result back in gives no key.
TEST_F(LevelMenuTest, DifficultyKeysTable) {
  struct Row {
    const char* dificultad;
    std::optional<std::string_view> key;
  } rows[] = {{"facil", "easy"}, {"medio", "medio"}, {"dificil", "dificil"},
              {"", std::nullopt}, {"Facil", std::nullopt}, {"easy", std::nullopt}};
  for (const Row& r : rows) EXPECT_EQ(DificultadKey(r.dificultad), r.key) << r.dificultad;
}

TEST_F(LevelMenuTest, UnknownDifficultyKeepsTheLabelsKey) {
  BuildMenu({Entry("Level 1", true)});
  Ticks(1);
  // The rows share one label and depend on their order. "raro" is unknown and expects the
  // "dificil" left by the row before it, and the empty string expects the "easy" left by "facil".
  // Reordering the rows breaks the expected values.
  for (auto [d, expected] : {std::pair{"dificil", "dificil"}, {"raro", "dificil"}, {"facil", "easy"}, {"", "easy"}}) {
    menu->_dificultad = d;
    menu->SetearNivel("Level 1");
    EXPECT_EQ(difficulty->key, expected) << d;
  }
}

// --- launches --------------------------------------------------------------

TEST_F(LevelMenuTest, PlainLaunchCountsAPlayAndLoadsTheLevel) {
  BuildMenu({Entry("Level 1", true)});
  Ticks(1);
  // Selecting the level comes first, since the launch takes the scene name from the selector that
  // this press fills.
  Button(0)->SetLevel();
  menu->IrNivelSinExtra();
  EXPECT_EQ(kVecesJugadas.Get(), 1);
  EXPECT_TRUE(log.Has("jugaste 1"));
  EXPECT_FALSE(store.HasKey("Coins"));
  // The launch only requests the scene; the change is visible after the next tick. The play is
  // already counted before that.
  Ticks(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Level 1");
}

TEST_F(LevelMenuTest, ExtraLifeLaunchAddsCoinsAndAPlayAndSetsThreeLives) {
  // The values lie below, at and above three, to show that lives are set and not added or only
  // raised: 0 becomes 3, and 7 drops to 3.
  for (int before : {0, 1, 3, 7}) {
    tz::MemoryPrefStore s;
    tz::Engine e{tz::EngineConfig{&s}};
    e.scenes().Register("Level 1", [](tz::Engine&) {});
    // Both counters start above zero so that adding can be told from overwriting: 25 coins become
    // 35 and 4 plays become 5.
    s.SetInt("Coins", 25);
    s.SetInt("vecesJugadas", 4);
    NivelMenu* m = nullptr;
    tz::LivesManager* lm = nullptr;
    e.Build([&] {
      lm = e.CreateObject("Lives")->AddComponent<tz::LivesManager>();
      lm->MaximumLives = 5;
      lm->CurrentLives = before;
      tz::GameObject* o = e.CreateObject("Menu");
      m = o->AddComponent<NivelMenu>();
      auto* sel = o->AddComponent<tz::LevelSelector>();
      // The level is chosen by writing the selector directly, as this menu has no buttons or
      // details panel.
      sel->LevelName = "Level 1";
      m->_levelSel = sel;
    });
    e.Tick();
    // A fresh capture for this round, so a matching line from an earlier round cannot satisfy the
    // check.
    tz::LogCapture lines;
    m->GoLevelWithExtraLife();
    EXPECT_EQ(s.GetInt("Coins", 0), 35) << before;
    EXPECT_EQ(s.GetInt("vecesJugadas", 0), 5) << before;
    EXPECT_TRUE(lines.Has("jugaste 5"));
    EXPECT_EQ(lm->CurrentLives, 3) << before;
    EXPECT_EQ(lm->MaximumLives, 5);
    e.Tick();
    EXPECT_EQ(e.ActiveSceneName(), "Level 1");
    // After the scene change the keeper is looked up again through Instance instead of the old
    // pointer, since the question is what the new level will find there.
    ASSERT_TRUE(tz::LivesManager::Instance);
    EXPECT_EQ(tz::LivesManager::Instance->CurrentLives, 3);  // carried into the level
  }
}

TEST_F(LevelMenuTest, ExtraLifeLaunchWithoutLivesKeeperDoesNothing) {
  BuildMenu({Entry("Level 1", true)});
  // Instance is static and so shared between tests; this makes sure that no keeper is present
  // before the launch without one is tried.
  ASSERT_FALSE(tz::LivesManager::Instance);
  Ticks(1);
  Button(0)->SetLevel();
  // The launch is all or nothing: without a keeper it pays no coins, counts no play and loads no
  // level, even though a level has been selected.
  menu->GoLevelWithExtraLife();
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_FALSE(store.HasKey("vecesJugadas"));
  EXPECT_FALSE(log.Contains("jugaste"));
  Ticks(1);
  EXPECT_NE(engine.ActiveSceneName(), "Level 1");
}

TEST_F(LevelMenuTest, StoreLinkUsesThePackageSetting) {
  BuildMenu({Entry("Level 1", true)});
  std::vector<std::string> opened;
  // The test listens on the opener and records the address that the menu asks for, once per call.
  engine.Get<tz::ExternalLink>().opener.Connect([&](const std::string& url) { opened.push_back(url); });
  // This call must come before the setting is loaded, because it checks the package used when none
  // is configured. The second call then picks up the new value without the menu being rebuilt, so
  // the setting is read at the time of the press.
  menu->AbrirLink();
  ASSERT_TRUE(tz::Settings::LoadText(R"({"storePackageId": "org.example.tazu"})"));
  menu->AbrirLink();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.tazu.game");
  EXPECT_EQ(opened[1], "https://play.google.com/store/apps/details?id=org.example.tazu");
}

// --- world pages -----------------------------------------------------------

class MundosTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
  Mundos* mundos = nullptr;
  tz::GameObject* pages[2] = {};
  tz::GameObject* back = nullptr;
  tz::GameObject* next = nullptr;
  tz::Text* title = nullptr;

  void SetUp() override {
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Menu");
      mundos = o->AddComponent<Mundos>();
      for (int i = 0; i < 2; ++i) {
        pages[i] = engine.CreateObject("World" + std::to_string(i + 1), o);
        mundos->_mundos.push_back(pages[i]);
      }
      mundos->_titulos = {"Pradera", "Castillo"};
      title = engine.CreateObject("Title", o)->AddComponent<tz::Text>();
      // These tests never tick the engine, so the opening state is laid out by hand to agree with
      // index 0: first title, second page hidden, no back button.
      title->text = "Pradera";
      mundos->_textoMundos = title;
      back = engine.CreateObject("Back", o);
      next = engine.CreateObject("Next", o);
      mundos->_btnBack = back;
      mundos->_btnNext = next;
      pages[1]->SetActive(false);
      back->SetActive(false);
    });
  }
  // Valid for two worlds only: "next" is expected on page 0 alone, which equals "not the last
  // page" just for a pair. The test with three worlds therefore checks its buttons one by one.
  void ExpectPage(int i, const char* t) {
    EXPECT_EQ(mundos->index, i);
    EXPECT_EQ(title->text, t);
    EXPECT_EQ(pages[0]->activeSelf(), i == 0);
    EXPECT_EQ(pages[1]->activeSelf(), i == 1);
    EXPECT_EQ(back->activeSelf(), i != 0);
    EXPECT_EQ(next->activeSelf(), i == 0);
  }
};

TEST_F(MundosTest, NextAndBackSwitchPagesAndButtons) {
  mundos->SetearMapa(+1);
  ExpectPage(1, "Castillo");
  mundos->SetearMapa(-1);
  ExpectPage(0, "Pradera");
  // Moves within the range are silent; a log line is kept for moves past an end.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MundosTest, MovingPastTheLastOrFirstPageStaysThereWithALogLine) {
  mundos->SetearMapa(+1);
  // From index 1 this asks for index 2, while the pages are 0 and 1, so the page stays and the log
  // names the page asked for.
  mundos->SetearMapa(+1);
  ExpectPage(1, "Castillo");
  EXPECT_TRUE(log.Contains("no world page 2"));
  // From index 1 this step would reach -4. It is cut to the first page and not refused, so an
  // overlong step still moves as far as it can.
  mundos->SetearMapa(-5);
  ExpectPage(0, "Pradera");
}

// With a third world the middle page offers both page buttons, the last only back.
TEST_F(MundosTest, AMiddlePageOffersBothPageButtons) {
  tz::GameObject* third = nullptr;
  engine.Build([&] {
    third = engine.CreateObject("World3", mundos->gameObject());
    // Pages and titles are matched by index, so a new world has to be added to both lists.
    mundos->_mundos.push_back(third);
    mundos->_titulos.push_back("Islas");
  });
  mundos->SetearMapa(+1);
  EXPECT_TRUE(back->activeSelf());
  EXPECT_TRUE(next->activeSelf());
  EXPECT_TRUE(pages[1]->activeSelf());
  // The third page was active when it was created and has not been shown through the menu yet.
  // Finding it hidden shows that a move hides other pages too, not just the one being left.
  EXPECT_FALSE(third->activeSelf());
  mundos->SetearMapa(+1);
  EXPECT_EQ(title->text, "Islas");
  EXPECT_TRUE(third->activeSelf());
  EXPECT_FALSE(pages[1]->activeSelf());
  EXPECT_TRUE(back->activeSelf());
  EXPECT_FALSE(next->activeSelf());
  EXPECT_TRUE(log.Lines().empty());
}

// --- in-level pause buttons ------------------------------------------------

class LevelAdminTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
  LevelAdmin* admin = nullptr;
  tz::GameObject* pauseMenu = nullptr;

  void SetUp() override {
    engine.scenes().Register("Level 3", [](tz::Engine&) {});
    // The level is loaded before the overlay is built, so a restart has a current scene to reload.
    engine.LoadSceneNow("Level 3");
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("PauseOverlay");
      admin = o->AddComponent<LevelAdmin>();
      auto* pb = o->AddComponent<tz::PauseButton>();
      pauseMenu = engine.CreateObject("Menu");
      // The pause menu starts closed, as the first press of the pause button is expected to open
      // it.
      pauseMenu->SetActive(false);
      pb->pauseMenu = pauseMenu;
      admin->_pause = pb;
      admin->_levelSel = o->AddComponent<tz::LevelSelector>();
    });
  }
};

TEST_F(LevelAdminTest, PausaTogglesThePauseAndItsMenu) {
  admin->Pausa();
  EXPECT_TRUE(tz::Pause::IsPaused());
  EXPECT_TRUE(pauseMenu->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 0);
  admin->Pausa();
  EXPECT_FALSE(tz::Pause::IsPaused());
  EXPECT_FALSE(pauseMenu->activeSelf());
  EXPECT_EQ(engine.time().timeScale, 1);
}

// Resuming time and ending the pause are separate here: DesPausa puts the time scale back to 1,
// but the pause state and its menu stay until something else ends them.
TEST_F(LevelAdminTest, DesPausaOnlySetsTheTimeScale) {
  admin->Pausa();
  admin->DesPausa();
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_TRUE(tz::Pause::IsPaused());
  EXPECT_TRUE(pauseMenu->activeSelf());
  // Ends the pause left over from the first half, so the second half starts unpaused.
  tz::Pause::Clear();
  // An odd scale shows that DesPausa writes 1 whatever was there before, even when the game is not
  // paused.
  engine.time().timeScale = 0.25f;
  admin->DesPausa();
  EXPECT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(tz::Pause::IsPaused());
}

TEST_F(LevelAdminTest, RecomenzarReloadsTheCurrentLevel) {
  admin->_levelSel->LevelName = "StartScreenTazu";  // not used by a restart
  engine.Tick();
  admin->Recomenzar();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 3");
  // The active name was "Level 3" before the restart as well, so the name alone proves little. The
  // selector's scene is not registered in this fixture, so a restart that used it would leave this
  // log line.
  EXPECT_FALSE(log.Contains("not registered"));
}

TEST_F(LevelAdminTest, MostrarIntAdOnlyLogs) {
  admin->MostrarIntAd();
  EXPECT_TRUE(log.Has("int ad mostrado"));
}

TEST_F(LevelAdminTest, MissingReferencesAreLogged) {
  // With both references cleared, the two calls must each log their own missing part and return
  // without pausing or crashing.
  admin->_pause = nullptr;
  admin->_levelSel = nullptr;
  admin->Pausa();
  admin->Recomenzar();
  EXPECT_FALSE(tz::Pause::IsPaused());
  EXPECT_TRUE(log.Contains("no pause button"));
  EXPECT_TRUE(log.Contains("no level selector"));
}

// --- the "Niveles" scene ---------------------------------------------------

class LevelMenuSceneTest : public ::testing::Test {
 protected:
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;

  void SetUp() override {
    tazu::RegisterMenuScenes(engine);
    for (const tazu::LevelEntry& l : tazu::LevelCatalog::Game().Levels())
      engine.scenes().Register(l.scene, [](tz::Engine&) {});
    ASSERT_TRUE(engine.LoadSceneNow("Niveles"));
    engine.Tick();
  }
  // Searches hidden objects too, so a test can ask a closed panel or a hidden page whether it is
  // active.
  tz::GameObject* At(const std::string& path) { return engine.FindPath(path, true); }
  // False when the path or its button is not found, or when the click is not accepted. True means
  // only that the click went through: a locked level's button also accepts it and then opens
  // nothing.
  bool Tap(const std::string& path) {
    tz::GameObject* o = engine.FindPath(path);
    auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
    return b && b->Click();
  }
};

// Every catalogued level has a cell on its world's page, with its number,
// scene and difficulty; only the first is unlocked on a fresh profile. The
// first page shows with its title; the page buttons lead to the second.
TEST_F(LevelMenuSceneTest, EveryCataloguedLevelOnItsWorldPage) {
  const tazu::LevelCatalog& cat = tazu::LevelCatalog::Game();
  auto* menu = At("Menu")->GetComponent<NivelMenu>();
  ASSERT_EQ(menu->_nivelNumber.size(), cat.Levels().size());
  for (size_t i = 0; i < cat.Levels().size(); ++i) {
    const tazu::LevelEntry& l = cat.Levels()[i];
    SCOPED_TRACE(l.scene);
    NivelNumber* n = menu->_nivelNumber[i].Get();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->_queNivelEs, l.number);
    EXPECT_EQ(n->_levelButton->SceneName, l.scene);
    EXPECT_EQ(n->_dificultadNivel, l.difficulty);
    // Looking the cell up by its path must give the very object held in the menu's list, which
    // ties the list order to the world page and the level number.
    EXPECT_EQ(At("Menu/World" + std::to_string(l.world) + "/Level" + std::to_string(l.number)), n->gameObject());
    EXPECT_EQ(n->_levelButton->LockIcon->activeSelf(), i != 0);
  }
  // The catalogue's difficulty bands: levels 1-6 easy, 7-12 medium, 13-18 hard.
  EXPECT_EQ(menu->_nivelNumber[6]->_dificultadNivel, "medio");
  // Indexes are one below level numbers: 6 is level 7 and 12 is level 13, the first levels of
  // their bands.
  EXPECT_EQ(menu->_nivelNumber[12]->_dificultadNivel, "dificil");
  EXPECT_EQ(At("Menu/World1/Level12"), nullptr);
  EXPECT_EQ(At("Menu/WorldTitle")->GetComponent<tz::Text>()->text, tz::Localization::Get("world1"));
  EXPECT_FALSE(At("Menu/World2")->activeSelf());
  EXPECT_FALSE(At("Menu/Back")->activeSelf());
  ASSERT_TRUE(Tap("Menu/Next"));
  EXPECT_EQ(At("Menu/WorldTitle")->GetComponent<tz::Text>()->text, tz::Localization::Get("world2"));
  EXPECT_TRUE(At("Menu/World2")->activeSelf());
  EXPECT_FALSE(At("Menu/World1")->activeSelf());
  EXPECT_FALSE(At("Menu/Next")->activeSelf());
}

TEST_F(LevelMenuSceneTest, LockedLevelOpensNothingAndUnlockedOpensDetails) {
  ASSERT_TRUE(Tap("Menu/World1/Level2/Button"));
  EXPECT_FALSE(At("Menu/Details")->activeSelf());
  ASSERT_TRUE(Tap("Menu/World1/Level1/Button"));
  EXPECT_TRUE(At("Menu/Details")->activeSelf());
  EXPECT_EQ(At("Menu/Details/Number")->GetComponent<tz::Text>()->text, "1");
  EXPECT_EQ(At("Menu/Details/Difficulty")->GetComponent<tz::LocalizedText>()->key, "easy");
  ASSERT_TRUE(Tap("Menu/Details/Close"));
  EXPECT_FALSE(At("Menu/Details")->activeSelf());
  // A level unlocked later in the list (as a finished run leaves it).
  auto* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  pm->Find("Level 13")->LevelUnlocked = true;
  // The progress list was changed after the menu opened, so the button is told to read its entry
  // again.
  At("Menu/World2/Level13")->GetComponent<LevelButton>()->Refresh();
  // Level 13 lies on the second page, which is hidden when the menu opens, so the page is turned
  // before the press.
  At("Menu")->GetComponent<Mundos>()->SetearMapa(+1);
  ASSERT_TRUE(Tap("Menu/World2/Level13/Button"));
  EXPECT_EQ(At("Menu/Details/Number")->GetComponent<tz::Text>()->text, "13");
  EXPECT_EQ(At("Menu/Details/Difficulty")->GetComponent<tz::LocalizedText>()->key, "dificil");
  ASSERT_TRUE(Tap("Menu/Details/PlayExtra"));
  EXPECT_EQ(kCoins.Get(), 10);
  EXPECT_EQ(kVecesJugadas.Get(), 1);
  // The change of scene may take several ticks. The loop stops as soon as the level is active, and
  // the limit turns a launch that never arrives into a failed check instead of an endless loop.
  for (int i = 0; i < 60 && engine.ActiveSceneName() != "Level 13"; ++i) engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 13");
}

TEST_F(LevelMenuSceneTest, TotalShowsAfterOneSecond) {
  EXPECT_EQ(At("Menu/Total")->GetComponent<tz::Text>()->text, "");
  // SetUp has already run one tick, so this makes 62 and passes the one-second wait.
  for (int i = 0; i < 61; ++i) engine.Tick();
  EXPECT_EQ(At("Menu/Total")->GetComponent<tz::Text>()->text, "0 /54");
  EXPECT_EQ(store.GetInt("totalStars", -1), 0);
}

// Page 2 is hidden when the menu opens, so its buttons never start: the
// total still counts them.
TEST_F(LevelMenuSceneTest, TotalCountsTheHiddenWorldPage) {
  auto* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  // The stars are set after SetUp's tick, so the expected 3 + 2 = 5 also requires the total to use
  // the list as it stands when the second is up.
  pm->Find("Level 10")->CollectedStars = {true, true, true};
  pm->Find("Level 18")->CollectedStars = {true, false, true};
  for (int i = 0; i < 61; ++i) engine.Tick();
  EXPECT_EQ(At("Menu/Total")->GetComponent<tz::Text>()->text, "5 /54");
  EXPECT_EQ(store.GetInt("totalStars", -1), 5);
}

// Every control of the menu stays out of the banner's strip at the top.
TEST_F(LevelMenuSceneTest, ControlsKeepOutOfTheBannerStrip) {
  // The whole tree under the menu is walked with an explicit stack, so controls nested at any
  // depth are measured.
  std::vector<tz::GameObject*> stack{At("Menu")};
  int seen = 0;
  while (!stack.empty()) {
    tz::GameObject* o = stack.back();
    stack.pop_back();
    for (tz::GameObject* ch : o->children()) stack.push_back(ch);
    for (auto& c : o->components())
      if (auto* ui = dynamic_cast<tz::UiElement*>(c.get())) {
        ++seen;
        EXPECT_GE(ui->ScreenRect().y, 25) << o->name();
      }
  }
  // Guards against an empty pass: if the walk found few or no controls, the position check above
  // would hold without proving anything.
  EXPECT_GT(seen, 50);
}

// A press on a locked level shakes its button and plays the locked sound;
// the button comes back to its place.
TEST(LevelMenuLockedTest, LockedLevelShakesAndSounds) {
  tz::MemoryPrefStore store;
  FakeAudio audio;
  tz::Engine engine{tz::EngineConfig{&store, &audio}};
  tazu::RegisterMenuScenes(engine);
  // Level 2 has a scene here, so its lock comes from the progress list and not from a level that
  // cannot load.
  for (int i = 1; i <= 3; ++i) engine.scenes().Register("Level " + std::to_string(i), [](tz::Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Niveles"));
  engine.Tick();
  tz::GameObject* button = engine.FindPath("Menu/World1/Level2/Button");
  ASSERT_NE(button, nullptr);
  // The resting position is read before the click, as the shake moves the button away from it.
  const float home = button->localPosition().x;
  ASSERT_TRUE(button->GetComponent<tz::Button>()->Click());
  EXPECT_FALSE(engine.FindPath("Menu/Details", true)->activeSelf());
  const std::vector<std::string> sounds = audio.Lines();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "play sfx_hit"), sounds.end());
  engine.Tick();
  EXPECT_NE(button->localPosition().x, home);
  for (int i = 0; i < 40; ++i) engine.Tick();
  // The comparison is exact on purpose: the button must land on its old position, since even a
  // small leftover would add up over repeated presses.
  EXPECT_EQ(button->localPosition().x, home);
}

// A level whose scene cannot load is "coming soon": locked even when the
// progress list unlocks it (Level 3 finished unlocks Level 4), never opened.
TEST(LevelMenuLockedTest, LevelThatCannotLoadIsComingSoon) {
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tazu::RegisterMenuScenes(engine);
  for (int i = 1; i <= 3; ++i) engine.scenes().Register("Level " + std::to_string(i), [](tz::Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("Niveles"));
  auto* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  // Unlocked before the first tick, so the buttons already find these values when they start.
  // Level 4 is unlocked without a scene and Level 5 has neither; both must look the same.
  for (int i = 1; i <= 4; ++i) pm->Find("Level " + std::to_string(i))->LevelUnlocked = true;
  engine.Tick();
  engine.Tick();  // the shown labels' translations start
  for (int level : {3, 4, 5}) {
    SCOPED_TRACE(level);
    const std::string cell = "Menu/World1/Level" + std::to_string(level);
    const bool soon = level > 3;
    EXPECT_EQ(engine.FindPath(cell + "/Lock", true)->activeSelf(), soon);
    EXPECT_EQ(engine.FindPath(cell + "/Soon", true)->activeSelf(), soon);
    if (soon) {
      EXPECT_EQ(engine.FindPath(cell + "/Soon", true)->GetComponent<tz::Text>()->text,
                tz::Localization::Get("coming_soon"));
    }
    engine.FindPath(cell + "/Button")->GetComponent<tz::Button>()->Click();
    EXPECT_EQ(engine.FindPath("Menu/Details", true)->activeSelf(), !soon);
    // Closes the panel that Level 3 opened. Otherwise it would still be active when Level 4 is
    // pressed and its check would fail.
    engine.FindPath("Menu/Details", true)->SetActive(false);
  }
}

// Translated labels show their translation from the moment they are built,
// not a placeholder for the frame before they start.
TEST(LocalizeTest, LabelIsTranslatedWhenBuilt) {
  tz::Engine engine;
  tz::Localization::SetLanguage("en");
  ASSERT_TRUE(tz::Localization::LoadText("en", R"({"level": "Level"})"));
  tz::GameObject* canvas = tazu::MakeCanvas(engine, "UI");
  // "Nivel" is the placeholder and "Level" the translation, so the text tells which one is shown.
  // No tick runs before the check, so the translation must have been applied during the build.
  tz::Text* t = tazu::Localize(tazu::MakeLabel(canvas, "Caption", 0, 30, 100, 12, "Nivel"), "level");
  EXPECT_EQ(t->text, "Level");
}

// The main menu's Play never aims at a level that cannot load: with Level 3
// finished (Level 4 unlocked but not there yet) it plays Level 3 again.
TEST(LevelMenuLockedTest, MainMenuPlaySkipsComingSoonLevels) {
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tazu::RegisterMenuScenes(engine);
  for (int i = 1; i <= 3; ++i) engine.scenes().Register("Level " + std::to_string(i), [](tz::Engine&) {});
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  auto* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  // Levels 1 to 3 are finished and Level 4 is unlocked but unfinished, which makes it the natural
  // next level. Since its scene is not registered, Play has to fall back to Level 3.
  for (int i = 1; i <= 4; ++i) {
    pm->Find("Level " + std::to_string(i))->LevelUnlocked = true;
    pm->Find("Level " + std::to_string(i))->LevelComplete = i <= 3;
  }
  engine.Tick();
  tz::GameObject* play = engine.FindPath("UI/Play");
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(play->GetComponent<tz::Button>()->Click());
  // Waits up to 300 ticks for the change of scene; the check after the loop fails if Level 3 never
  // becomes active.
  for (int i = 0; i < 300 && engine.ActiveSceneName() != "Level 3"; ++i) engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 3");
}

}  // namespace
