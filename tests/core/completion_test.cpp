// The end of a successful run: star ratings, level progress, the end-of-level
// panel, the coin panel and the finish area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EndStage.h"
#include "core/NivelManager.h"
#include "core/PanelFin.h"
#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "core/ProgressManagerTazu.h"
#include "core/GameSignals.h"
#include "core/TerminoNivel.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Events.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/ProgressManager.h"
#include "platform/fx/Tween.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Panels.h"

namespace {

using Flags = std::vector<bool>;

// Plays the end of a run inside a registered scene, "Level 8". A test calls Load, sets the run's
// counters on the manager, then opens the end panel or the coin panel and looks at labels, saved
// coins and level progress. Buttons are found by their path under the canvas and clicked, and the
// scene change is checked after one more frame. Load has to come first, because the object
// pointers are null before it and are set again each time the scene is built.
class CompletionTest : public ::testing::Test {
 protected:
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;

  ProgressManagerTazu* progress = nullptr;
  TheManager* manager = nullptr;
  EndStage* endStage = nullptr;
  tz::GameObject* canvas = nullptr;
  tz::GameObject* hud = nullptr;
  // Read while the scene is being built, so a test that wants another next level assigns it before
  // Load.
  std::string siguiente = "Level 4";

  void SetUp() override {
    // Empty scenes under the names the buttons lead to, so that a click has something to load and
    // the active scene name can be checked.
    for (const char* s : {"Level 3", "Level 4", "Level 8", "Level 9", "StartScreenTazu", "Inicio"})
      engine.scenes().Register(s, [](tz::Engine&) {});
  }

  // Runs on every load of "Level 8", including the one behind the Replay button, and points the
  // members at the newly built objects; pointers a test kept from an earlier load are stale.
  void BuildLevel(tz::Engine& e) {
    progress = e.CreateObject("Progress")->AddComponent<ProgressManagerTazu>();
    // Fresh progress has only level 1 unlocked, so level 8 being unlocked or completed later is
    // the work of the code under test.
    progress->Levels = tazu::LevelCatalog::Game().DefaultProgress();
    canvas = e.CreateObject("Canvas");
    canvas->AddComponent<tz::Canvas>();
    hud = e.CreateObject("Hud", canvas);
    endStage = e.CreateObject("EndStage")->AddComponent<EndStage>();
    endStage->_padre = canvas;
    // The end panel and the shop are handed over as templates; neither is in the scene until it is
    // shown.
    endStage->_finalPanel = tazu::MakeEndLevelPanel();
    endStage->_compras = tazu::MakeShopPanel();
    tz::GameObject* m = e.CreateObject("TheManager");
    manager = m->AddComponent<TheManager>();
    manager->_levelSel = m->AddComponent<tz::LevelSelector>();
    manager->_endStage = endStage;
    manager->_uiDisable = {hud};
    manager->_sceneActual = "Level 8";
    manager->_sceneSiguiente = siguiente;
    manager->_mobsRequeridos = 5;
    manager->_cofresRequeridos = 3;
  }

  // The level scene "Level 8" (its progress entry is index 7).
  void Load() {
    engine.scenes().Register("Level 8", [this](tz::Engine& e) { BuildLevel(e); });
    // A failed assertion leaves this helper only, and the calling test carries on.
    ASSERT_TRUE(engine.LoadSceneNow("Level 8"));
    engine.Tick();
  }
  void RunFor(float seconds) {
    const int frames = static_cast<int>(seconds / tz::Time::kFixedDelta) + 2;
    for (int i = 0; i < frames; ++i) engine.Tick();
  }
  // Converts the level number to the zero-based index, so Entry(8) is Levels[7]; valid numbers are
  // 1 to 18 with the default progress.
  tz::ProgressManager::LevelProgress& Entry(int level) { return progress->Levels[static_cast<size_t>(level - 1)]; }
  // The rating is worked out during this tick, so the manager's counters and goals must be set
  // before the call.
  PanelFin* ShowEndPanel() {
    endStage->MostrarPostEnd();
    engine.Tick();  // the panel starts: rating and save
    return engine.FindObjectOfType<PanelFin>();
  }
  // Puts the coin panel straight under the canvas without an end panel. The panel reads its
  // balance as it starts, so coins are seeded before this call.
  PostEndStage* ShowShop() {
    engine.Instantiate(tazu::MakeShopPanel(), {}, {}, canvas);
    engine.Tick();
    return engine.FindObjectOfType<PostEndStage>();
  }
  // Finds the button but does not click it. The result is null when no active object has that path
  // or when the object has no button.
  tz::Button* Tap(const std::string& path) {
    tz::GameObject* o = engine.FindPath(path);
    return o ? o->GetComponent<tz::Button>() : nullptr;
  }
  float StarAlpha(int n) {
    tz::GameObject* o = engine.FindPath("Canvas/EndPanel/Star" + std::to_string(n) + "/Full");
    // A missing star gives -1, which no image alpha equals, so it is not mistaken for a star at 0.
    return o ? o->GetComponent<tz::Image>()->color.a : -1;
  }
  int Stored(const IntKey& k) { return store.GetInt(k.name, k.def); }
};

TEST(TazuLevels, EighteenLevelsOfThreeStarsFirstUnlocked) {
  auto levels = tazu::LevelCatalog::Game().DefaultProgress();
  ASSERT_EQ(levels.size(), 18u);
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_EQ(levels[i].SceneName, "Level " + std::to_string(i + 1));
    EXPECT_EQ(levels[i].CollectedStars, Flags(3, false));
    EXPECT_EQ(levels[i].LevelUnlocked, i == 0);
    EXPECT_FALSE(levels[i].LevelComplete);
  }
}

