/*
 * Drives an AdsInitializer component in a headless engine and checks what it does by reading
 * global state: the tz::Ads counters, the stored coins, the captured log and the engine's ad
 * signals. Time moves forward by ticking, so launch timers and ad results arrive at known moments.
 * The payout tests ask for an ad under a placement name, tick until the network answers, then look
 * at what that name paid. Names that pay through another object need the matching reference on the
 * manager, and the tests destroy such objects while an ad is pending to check that the reference
 * goes empty.
 */
#include "ads/AdsInitializer.h"

#include <gtest/gtest.h>

#include <string>

#include "AdsTestSupport.h"
#include "combat/CofreAd.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Ads.h"
#include "platform/services/DailyRewards.h"
#include "platform/services/Settings.h"
#include "presentation/MenuMain.h"

#include "core/RevivirUi.h"

namespace {

// Both strings must match the manager's log output. A stale copy would fail the tests that expect
// a count of one, but the tests that expect zero would still pass and prove nothing.
constexpr const char* kCompletedLine = "Rewarded interstitial ad has completed. The user should be rewarded now.";
constexpr const char* kSkippedLine = "Rewarded interstitial ad was skipped. The user should NOT be rewarded.";

using adstest::CountingCofre;
using adstest::TickSeconds;

// GoogleTest builds a new fixture object for each test, so the engine starts empty every time.
class AdsInitializerTest : public ::testing::Test {
 protected:
  void TearDown() override {
  }
  // The pointer belongs to the engine and dangles once the object is destroyed. Tests that go past
  // that point hold a tz::Ref or read AdsInitializer::instance instead.
  AdsInitializer* MakeManager(const std::string& name = "AdsManager") {
    AdsInitializer* m = nullptr;
    engine.Build([&] { m = engine.CreateObject(name)->AddComponent<AdsInitializer>(); });
    return m;
  }
  // Asks for a rewarded ad by placement and lets the headless network answer.
  void WatchAd(AdsInitializer* m, const std::string& placement) {
    // The request returns before the result is known; the answer comes during the ticks. Tests
    // that must change something while the ad plays call MostrarAd themselves and tick afterwards.
    m->MostrarAd(placement);
    TickSeconds(engine, 1);
  }

