/*
 * Covers the ways a player earns rewards outside a level's own play, plus the privacy consent
 * screen, using the real screens and layouts in a headless engine. Buttons are found by object
 * path and clicked, the engine is ticked so that started ads can answer, and the outcome is read
 * from stored keys such as coins, hat states, mission states and the ad total. The daily
 * calendar's date is pinned, so streaks and repeat claims do not depend on the day of the run.
 * Preferences, screens and signals belong to an engine, while ad state is global and is reset by
 * hand where a loop needs a clean start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsInitializer.h"
#include "ads/Misiones.h"
#include "ads/PrivacidadTazu.h"
#include "ads/RewardedAdsButton.h"
#include "ads/TomarDaily.h"
#include "AdsTestSupport.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/AdUnits.h"
#include "platform/services/Ads.h"
#include "platform/services/DailyRewards.h"
#include "platform/services/Settings.h"
#include "presentation/MenuMain.h"
#include <nlohmann/json.hpp>

#include "scenes/Panels.h"
#include "scenes/ScreenLayout.h"
#include "scenes/ShopScenes.h"
#include "scenes/UiBuilder.h"

namespace {

using adstest::TickSeconds;

// The menu and the ad manager are not created by default: tests that need them call
// MakeMenuAndManager, and the others show what works without them.
class RewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tz::DailyRewards::fixedToday() = *tz::ParseDate("2026-12-20");
    // Must run before a screen is pushed, because Push finds screens by their registered name.
    tazu::RegisterRewardScreens(engine);
  }
  // The main menu (its coin label) and the ad manager, as the menu scene has them.
  void MakeMenuAndManager() {
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Menu");
      menu = o->AddComponent<MenuMain>();
      menu->_coinText = engine.CreateObject("CoinText", o)->AddComponent<tz::Text>();
      engine.CreateObject("AdsManager")->AddComponent<AdsInitializer>();
    });
  }
  // The daily-reward screen as the menu opens it.
  TomarDaily* OpenDaily() {
    // EXPECT is used since GoogleTest's fatal ASSERT macros work just in functions returning void.
    // The null check on return keeps a failed push from crashing, and callers assert on the
    // result. The tick lets the new screen start.
    tz::GameObject* canvas = tazu::ScreenStack::Of(engine).Push("daily");
    EXPECT_NE(canvas, nullptr);
    engine.Tick();
    return canvas ? canvas->GetComponentInChildren<TomarDaily>(true) : nullptr;
  }
  // The flag lets the search reach an inactive object, which is what this button is until a claim
  // has been made.
  tz::GameObject* Double() { return engine.FindPath("Screen:daily/Daily/Double", true); }
  // False means either that the button was not found or that it refused the click.
  bool ClickClaim() {
    tz::GameObject* b = engine.FindPath("Screen:daily/Daily/Calendar/Claim");
    return b && b->GetComponent<tz::Button>()->Click();
  }

  tz::Engine engine;
  // Declared after the engine, so it is destroyed first; it also captures from before SetUp runs.
  tz::LogCapture log;
  MenuMain* menu = nullptr;
};

// --- daily reward ---

TEST_F(RewardsTest, ClaimPaysTheRewardKeyAndOffersTheDouble) {
  MakeMenuAndManager();
  kCoins.Set(5);
  TomarDaily* daily = OpenDaily();
  ASSERT_NE(daily, nullptr);
  EXPECT_TRUE(log.Contains("hola5"));
  EXPECT_FALSE(Double()->activeSelf());
  ASSERT_TRUE(ClickClaim());
  // Read from the calendar, so the test keeps working if the first day's amount changes.
  int day1 = tz::DailyRewards::Of(engine).GetReward(1).amount;
  EXPECT_EQ(kCoins.Get(), 5 + day1);
  EXPECT_EQ(daily->_dailyCoins, day1);
  EXPECT_EQ(menu->_coinText->text, std::to_string(5 + day1));
  EXPECT_TRUE(Double()->activeSelf());
  const auto& lines = log.Lines();
  auto at = std::find(lines.begin(), lines.end(), "RECLAMADO");
  ASSERT_NE(at, lines.end());
  // Guards the two lookups before the iterator. The reward type and the amount must be logged just
  // ahead of "RECLAMADO", in that order.
  ASSERT_GE(at - lines.begin(), 2);
  EXPECT_EQ(*(at - 2), "Coins");
  EXPECT_EQ(*(at - 1), std::to_string(day1));
  // Nothing left unsaved: the claim wrote the preferences out, so a payout is not lost if the game
  // closes right after.
  EXPECT_EQ(engine.prefs().DirtyCount(), 0u);
  // Claimed today: the calendar refuses a second claim.
  EXPECT_FALSE(engine.FindPath("Screen:daily/Daily/Calendar/Claim")->GetComponent<tz::Button>()->interactable);
  EXPECT_FALSE(tz::DailyRewards::Of(engine).Claim());
  EXPECT_EQ(kCoins.Get(), 5 + day1);
}

// Day 4 pays 50; a completed "daily" ad pays it once more, a skipped one not.
TEST_F(RewardsTest, DoubleFollowsTheAd) {
  struct Case {
    const char* mode;
    // Total coins at the end: 50 for the claim, plus 50 more if the ad completes.
    int gained;
  };
  for (Case c : {Case{"complete", 100}, Case{"skip", 50}, Case{"fail", 50}}) {
    // A separate engine for each mode gives an empty profile, so the final balance can be compared
    // directly with the gain.
    tz::Engine e;
    tz::DailyRewards::fixedToday() = *tz::ParseDate("2026-12-20");
    tazu::RegisterRewardScreens(e);
    // Ad state is not part of the engine and would carry over from the previous mode.
    tz::Ads::Reset();
    tz::Ads::SetMode(c.mode);
    // Three days claimed, the last one the day before the pinned date, make the next claim day 4.
    // An older last claim would break the run of days.
    e.prefs().SetInt("dailyStreak", 3);
    e.prefs().SetString("dailyLastClaim", "2026-12-19");
    MenuMain* m = nullptr;
    e.Build([&] {
      m = e.CreateObject("Menu")->AddComponent<MenuMain>();
      e.CreateObject("AdsManager")->AddComponent<AdsInitializer>();
    });
    tz::GameObject* canvas = tazu::ScreenStack::Of(e).Push("daily");
    e.Tick();
    ASSERT_EQ(tz::DailyRewards::Of(e).GetReward(4).amount, 50);
    ASSERT_TRUE(e.FindPath("Screen:daily/Daily/Calendar/Claim")->GetComponent<tz::Button>()->Click());
    tz::GameObject* dbl = canvas->GetComponentInChildren<TomarDaily>()->_botonDoble.Get();
    ASSERT_TRUE(dbl->GetComponent<tz::Button>()->Click());
    // Hidden at the click, before the ad has answered, so it cannot be pressed twice. It stays
    // hidden after a skip or a failure too, which means there is one try.
    EXPECT_FALSE(dbl->activeSelf()) << c.mode;
    // The amount reaches the menu before the ad finishes, because the manager pays the "daily"
    // placement from this field.
    EXPECT_EQ(m->_bonoCoins, 50);
    TickSeconds(e, 2);
    EXPECT_EQ(kCoins.Get(), c.gained) << c.mode;
    EXPECT_FALSE(dbl->activeSelf()) << c.mode;
  }
}

TEST_F(RewardsTest, ScreenOpenedAndClosedManyTimesStillPaysOnce) {
  TomarDaily* daily = OpenDaily();
  ASSERT_NE(daily, nullptr);
  // Turning the screen off and on subscribes it again. If the old subscription were left in place,
  // the count below would grow and one claim would pay several times.
  for (int i = 0; i < 3; ++i) {
    daily->gameObject()->SetActive(false);
    daily->gameObject()->SetActive(true);
  }
  EXPECT_EQ(tz::DailyRewards::Of(engine).OnClaimPrize.ListenerCount(), 2);  // the payer and the calendar view
  ASSERT_TRUE(ClickClaim());
  EXPECT_EQ(kCoins.Get(), tz::DailyRewards::Of(engine).GetReward(1).amount);
  // Closed: the calendar, which outlives the screen, reaches nobody.
  tazu::ScreenStack::Of(engine).Pop();
  // The popped screen releases its subscriptions by the end of this tick.
  engine.Tick();
  EXPECT_EQ(tz::DailyRewards::Of(engine).OnClaimPrize.ListenerCount(), 0);
}

// The screen pays the claim itself and does not need the menu. Doubling does need the other
// objects, so without them the button just disappears and no ad is requested.
TEST_F(RewardsTest, NoMenuNoManagerClaimStillPaysAndDoubleOnlyHides) {
  OpenDaily();
  ASSERT_TRUE(ClickClaim());
  int paid = kCoins.Get();
  EXPECT_GT(paid, 0);
  ASSERT_TRUE(Double()->GetComponent<tz::Button>()->Click());
  TickSeconds(engine, 2);
  EXPECT_FALSE(Double()->activeSelf());
  EXPECT_EQ(kCoins.Get(), paid);
  EXPECT_EQ(tz::Ads::RewardedRequests(), 0);
}

// --- missions ---

class MissionsTest : public RewardsTest {
 protected:
  // One row of the real row layout, started.
  MisionInfo* Row(const std::string& tipo, int id, float target, int reward) {
    tz::GameObject* slot = engine.CreateObject("Slot" + std::to_string(id));
    tazu::BuildLayout(engine, "mission_row", slot);
    auto* info = slot->FindChild("Row")->GetComponent<MisionInfo>();
    info->_tipoDesafio = tipo;
    info->_idMision = id;
    info->_cantidadRequerida = target;
    auto* b = slot->FindChild("Row")->FindChild("Claim")->GetComponent<MisionButton>();
    b->_idReward = reward;
    b->_compartir = tipo == "share";
    // A share mission has no progress that could unlock its button, so it starts pressable. For
    // other types the row itself must enable it.
    Claim(info)->interactable = tipo == "share";
    engine.Tick();
    return info;
  }
  static tz::Button* Claim(MisionInfo* m) { return m->gameObject()->FindChild("Claim")->GetComponent<tz::Button>(); }
  // Compares the text's key and not the words on screen.
  static std::string Status(MisionInfo* m) { return m->_statusText->key; }
  static std::string Counter(MisionInfo* m) { return m->_counterText->text; }
};

// The counter shows raw progress while the bar stops at full: 10 stars against 2.5 print "10/2.5"
// with a fill of 1. A target of 0 is complete at once and must not divide by zero. A type with no
// known source counts as 0. Without a progress manager in the scene, stars come from the stored
// total.
TEST_F(MissionsTest, RowsShowProgressFromTheirSource) {
  kTotalStars.Set(10);
  kTotalAds.Set(9);
  kTotalCandy.Set(3);
  struct Case {
    const char* tipo;
    float target;
    const char* counter;
    float fill;
    const char* status;
    bool claimable;
  };
  const std::vector<Case> cases = {
      {"stars", 10, "10/10", 1.0f, "claim", true},
      {"ads", 10, "9/10", 0.9f, "bloqueado", false},
      {"dulces", 4, "3/4", 0.75f, "bloqueado", false},
      {"dulces", 0, "3/0", 1.0f, "claim", true},
      {"stars", 2.5f, "10/2.5", 1.0f, "claim", true},
      {"share", 0, "", 1.0f, "comparte", true},  // no progress, pressable to share
      {"other", 5, "0/5", 0.0f, "bloqueado", false},
  };
  int id = 1;
  for (const Case& c : cases) {
    // A new id per row keeps one case's saved mission state out of the next.
    MisionInfo* m = Row(c.tipo, id++, c.target, 0);
    EXPECT_EQ(m->_lockedstatus, "locked") << c.tipo << c.target;
    EXPECT_EQ(Counter(m), c.counter) << c.tipo << c.target;
    EXPECT_NEAR(m->_fillImage->fillAmount(), c.fill, 1e-5) << c.tipo << c.target;
    EXPECT_EQ(Status(m), c.status) << c.tipo << c.target;
    EXPECT_EQ(Claim(m)->interactable, c.claimable) << c.tipo << c.target;
  }
}

// A finished level records its stars in the progress list; "totalStars" is
// written only when the level menu opens. The stars missions count the list.
TEST_F(MissionsTest, StarsComeFromTheProgressList) {
  tz::ProgressManager* pm = nullptr;
  engine.Build([&] {
    pm = engine.CreateObject("Progress")->AddComponent<tz::ProgressManager>();
    pm->Levels = tz::ProgressManager::DefaultLevels(3);
  });
  // Three stars in the first level and one in the second make 4, hence "4/3". The stored total is
  // set to 0 below, so a row reading it would show "0/3" and fail.
  pm->Levels[0].CollectedStars = {true, true, true};
  pm->Levels[1].CollectedStars = {true, false, false};
  kTotalStars.Set(0);  // the level menu never opened
  MisionInfo* m = Row("stars", 1, 3, 0);
  EXPECT_EQ(Counter(m), "4/3");
  EXPECT_TRUE(Claim(m)->interactable);
}

TEST_F(MissionsTest, FreshProfileShowsZeroAndTargetZeroIsReady) {
  MisionInfo* stars = Row("stars", 1, 10, 0);
  EXPECT_EQ(Counter(stars), "0/10");
  EXPECT_FALSE(Claim(stars)->interactable);
  MisionInfo* none = Row("ads", 2, 0, 0);
  EXPECT_EQ(Counter(none), "0/0");
  EXPECT_TRUE(Claim(none)->interactable);
}

TEST_F(MissionsTest, RewardsPayOnceAndCloseTheMission) {
  // The reward id, the coins it should add, and whether it should unlock hat 4.
  struct Case {
    int reward;
    int coins;
    bool hat4;
  };
  int id = 1;
  for (Case c : {Case{0, 20, false}, Case{1, 50, false}, Case{2, 0, true}, Case{3, 100, false}, Case{7, 0, false}}) {
    kCoins.Set(0);
    // Locked again in each round, so an unlock can come just from the reward under test.
    kHatEstado.Set(4, kLocked);
    // A target of 0 makes the mission claimable at once, leaving the reward as the thing tested.
    // Id 7 has no payout, yet claiming it still closes the mission.
    MisionInfo* m = Row("stars", id, 0, c.reward);
    ASSERT_TRUE(Claim(m)->Click()) << c.reward;
    EXPECT_EQ(kCoins.Get(), c.coins) << c.reward;
    EXPECT_EQ(kHatEstado.Get(4) == kUnlocked, c.hat4) << c.reward;
    EXPECT_EQ(kMisionEstado.Get(id), "unlocked") << c.reward;
    EXPECT_EQ(Status(m), "nada");
    EXPECT_FALSE(Claim(m)->interactable);
    EXPECT_EQ(m->_buttonClaim->sprite, m->_buttonsSprite[2]);
    // Never again, even when the claim is reached another way.
    m->gameObject()->FindChild("Claim")->GetComponent<MisionButton>()->GetReward(c.reward);
    // A direct GetReward call skips the disabled button, so the saved mission state has to be what
    // stops a second payout.
    EXPECT_EQ(kCoins.Get(), c.coins) << c.reward;
    ++id;
  }
}

TEST_F(MissionsTest, SharePaysAHundredAndStaysDone) {
  MisionInfo* m = Row("share", 7, 0, 3);
  EXPECT_EQ(m->_buttonClaim->sprite, m->_buttonsSprite[1]);
  ASSERT_TRUE(Claim(m)->Click());
  EXPECT_EQ(kCoins.Get(), 100);
  // A second row with the same id stands in for reopening the panel: it knows the mission is done
  // purely from the saved state.
  MisionInfo* again = Row("share", 7, 0, 3);  // the panel opened again
  EXPECT_EQ(again->_lockedstatus, "unlocked");
  EXPECT_EQ(Status(again), "nada");
  EXPECT_FALSE(Claim(again)->interactable);
}

TEST_F(MissionsTest, SavedStatesIncludingDamagedOnes) {
  kTotalStars.Set(1);
  struct Case {
    const char* saved;
    const char* status;
    bool claimable;
  };
  int id = 1;
  // A saved "claim" is trusted without counting again, so the row is claimable at 1 of 5. "CLAIM"
  // does not match and falls back to counting progress, which leaves it locked.
  for (Case c : {Case{"claim", "claim", true}, Case{"unlocked", "nada", false}, Case{"CLAIM", "bloqueado", false},
                 Case{"", "bloqueado", false}}) {
    kMisionEstado.Set(id, c.saved);
    MisionInfo* m = Row("stars", id, 5, 0);
    EXPECT_EQ(Status(m), c.status) << c.saved;
    EXPECT_EQ(Claim(m)->interactable, c.claimable) << c.saved;
    if (std::string(c.status) == "bloqueado") {
      EXPECT_EQ(Counter(m), "1/5");
    }
    ++id;
  }
  engine.prefs().SetInt("Mision9", 3);  // the wrong type reads as the default, "locked"
  EXPECT_EQ(Status(Row("stars", 9, 5, 0)), "bloqueado");
}

TEST_F(MissionsTest, PanelListsEveryMissionOfTheGame) {
  tz::GameObject* canvas = tazu::ScreenStack::Of(engine).Push("missions");
  ASSERT_NE(canvas, nullptr);
  engine.Tick();
  engine.Tick();
  std::vector<MisionInfo*> rows;
  canvas->GetComponentInChildren<Desafios>()->gameObject();
  // Rows are named after the mission id, so ids in the list must be unique for each mission to be
  // found.
  for (const MisionDef& d : MisionesDelJuego()) {
    tz::GameObject* r = engine.FindPath("Screen:missions/Missions/List/Mision" + std::to_string(d.id) + "/Row");
    ASSERT_NE(r, nullptr) << d.id;
    EXPECT_EQ(r->GetComponent<MisionInfo>()->_tipoDesafio, d.tipo);
  }
  for (const char* tipo : {"ads", "stars", "share", "dulces"})
    EXPECT_TRUE(std::any_of(MisionesDelJuego().begin(), MisionesDelJuego().end(),
                            [&](const MisionDef& d) { return d.tipo == tipo; }))
        << tipo;
}

// --- "totalAds": every completed rewarded ad counts ---

TEST_F(RewardsTest, EveryCompletedRewardedAdCountsInTotalAds) {
  AdsInitializer* ads = nullptr;
  engine.Build([&] { ads = engine.CreateObject("AdsManager")->AddComponent<AdsInitializer>(); });
  // The count follows completion and not payout: "Plusdosi" matches no placement and pays nothing,
  // yet it still adds one, giving 4.
  for (const char* placement : {"plusDosi", "", "daily", "Plusdosi"}) {
    ads->MostrarAd(placement);
    TickSeconds(engine, 1);
  }
  EXPECT_EQ(kTotalAds.Get(), 4);
  // The direct ad button counts too.
  RewardedAdsButton* button = nullptr;
  engine.Build([&] { button = engine.CreateObject("AdButton")->AddComponent<RewardedAdsButton>(); });
  // Gives the button time to load its ad before it is asked to show one.
  TickSeconds(engine, 1);
  button->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  EXPECT_EQ(kTotalAds.Get(), 5);
  // Skipped and failed ads do not.
  for (const char* mode : {"skip", "fail"}) {
    tz::Ads::SetMode(mode);
    ads->MostrarAd("plusDosi");
    TickSeconds(engine, 1);
    button->TipoAnuncio("plusDosi");
    TickSeconds(engine, 1);
  }
  EXPECT_EQ(kTotalAds.Get(), 5);
}

// The level's shop panel and the menu's coin shop: "Watch ad" shows a direct
// rewarded ad that pays 200 coins, then loads the next one.
TEST_F(RewardsTest, ShopPanelsAdButtonsPayByThePlacementTable) {
  // Both panels go through the same steps, with ad units and totals cleared so the second cannot
  // pass on what the first left behind.
  for (auto make : {&tazu::MakeShopPanel, &tazu::MakeCoinShopPanel}) {
    tz::AdUnits::Reset();
    kCoins.Set(0);
    kTotalAds.Set(0);
    tz::GameObject* panel = engine.Instantiate(make(), {});
    TickSeconds(engine, 1);
    tz::GameObject* ad = panel->FindChild("Ad");
    ASSERT_NE(ad->GetComponent<RewardedAdsButton>(), nullptr) << panel->name();
    EXPECT_TRUE(tz::AdUnits::IsLoaded("Rewarded_Android"));
    ASSERT_TRUE(ad->GetComponent<tz::Button>()->Click());
    TickSeconds(engine, 1);
    EXPECT_EQ(kCoins.Get(), 200) << panel->name();
    EXPECT_EQ(kTotalAds.Get(), 1) << panel->name();
    // Still true after the ad was used, so the next one has been loaded without the panel being
    // reopened.
    EXPECT_TRUE(tz::AdUnits::IsLoaded("Rewarded_Android"));
    // Removed before the next round so this panel's button cannot react to the other panel's ad.
    engine.Destroy(panel);
    engine.Tick();
  }
}

// In a layout, an "ad:" action is enough to attach the ad button component, and the text after the
// colon becomes the placement that decides the payout.
TEST_F(RewardsTest, LayoutAdActionMakesARewardedAdButton) {
  tazu::BuildLayoutJson(engine, nlohmann::json::parse(R"({"nodes":[
      {"type":"button","name":"Watch","w":40,"h":12,"onClick":"ad:plusDosi"}]})"),
                        nullptr, "test");
  TickSeconds(engine, 1);
  tz::GameObject* b = engine.FindPath("UI/Watch");
  ASSERT_NE(b->GetComponent<RewardedAdsButton>(), nullptr);
  ASSERT_TRUE(b->GetComponent<tz::Button>()->Click());
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), 200);
}

// --- consent ---

class ConsentTest : public RewardsTest {
 protected:
  void SetUp() override {
    // Overriding SetUp replaces the base version, so the date and the screens must be set up by
    // calling it explicitly.
    RewardsTest::SetUp();
    // An almost empty scene under the name the consent screen moves on to; the tests need just to
    // see that it became active.
    engine.scenes().Register("StartScreenTazu", [](tz::Engine& e) { e.CreateObject("Menu"); });
  }
  // The panel is noted before the tick, because with an answer already stored the tick leaves this
  // scene and destroys it. In that case the returned pointer is good for a null check and nothing
  // more.
  PrivacidadTazu* Launch() {
    engine.LoadSceneNow("Privacidad");
    auto* p = engine.FindObjectOfType<PrivacidadTazu>(true);
    panel = p ? p->_panelData : nullptr;
    engine.Tick();
    return p;
  }
  // A Ref, so it reads as false once the panel has been destroyed with its scene.
  tz::Ref<tz::GameObject> panel;
};

TEST_F(ConsentTest, FirstLaunchAsksAndStays) {
  PrivacidadTazu* p = Launch();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->_panelData.Get(), nullptr);
  EXPECT_TRUE(p->_panelData->activeSelf());
  TickSeconds(engine, 1);
  EXPECT_EQ(engine.ActiveSceneName(), "Privacidad");
  // The ad manager starts whatever the answer.
  EXPECT_TRUE(AdsInitializer::instance);
}

TEST_F(ConsentTest, EitherAnswerIsRecordedAndGoesOn) {
  for (const char* button : {"Accept", "Decline"}) {
    tz::Ads::Reset();
    // Puts the profile back to unanswered, so the second button is also offered.
    kDataPrivacy.Set(kNo);
    Launch();
    ASSERT_TRUE(engine.FindPath(std::string("UI/Consent/Panel/") + button)->GetComponent<tz::Button>()->Click());
    // "si" records that the question was answered, not that consent was given. Declining stores it
    // too; the actual choice is kept by the ad service.
    EXPECT_EQ(kDataPrivacy.Get(), "si") << button;
    EXPECT_EQ(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()), std::string(button) == "Accept") << button;
    engine.Tick();
    EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu") << button;
  }
}

// The stored value need not be "si": "yes" also skips the question.
TEST_F(ConsentTest, AnsweredGoesStraightOn) {
  for (const char* stored : {"si", "", "yes"}) {
    kDataPrivacy.Set(stored);
    ASSERT_NE(Launch(), nullptr);
    EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu") << stored;
    EXPECT_FALSE(panel) << stored;  // gone with the consent scene, never shown
  }
}

TEST_F(ConsentTest, GrantAndRevokeAloneNeitherMoveNorSave) {
  PrivacidadTazu* p = Launch();
  // Clears the unsaved count, so a non-zero count at the end can come just from the two calls
  // below. They change preferences but leave saving and the scene change to the buttons' handling.
  engine.SavePrefs();
  p->Revoke();
  p->Grant();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Privacidad");
  EXPECT_TRUE(p->_panelData->activeSelf());
  EXPECT_GT(engine.prefs().DirtyCount(), 0u);
}

TEST_F(ConsentTest, PrivacyPanelChangesTheAnswerLater) {
  kDataPrivacy.Set(kSi);
  tz::GameObject* canvas = tazu::ScreenStack::Of(engine).Push("privacy");
  ASSERT_NE(canvas, nullptr);
  engine.Tick();
  // Looks the label up again on each call, so it returns the text as it stands after the latest
  // click.
  auto current = [&] { return engine.FindPath("Screen:privacy/Privacy/Current")->GetComponent<tz::Text>()->text; };
  auto click = [&](const char* name) {
    return engine.FindPath(std::string("Screen:privacy/Privacy/") + name)->GetComponent<tz::Button>()->Click();
  };
  ASSERT_TRUE(click("Accept"));
  engine.Tick();
  EXPECT_TRUE(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()));
  std::string on = current();
  ASSERT_TRUE(click("Decline"));
  engine.Tick();
  EXPECT_FALSE(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()));
  EXPECT_NE(current(), on);
  // Declining later must leave the answered mark alone, or the next launch would ask again.
  EXPECT_EQ(kDataPrivacy.Get(), "si");
}

}  // namespace