// Reaching the kill goal of 5 is worth one star and the chest goal of 3 is worth two. With 4 kills
// and 3 chests the rating is 0 + 2 = 2, and going beyond a goal, as with 9 kills, adds nothing.
// Two stars are stored as the first and third flag, not the first two.
TEST_F(CompletionTest, KillsAndChestsRating) {
  struct Case {
    int mobs, cofres, stars;
    Flags flags;
  };
  const Case cases[] = {
      {0, 0, 0, {false, false, false}},
      {5, 0, 1, {true, false, false}},
      {4, 3, 2, {true, false, true}},
      {9, 3, 3, {true, true, true}},
  };
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE("mobs " + std::to_string(c.mobs) + " chests " + std::to_string(c.cofres));
    // Each row starts from unrated, locked levels, so the completion and the unlocking it sees are
    // its own.
    progress->Levels = tazu::LevelCatalog::Game().DefaultProgress();
    manager->_mobsObtenidos = c.mobs;
    manager->_cofresObtenidos = c.cofres;
    log.Clear();
    PanelFin* panel = ShowEndPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->_totalStars, c.stars);
    EXPECT_TRUE(log.Has("ewstrellas" + std::to_string(c.stars)));
    EXPECT_EQ(Entry(8).CollectedStars, c.flags);
    EXPECT_TRUE(Entry(8).LevelComplete);  // 0 stars too
    EXPECT_TRUE(Entry(8).LevelUnlocked);
    EXPECT_TRUE(Entry(9).LevelUnlocked);
    EXPECT_FALSE(Entry(10).LevelUnlocked);
    EXPECT_EQ(Entry(7).CollectedStars, Flags(3, false));
    // The panel is looked up by type, so the old one has to be gone before the next row opens
    // another.
    engine.Destroy(panel->gameObject());
    engine.Tick();
  }
}

// Nothing was killed or opened, yet 0 meets a goal of 0 for both, which gives 1 + 2 = 3 stars.
TEST_F(CompletionTest, GoalOfZeroIsAlwaysMet) {
  Load();
  manager->_mobsRequeridos = 0;
  manager->_cofresRequeridos = 0;
  PanelFin* panel = ShowEndPanel();
  EXPECT_EQ(panel->_totalStars, 3);
}

// Chests are shown against their goal, here the 3 set in BuildLevel, while kills and coins are
// plain counts.
TEST_F(CompletionTest, PanelShowsTheRunsCounters) {
  Load();
  manager->_coins = 42;
  manager->_mobsObtenidos = 7;
  manager->_cofresObtenidos = 1;
  ShowEndPanel();
  EXPECT_EQ(engine.FindPath("Canvas/EndPanel/Coins")->GetComponent<tz::Text>()->text, "42");
  EXPECT_EQ(engine.FindPath("Canvas/EndPanel/Kills")->GetComponent<tz::Text>()->text, "7");
  EXPECT_EQ(engine.FindPath("Canvas/EndPanel/Chests")->GetComponent<tz::Text>()->text, "1/3");
}