  tz::Engine engine;
};

// The new scene does not contain a manager, so finding the same pointer after the load means the
// object was carried over and not rebuilt.
TEST_F(AdsInitializerTest, FirstManagerRegistersAndSurvivesSceneLoads) {
  engine.scenes().Register("Next", [](tz::Engine& e) { e.CreateObject("Thing"); });
  AdsInitializer* m = MakeManager();
  EXPECT_EQ(AdsInitializer::instance.Get(), m);
  EXPECT_TRUE(tz::Ads::IsInitialized());
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  EXPECT_EQ(AdsInitializer::instance.Get(), m);
}

// The two steps bracket the timer: 3.9 seconds is still too early, and 3.9 + 0.2 = 4.1 is just
// past it.
TEST_F(AdsInitializerTest, AdvertisingStartsAtFourSeconds) {
  MakeManager();
  TickSeconds(engine, 3.9);
  EXPECT_FALSE(tz::Ads::AdvertisingInitialized());
  TickSeconds(engine, 0.2);
  EXPECT_TRUE(tz::Ads::AdvertisingInitialized());
}

// With no stored key the manager behaves as it does for "si". The ASSERT makes sure a leftover
// preference is not what produces the result.
TEST_F(AdsInitializerTest, NoTieneAdsKeyLoadsAndShowsTheBannerAtSixSecondsNotBefore) {
  ASSERT_FALSE(tz::PlayerPrefs::HasKey("tieneAds"));
  MakeManager();
  TickSeconds(engine, 5.9);
  EXPECT_FALSE(tz::Ads::InterstitialLoaded());
  EXPECT_FALSE(tz::Ads::BannerVisible());
  TickSeconds(engine, 0.2);
  EXPECT_TRUE(tz::Ads::InterstitialLoaded());
  EXPECT_TRUE(tz::Ads::BannerVisible());
}

// "no" suppresses just the automatic launch work. Seven seconds is past the six-second timer, and
// the load count of zero rules out an interstitial that was loaded and already used up.
TEST_F(AdsInitializerTest, TieneAdsNoGivesNeitherAtLaunchButLaterRequestsWork) {
  tz::PlayerPrefs::SetString("tieneAds", "no");
  AdsInitializer* m = MakeManager();
  TickSeconds(engine, 7);
  EXPECT_FALSE(tz::Ads::InterstitialLoaded());
  EXPECT_FALSE(tz::Ads::BannerVisible());
  EXPECT_EQ(tz::Ads::InterstitialLoads(), 0);
  m->MostrarBanner();  // the end-of-level panel
  EXPECT_TRUE(tz::Ads::BannerVisible());
  WatchAd(m, "plusDosi");
  EXPECT_EQ(kCoins.Get(), 200);
}

// One stored value and whether it should give both the interstitial and the banner at launch.
struct TieneAdsCase {
  const char* value;
  bool shows;
};

class TieneAdsValueTest : public AdsInitializerTest, public ::testing::WithParamInterface<TieneAdsCase> {};

// The comparison is case-sensitive: "si" turns ads on while "Si" counts as off.
TEST_P(TieneAdsValueTest, OnlyExactlySiLoadsAtLaunch) {
  tz::PlayerPrefs::SetString("tieneAds", GetParam().value);
  MakeManager();
  TickSeconds(engine, 6.1);
  EXPECT_EQ(tz::Ads::InterstitialLoaded(), GetParam().shows);
  EXPECT_EQ(tz::Ads::BannerVisible(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Values, TieneAdsValueTest,
                         ::testing::Values(TieneAdsCase{"si", true}, TieneAdsCase{"Si", false},
                                           TieneAdsCase{"", false}, TieneAdsCase{"no", false}));

TEST_F(AdsInitializerTest, MostrarInterAsksEvenWhenAdsAreOff) {
  tz::PlayerPrefs::SetString("tieneAds", "no");
  AdsInitializer* m = MakeManager();
  // MostrarInter asks the network on roughly one call in three, chosen at random. Thirty calls
  // without a single request would have odds of about five in a million.
  for (int i = 0; i < 30; ++i) m->MostrarInter();
  EXPECT_GT(tz::Ads::InterstitialRequests(), 0);
}

// A duplicate must not take over the registration, clear the first manager's pending placement or
// add a second set of handlers, since doubled handlers would pay every ad twice.
TEST_F(AdsInitializerTest, SecondManagerRemovesItselfAndLeavesTheFirstInPlace) {
  AdsInitializer* first = MakeManager();
  tz::Engine* e = &engine;
  CofreAd* chest = nullptr;
  engine.Build([&] { chest = e->CreateObject("Chest")->AddComponent<CountingCofre>(); });
  first->_cofreAd = chest;
  first->_nombreAd = "cofre";

  AdsInitializer* second = MakeManager("AdsManager2");
  // Taken before the tick because the raw pointer is no longer usable afterwards; the Refs read as
  // false once the object is gone.
  tz::Ref<AdsInitializer> secondRef = second;
  tz::Ref<tz::GameObject> secondObj = second->gameObject();
  EXPECT_FALSE(second->IsRegistered());
  engine.Tick();
  EXPECT_FALSE(secondObj);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AdsInitializer::instance.Get(), first);
  EXPECT_EQ(first->_cofreAd.Get(), chest);
  EXPECT_EQ(first->_nombreAd, "cofre");
  // One subscription per event, the first manager's, still in place.
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedCompleted.ListenerCount(), 1);
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedSkipped.ListenerCount(), 1);
  tz::LogCapture log;
  // Uses the name and chest set before the duplicate appeared. A single log line and a single drop
  // show that one handler answered the event.
  first->ShowAd();
  TickSeconds(engine, 1);
  EXPECT_EQ(log.Count(kCompletedLine), 1);
  EXPECT_EQ(static_cast<CountingCofre*>(chest)->drops, 1);
  // The newcomer's timers never run: one load, one banner show.
  TickSeconds(engine, 7);
  EXPECT_EQ(tz::Ads::InterstitialLoads(), 1);
  EXPECT_EQ(tz::Ads::BannerShows(), 1);
}