// No level is passed: the rating goes to the entry of the loaded scene. A 2 sets the first and
// third flag, and the 1 after it cannot clear the third. Ratings of 0 and 7 leave the flags alone,
// and only a 3 adds the middle one.
TEST_F(CompletionTest, FlagsAreOnlyEverAdded) {
  Load();
  StarsToProgress(2);
  StarsToProgress(1);
  EXPECT_EQ(Entry(8).CollectedStars, (Flags{true, false, true}));
  StarsToProgress(0);
  StarsToProgress(7);  // not a rating: no flag changes
  EXPECT_EQ(Entry(8).CollectedStars, (Flags{true, false, true}));
  StarsToProgress(3);
  EXPECT_EQ(Entry(8).CollectedStars, (Flags{true, true, true}));
  StarsToProgress(1);
  EXPECT_EQ(Entry(8).CollectedStars, (Flags{true, true, true}));
}

// The entry holds one flag instead of three. The one that exists is set, the missing ones are
// logged, and the level still counts as completed.
TEST_F(CompletionTest, ShortStarListKeepsWhatItCan) {
  Load();
  Entry(8).CollectedStars = {false};
  StarsToProgress(3);
  EXPECT_EQ(Entry(8).CollectedStars, Flags{true});
  EXPECT_TRUE(Entry(8).LevelComplete);
  EXPECT_TRUE(log.Contains("has no star flag 2"));
}

// Level 18 is the last entry, so saving it must cope with having no next level to unlock; an
// unknown name ends in a log line.
TEST_F(CompletionTest, LastLevelUnlocksNothingAfterIt) {
  Load();
  ProgressManagerTazu::SalvarJuego(*progress, "Level 18");
  EXPECT_TRUE(Entry(18).LevelComplete);
  ProgressManagerTazu::SalvarJuego(*progress, "Level 99");  // no entry: logged
  EXPECT_TRUE(log.Contains("no progress entry"));
}

// The stars fade in one after another. Right after the panel opens the first is under way and the
// second still at 0; after two seconds both are full, and the third stays at 0 because the rating
// was 2.
TEST_F(CompletionTest, StarAnimationsChainUpToTheRating) {
  Load();
  manager->_mobsObtenidos = 0;
  manager->_cofresObtenidos = 3;  // 2 stars
  ShowEndPanel();
  EXPECT_LT(StarAlpha(1), 1);  // fading in
  EXPECT_FLOAT_EQ(StarAlpha(2), 0);
  RunFor(2);
  EXPECT_FLOAT_EQ(StarAlpha(1), 1);
  EXPECT_FLOAT_EQ(StarAlpha(2), 1);
  EXPECT_FLOAT_EQ(StarAlpha(3), 0);
  EXPECT_TRUE(log.Has("hola"));
}

TEST_F(CompletionTest, NoStarsPlaysNoAnimation) {
  Load();
  ShowEndPanel();
  RunFor(2);
  EXPECT_FLOAT_EQ(StarAlpha(1), 0);
}

// PlayNextStar takes a star number counted from 1, so 7 looks up index 6 and 0 looks up index -1.
// PlayStarAnimation and AnimStars take the index itself. An index without a tween must end in a
// log line in each of them.
TEST_F(CompletionTest, StarIndexesOutsideTheListPlayNothing) {
  Load();
  manager->_mobsObtenidos = 9;
  manager->_cofresObtenidos = 9;
  PanelFin* panel = ShowEndPanel();
  // Raised above the list's length so that star 7 is within the rating and the size of the list is
  // what stops it.
  panel->_totalStars = 9;
  log.Clear();
  panel->PlayNextStar(7);
  EXPECT_TRUE(log.Contains("no star tween at index 6"));
  EXPECT_TRUE(log.Has("hola"));
  panel->PlayNextStar(0);
  EXPECT_TRUE(log.Contains("no star tween at index -1"));
  panel->_dgAnim.clear();
  panel->PlayStarAnimation(0);
  EXPECT_TRUE(log.Contains("no star tween at index 0"));

  NivelManager* nm = nullptr;
  engine.Build([&] { nm = engine.CreateObject("Nivel")->AddComponent<NivelManager>(); });
  nm->_starsObtained = 3;
  nm->AnimStars(3);
  nm->AnimStars(-1);
  EXPECT_TRUE(log.Contains("NivelManager: no star tween at index 3"));
  EXPECT_TRUE(log.Contains("NivelManager: no star tween at index -1"));
}

// Each threshold is the first second of its band: with 0, 60 and 120, a time of 59 s still earns
// three stars, 60 s earns two and 120 s one. FinalizoNivel stops the timer, rates the time and
// saves the result.
TEST_F(CompletionTest, TimeRating) {
  struct Case {
    int seconds, stars;
    Flags flags;
  };
  const Case cases[] = {{0, 3, Flags(3, true)},
                        {59, 3, Flags(3, true)},
                        {60, 2, {true, false, true}},
                        {119, 2, {true, false, true}},
                        {120, 1, {true, false, false}},
                        {500, 1, {true, false, false}}};
  Load();
  NivelManager* nm = nullptr;
  engine.Build([&] { nm = engine.CreateObject("Nivel")->AddComponent<NivelManager>(); });
  nm->_lapsoTiempo = {0, 60, 120};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s");
    // Flags are only ever added, so without a reset the 60 s row would still show all three flags
    // from the 59 s row.
    progress->Levels = tazu::LevelCatalog::Game().DefaultProgress();
    nm->_starsObtained = 0;
    nm->_tiempoTranscurrido = c.seconds;
    nm->FinalizoNivel();
    EXPECT_FALSE(nm->_timeEnabled);
    EXPECT_EQ(nm->_starsObtained, c.stars);
    EXPECT_EQ(Entry(8).CollectedStars, c.flags);
    EXPECT_TRUE(Entry(9).LevelUnlocked);
  }
}

// 5 s lies below the first threshold of 10 and falls in no band. Unlike a kill and chest rating of
// zero, which completes the level, this leaves the level incomplete.
TEST_F(CompletionTest, TimeBelowTheFirstThresholdRecordsNothing) {
  Load();
  NivelManager* nm = nullptr;
  engine.Build([&] { nm = engine.CreateObject("Nivel")->AddComponent<NivelManager>(); });
  nm->_lapsoTiempo = {10, 60, 120};
  nm->_tiempoTranscurrido = 5;
  nm->CheckeoTiempoFinal();
  EXPECT_EQ(nm->_starsObtained, 0);
  EXPECT_FALSE(Entry(8).LevelComplete);
  nm->_lapsoTiempo = {10};
  nm->CheckeoTiempoFinal();  // too few thresholds: a log line
  EXPECT_TRUE(log.Contains("_lapsoTiempo needs 3 thresholds"));
}

// 200 frames are about 3.3 s and count as 3. Another 200 would have brought the count to 6, so a
// count still at 3 proves that FinalizoNivel stopped it.
TEST_F(CompletionTest, TimerCountsWholeSeconds) {
  Load();
  NivelManager* nm = nullptr;
  tz::Text* label = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Nivel");
    label = o->AddComponent<tz::Text>();
    nm = o->AddComponent<NivelManager>();
    nm->_tiempoTranscurridoText = label;
  });
  for (int i = 0; i < 200; ++i) engine.Tick();  // 3.3 s
  EXPECT_EQ(nm->_tiempoTranscurrido, 3);
  EXPECT_EQ(label->text, "3 s");
  nm->FinalizoNivel();
  for (int i = 0; i < 200; ++i) engine.Tick();
  EXPECT_EQ(nm->_tiempoTranscurrido, 3);  // counting stopped
  EXPECT_GT(nm->Timer, 1.0f);             // the accumulator keeps growing
}

// Each call counts one star, and the object is switched on by the call that reaches the rating:
// with two stars the first call leaves it off and the second turns it on.
TEST_F(CompletionTest, ShowTextActivatesAtTheRatedStar) {
  Load();
  NivelManager* nm = nullptr;
  tz::GameObject* text = nullptr;
  engine.Build([&] {
    nm = engine.CreateObject("Nivel")->AddComponent<NivelManager>();
    text = engine.CreateObject("Texto");
  });
  text->SetActive(false);
  nm->_starsObtained = 2;
  nm->ShowText(text);
  EXPECT_FALSE(text->activeSelf());
  nm->ShowText(text);
  EXPECT_TRUE(text->activeSelf());
  nm->ShowText(nullptr);  // no object: nothing happens
}

// When the next scene is "Level 9", Next on the coin panel goes to the start screen instead.
TEST_F(CompletionTest, Level9RuleOnTheCoinPanelOnly) {
  siguiente = "Level 9";
  Load();
  ShowShop();
  tz::Button* next = Tap("Canvas/ShopPanel/Next");
  ASSERT_NE(next, nullptr);
  next->Click();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu");
}

// The same next scene as in the coin panel case, but the end panel does not divert it.
TEST_F(CompletionTest, EndPanelNextStillLoadsLevel9) {
  siguiente = "Level 9";
  Load();
  ShowEndPanel();
  Tap("Canvas/EndPanel/Next")->Click();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 9");
}