// Enabling again must bring the count back to 1, not 2; a handler left behind by the disable would
// show up here.
TEST_F(AdsInitializerTest, DisableRemovesTheHandlersAndEnableAddsThemBack) {
  AdsInitializer* m = MakeManager();
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedCompleted.ListenerCount(), 1);
  m->SetEnabled(false);
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedCompleted.ListenerCount(), 0);
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedSkipped.ListenerCount(), 0);
  m->SetEnabled(true);
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedCompleted.ListenerCount(), 1);
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedSkipped.ListenerCount(), 1);
}

TEST_F(AdsInitializerTest, DestroyRemovesTheHandlersAndTheRegistration) {
  AdsInitializer* m = MakeManager();
  engine.Destroy(m->gameObject());
  // Destroy takes effect during the tick, so the handler counts are read after it.
  engine.Tick();
  EXPECT_EQ(engine.Get<tz::AdSignals>().rewardedCompleted.ListenerCount(), 0);
  EXPECT_FALSE(AdsInitializer::instance);
  EXPECT_FALSE(tz::Engine::Current().Get<GameSignals>().ocultarBanner.HasListeners());
}

TEST_F(AdsInitializerTest, LevelStartHookHidesTheBanner) {
  AdsInitializer* m = MakeManager();
  m->MostrarBanner();
  // Separates a missing subscription from a handler that runs but leaves the banner up.
  ASSERT_TRUE(tz::Engine::Current().Get<GameSignals>().ocultarBanner.HasListeners());
  tz::Engine::Current().Get<GameSignals>().ocultarBanner.Emit();
  EXPECT_FALSE(tz::Ads::BannerVisible());
}

TEST_F(AdsInitializerTest, SettingsFillTheSceneFields) {
  // Loaded before the manager is built, because the manager takes these values while it is being
  // created.
  ASSERT_TRUE(tz::Settings::LoadText(R"({"androidGameId": "1112223", "iOSGameId": "3332221", "testMode": false})"));
  AdsInitializer* m = MakeManager();
  EXPECT_EQ(m->_androidGameId, "1112223");
  EXPECT_EQ(m->_iOSGameId, "3332221");
  // Which of the two ids is picked depends on the platform, so the test asks just for a non-empty
  // one.
  EXPECT_FALSE(m->_gameId.empty());
  EXPECT_FALSE(m->_testMode);
}

// --- payouts ---

struct PayCase {
  // The second field is the gain on top of the starting balance, not the final total.
  const char* placement;
  int coins;
};

class PlacementCoinsTest : public AdsInitializerTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PlacementCoinsTest, PaysByExactName) {
  // A non-zero start tells adding from overwriting: "plusDosi" must end at 10 + 200 = 210, and an
  // unknown name must leave 10.
  kCoins.Set(10);
  AdsInitializer* m = MakeManager();
  tz::LogCapture log;
  WatchAd(m, GetParam().placement);
  EXPECT_EQ(log.Count(kCompletedLine), 1);
  EXPECT_EQ(kCoins.Get(), 10 + GetParam().coins);
}

// A different case or a trailing space makes another name, which pays nothing. "cofre" and
// "revivir" give 0 here because no chest or dialog has been assigned.
INSTANTIATE_TEST_SUITE_P(Names, PlacementCoinsTest,
                         ::testing::Values(PayCase{"plusDosi", 200}, PayCase{"PlusDosi", 0}, PayCase{"plusdosi", 0},
                                           PayCase{"plusDosi ", 0}, PayCase{"", 0}, PayCase{"bonus", 0},
                                           PayCase{"daily", 0},  // no main menu in the scene
                                           PayCase{"cofre", 0}, PayCase{"revivir", 0}));

TEST_F(AdsInitializerTest, TwoCompletedPlusDosiAdsAdd400) {
  AdsInitializer* m = MakeManager();
  WatchAd(m, "plusDosi");
  WatchAd(m, "plusDosi");
  EXPECT_EQ(kCoins.Get(), 400);
}

TEST_F(AdsInitializerTest, PlusDosiReadsTheCoinsFresh) {
  AdsInitializer* m = MakeManager();
  m->MostrarAd("plusDosi");
  // The payout must read the balance when the ad completes: 55 + 200 = 255. Using the balance from
  // the time of the request would give 200 and lose the change.
  kCoins.Set(55);  // changed while the ad plays
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), 255);
}

TEST_F(AdsInitializerTest, NextLevelRewardedAdPaysNothingAfterAPlusDosi) {
  AdsInitializer* m = MakeManager();
  WatchAd(m, "plusDosi");
  ASSERT_EQ(kCoins.Get(), 200);
  tz::LogCapture log;
  m->OcultarBanner();
  // MostrandoRewInt shows an ad under whatever name is stored, and that name survives a payout.
  // Without this reset the second ad would pay "plusDosi" again and leave 400.
  m->_nombreAd = "";
  m->MostrandoRewInt();
  TickSeconds(engine, 1);
  EXPECT_EQ(log.Count(kCompletedLine), 1);
  EXPECT_EQ(kCoins.Get(), 200);
  EXPECT_EQ(m->_nombreAd, "");
}

TEST_F(AdsInitializerTest, MostrandoRewIntLeavesTheNameAlone) {
  AdsInitializer* m = MakeManager();
  m->_nombreAd = "plusDosi";
  m->MostrandoRewInt();
  TickSeconds(engine, 1);
  EXPECT_EQ(m->_nombreAd, "plusDosi");
  EXPECT_EQ(kCoins.Get(), 200);
}

TEST_F(AdsInitializerTest, TipoAnuncioDoesWhatMostrarAdDoes) {
  AdsInitializer* m = MakeManager();
  m->TipoAnuncio("plusDosi");
  EXPECT_EQ(m->_nombreAd, "plusDosi");
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), 200);
}

TEST_F(AdsInitializerTest, SkippedAdPaysNothing) {
  // The mode decides how the headless network answers the ads shown from here on.
  tz::Ads::SetMode("skip");
  AdsInitializer* m = MakeManager();
  CountingCofre* chest = nullptr;
  engine.Build([&] { chest = engine.CreateObject("Chest")->AddComponent<CountingCofre>(); });
  tz::LogCapture log;
  WatchAd(m, "plusDosi");
  m->_cofreAd = chest;
  WatchAd(m, "cofre");
  EXPECT_EQ(log.Count(kSkippedLine), 2);
  EXPECT_EQ(log.Count(kCompletedLine), 0);
  EXPECT_EQ(kCoins.Get(), 0);
  EXPECT_EQ(chest->drops, 0);
}

// A failure differs from a skip: neither result line is logged. The ten extra seconds would catch
// a late answer.
TEST_F(AdsInitializerTest, FailedAdPaysNothingAndReportsNothing) {
  tz::Ads::SetMode("fail");
  AdsInitializer* m = MakeManager();
  tz::LogCapture log;
  WatchAd(m, "plusDosi");
  TickSeconds(engine, 10);
  EXPECT_EQ(log.Count(kCompletedLine), 0);
  EXPECT_EQ(log.Count(kSkippedLine), 0);
  EXPECT_EQ(kCoins.Get(), 0);
}

TEST_F(AdsInitializerTest, CofreDropsALiveChestOnly) {
  AdsInitializer* m = MakeManager();
  CountingCofre* chest = nullptr;
  engine.Build([&] { chest = engine.CreateObject("Chest")->AddComponent<CountingCofre>(); });
  m->_cofreAd = chest;
  WatchAd(m, "cofre");
  EXPECT_EQ(chest->drops, 1);
  m->MostrarAd("cofre");
  // The chest disappears between the request and the answer. The manager's reference must then
  // read as empty, and the test checks that reference since its own pointer is dead.
  engine.Destroy(chest->gameObject());
  TickSeconds(engine, 1);
  EXPECT_FALSE(m->_cofreAd);
}