TEST_F(CompletionTest, CoinPanelNextGoesToTheNextLevel) {
  Load();
  ShowShop();
  Tap("Canvas/ShopPanel/Next")->Click();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 4");
}

TEST_F(CompletionTest, EndPanelButtons) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"Replay", "Level 8"}, Case{"Home", "Inicio"}, Case{"Next", "Level 4"}}) {
    SCOPED_TRACE(c.button);
    // Each click leaves the scene the panel was in, so the level is loaded anew for every button.
    Load();
    ShowEndPanel();
    tz::Button* b = Tap(std::string("Canvas/EndPanel/") + c.button);
    ASSERT_NE(b, nullptr);
    b->Click();
    engine.Tick();
    EXPECT_EQ(engine.ActiveSceneName(), c.scene);
  }
}

// The end panel is switched off and not destroyed, which is what lets Close bring it back; the
// path lookup skips inactive objects.
TEST_F(CompletionTest, ShopButtonSwapsTheEndPanelForTheShop) {
  Load();
  ShowEndPanel();
  Tap("Canvas/EndPanel/Shop")->Click();
  engine.Tick();
  EXPECT_EQ(engine.FindPath("Canvas/EndPanel"), nullptr);  // inactive now
  EXPECT_NE(engine.FindPath("Canvas/ShopPanel"), nullptr);
  Tap("Canvas/ShopPanel/Close")->Click();
  engine.Tick();
  EXPECT_NE(engine.FindPath("Canvas/EndPanel"), nullptr);
  EXPECT_EQ(engine.FindPath("Canvas/ShopPanel"), nullptr);
}

// BuildLevel creates no ad manager, so the click has no ad to show and the bonus must stay on
// offer.
TEST_F(CompletionTest, BonusWithoutAdManagerStaysVisible) {
  Load();
  ShowEndPanel();
  Tap("Canvas/EndPanel/Bonus")->Click();
  EXPECT_NE(engine.FindPath("Canvas/EndPanel/Bonus"), nullptr);
}

// Calls the reward handler directly. The run's 30 coins are added to the stored 100, and the bonus
// button goes away so that it cannot be used again.
TEST_F(CompletionTest, VioAnuncioBanksTheRunsCoinsAgain) {
  Load();
  manager->_coins = 30;
  store.SetInt("Coins", 100);
  PanelFin* panel = ShowEndPanel();
  panel->VioAnuncio();
  EXPECT_EQ(Stored(kCoins), 130);
  EXPECT_EQ(engine.FindPath("Canvas/EndPanel/Bonus"), nullptr);
}

// The offer depends on the play count being exactly 5 when the panel starts, so the neighbours 4
// and 6 must show none.
TEST_F(CompletionTest, OfferOnlyAtTheFifthLevelStart) {
  Load();
  for (int times : {4, 5, 6}) {
    SCOPED_TRACE(times);
    store.SetInt("timesPlayed", times);
    PostEndStage* shop = ShowShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->gameObject()->FindChild("OfferPanel") != nullptr, times == 5);
    engine.Destroy(shop->gameObject());
    engine.Tick();
  }
}

// The offer pays 500, so 120 becomes 620 in the panel's counter, in its label and in the profile
// alike.
TEST_F(CompletionTest, OfferButtonCreditsTheCoinPanel) {
  Load();
  store.SetInt("timesPlayed", 5);
  store.SetInt("Coins", 120);
  PostEndStage* shop = ShowShop();
  ASSERT_NE(Tap("Canvas/ShopPanel/OfferPanel/MegaOferta"), nullptr);
  Tap("Canvas/ShopPanel/OfferPanel/MegaOferta")->Click();
  engine.Tick();
  EXPECT_EQ(shop->_coinCounter, 620);
  EXPECT_EQ(Stored(kCoins), 620);
  EXPECT_EQ(shop->_coinTotal->text, "620");
  EXPECT_EQ(shop->gameObject()->FindChild("OfferPanel"), nullptr);  // taken once
}

// 101 against 100 is refused, while a price equal to the balance is accepted and leaves 0. A price
// of -5 must not turn into a payout of 5.
TEST_F(CompletionTest, PurchaseAtAndAboveTheBalance) {
  Load();
  store.SetInt("Coins", 100);
  PostEndStage* shop = ShowShop();
  EXPECT_EQ(shop->_coinTotal->text, "100");
  shop->ComprarConCoins(101);
  EXPECT_TRUE(log.Has("no hay suficientes"));
  EXPECT_EQ(Stored(kCoins), 100);
  EXPECT_EQ(shop->_coinCounter, 100);
  // Removes the first refusal's message, so the next check speaks only for the second purchase.
  log.Clear();
  shop->ComprarConCoins(100);
  EXPECT_FALSE(log.Has("no hay suficientes"));
  EXPECT_EQ(Stored(kCoins), 0);
  EXPECT_EQ(shop->_coinTotal->text, "0");
  shop->ComprarConCoins(-5);  // a bad price changes nothing
  EXPECT_EQ(Stored(kCoins), 0);
}

// The coins are added to the key directly, so the panel still shows 100. The purchase must work on
// the stored balance, 300 - 30 = 270; writing back the shown balance would leave 70 and lose the
// reward. The 500 offer then makes 770.
TEST_F(CompletionTest, PayoutLandingMeanwhileSurvivesAPurchase) {
  Load();
  store.SetInt("Coins", 100);
  PostEndStage* shop = ShowShop();
  kCoins.Add(200);  // the +200 ad reward lands after the panel read the balance
  shop->ComprarConCoins(30);
  EXPECT_EQ(Stored(kCoins), 270);
  EXPECT_EQ(shop->_coinCounter, 270);
  shop->MegaOferta(500);
  EXPECT_EQ(Stored(kCoins), 770);
  EXPECT_EQ(shop->_coinTotal->text, "770");
}

// The counterpart of the case above: whether a price is affordable is judged by the balance on
// screen. The panel shows 10, so 50 is refused although 210 are stored, and nothing is taken.
TEST_F(CompletionTest, RefusalUsesTheShownBalance) {
  Load();
  store.SetInt("Coins", 10);
  PostEndStage* shop = ShowShop();
  kCoins.Add(200);  // not shown yet
  shop->ComprarConCoins(50);
  EXPECT_TRUE(log.Has("no hay suficientes"));
  EXPECT_EQ(Stored(kCoins), 210);
}

// Two delays run from the click. By 2.1 s the panel has picked up the 200 coins while the button
// is still hidden, and by about 10.2 s the button is back.
TEST_F(CompletionTest, AdButtonHidesThenComesBackAndRereadsCoins) {
  Load();
  PostEndStage* shop = ShowShop();
  Tap("Canvas/ShopPanel/Ad")->Click();
  EXPECT_FALSE(shop->_btnAd->activeSelf());
  // The button's own rewarded ad pays 200 ("plusDosi") before the panel rereads.
  RunFor(2.1f);
  EXPECT_EQ(shop->_coinCounter, 200);
  EXPECT_FALSE(shop->_btnAd->activeSelf());
  RunFor(8.1f);
  EXPECT_TRUE(shop->_btnAd->activeSelf());
}

// Calls the trigger handler directly, without physics. An untagged collider changes nothing; the
// player's hides the HUD, turns the area off and banks 5 + 10 = 15 coins.
TEST_F(CompletionTest, FinishAreaFiresOnceForThePlayer) {
  Load();
  store.SetInt("Coins", 5);
  manager->_coins = 10;
  TerminoNivel* fin = nullptr;
  tz::Collider2D *box = nullptr, *playerCol = nullptr, *other = nullptr;
  engine.Build([&] {
    tz::GameObject* f = engine.CreateObject("Fin");
    box = f->AddComponent<tz::Collider2D>();
    box->isTrigger = true;
    fin = f->AddComponent<TerminoNivel>();
    fin->_boxCol = box;
    tz::GameObject* p = engine.CreateObject("Player");
    p->SetTag("Player");
    playerCol = p->AddComponent<tz::Collider2D>();
    other = engine.CreateObject("Mob")->AddComponent<tz::Collider2D>();
  });
  fin->OnTriggerEnter2D(other);
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(hud->activeSelf());
  fin->OnTriggerEnter2D(playerCol);
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_EQ(Stored(kCoins), 15);
  // A second entry must not bank the run again, which would give 25, nor open a second panel, as
  // the count below confirms.
  fin->OnTriggerEnter2D(playerCol);
  EXPECT_EQ(Stored(kCoins), 15);
  engine.Tick();
  int count = 0;
  for (tz::GameObject* ch : canvas->children()) count += ch->name() == "EndPanel";
  EXPECT_EQ(count, 1);
}

}  // namespace