TEST_F(AdsInitializerTest, DailyPaysTheMenuBonusOnceMore) {
  AdsInitializer* m = MakeManager();
  MenuMain* menu = nullptr;
  tz::Text* label = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Menu");
    menu = o->AddComponent<MenuMain>();
    label = engine.CreateObject("Coins", o)->AddComponent<tz::Text>();
    menu->_coinText = label;
  });
  tz::DailyRewards& cal = tz::DailyRewards::Of(engine);
  cal.clock = [] { return *tz::ParseDate("2026-12-20"); };
  // The bonus doubles a day that has been claimed, so a claim must exist first. The balance is set
  // afterwards to give the sum a known start: 30 + 30 = 60.
  ASSERT_TRUE(cal.Claim());
  kCoins.Set(30);
  menu->_bonoCoins = 30;
  WatchAd(m, "daily");
  EXPECT_EQ(kCoins.Get(), 60);
  EXPECT_EQ(label->text, "60");
  // The claimed day's double pays once, however many "daily" ads complete.
  WatchAd(m, "daily");
  EXPECT_EQ(kCoins.Get(), 60);
}

TEST_F(AdsInitializerTest, RevivirRevivesALiveDialog) {
  AdsInitializer* m = MakeManager();
  RevivirUi* dialog = nullptr;
  engine.Build([&] { dialog = engine.CreateObject("Revivir")->AddComponent<RevivirUi>(); });
  dialog->_tiempoLimite = 100;
  m->_revivirUi = dialog;
  m->MostrarAd("revivir");
  TickSeconds(engine, 0.1);
  // The dialog is still unresolved shortly after the request, so its later removal comes from the
  // completed ad.
  ASSERT_FALSE(dialog->Resuelto());
  TickSeconds(engine, 1);
  EXPECT_FALSE(m->_revivirUi);  // revived: the dialog went away
}

TEST_F(AdsInitializerTest, RevivirAfterTheDialogWasDestroyedPaysNothingAndDoesNotCrash) {
  AdsInitializer* m = MakeManager();
  RevivirUi* dialog = nullptr;
  engine.Build([&] { dialog = engine.CreateObject("Revivir")->AddComponent<RevivirUi>(); });
  dialog->_tiempoLimite = 100;
  m->_revivirUi = dialog;
  m->MostrarAd("revivir");
  engine.Destroy(dialog->gameObject());
  // Opened after the request, so lines written while asking are not counted and the total of one
  // covers just the answer.
  tz::LogCapture log;
  TickSeconds(engine, 1);
  EXPECT_EQ(log.Count(kCompletedLine), 1);
  EXPECT_EQ(log.Lines().size(), 1u);  // only the debug line: nothing was revived
  EXPECT_EQ(kCoins.Get(), 0);
}

TEST_F(AdsInitializerTest, MostrarInterShowsAboutOneCallInThree) {
  // A fixed seed makes the share repeatable. The bounds allow about 840 to 1170 requests around an
  // expected 1000, far wider than the spread of about 26 that chance would give.
  engine.random().Seed(20240611);
  AdsInitializer* m = MakeManager();
  // Something must be loaded before the loop, or requests could go unanswered and the show count
  // would fall behind.
  tz::Ads::LoadInterstitial();
  for (int i = 0; i < 3000; ++i) m->MostrarInter();
  const double share = tz::Ads::InterstitialRequests() / 3000.0;
  EXPECT_GT(share, 0.28);
  EXPECT_LT(share, 0.39);
  EXPECT_EQ(tz::Ads::InterstitialShows(), tz::Ads::InterstitialRequests());
}

TEST_F(AdsInitializerTest, PrefabBuildsAManager) {
  engine.Instantiate(tz::MakeAdsManagerPrefab(), {});
  EXPECT_NE(AdsInitializer::instance.Get(), nullptr);
}

}  // namespace
