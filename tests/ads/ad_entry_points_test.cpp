/*
 * Runs the ad entry points inside a live engine and checks their visible effects: coins, log
 * lines, ad requests, chest drops and signal listeners. A typical button test sets an ad mode if
 * it needs one, calls MakeButton so that the first load is answered, starts an ad with TipoAnuncio
 * and ticks again until the report has arrived. The adventure tests follow AdsAdventure::_instance
 * and the mostrarAdPorCofre hook through scene loads and destruction. Coins and request counts are
 * compared as totals, so a test relies on starting with no requests and, unless it sets kCoins
 * itself, no coins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdMarkers.h"
#include "ads/AdsAdventure.h"
#include "ads/AdsInitializer.h"
#include "ads/PanelTazu.h"
#include "ads/RewardedAdsButton.h"
#include "AdsTestSupport.h"
#include "../presentation/FakeAudio.h"
#include "combat/CofreAd.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/AdUnits.h"
#include "platform/services/Ads.h"
#include "platform/services/Settings.h"
#include "scenes/UiBuilder.h"

namespace {

// The unit a button ends up with when _androidAdUnitId is left alone. The expected log lines spell
// the same id out, so a new default has to be changed there too.
constexpr const char* kUnit = "Rewarded_Android";
// Marks a completed ad, not a payment: PlacementTest expects it for placements that pay no coins
// as well.
constexpr const char* kCompletedLine = "Rewarded Ad Completed";

using adstest::CountingCofre;
using adstest::TickSeconds;

// An entry point that counts the calls reaching its ad operation.
class CountingAdventure : public AdsAdventure {
 public:
  int calls = 0;
  void MostrarAdPorCofre() override {
    // The base runs first, so the real operation is still exercised and a call is counted only
    // once it has returned.
    AdsAdventure::MostrarAdPorCofre();
    ++calls;
  }
};

// Shared by the button, adventure, panel and marker tests. The two helpers differ in timing:
// MakeButton ticks before returning, while MakeAdventure doesn't, so what is checked straight
// after it must already hold when Build returns.
class AdEntryPointsTest : public ::testing::Test {
 protected:
  // A button that has started and whose first load has been answered.
  RewardedAdsButton* MakeButton() {
    RewardedAdsButton* b = nullptr;
    engine.Build([&] { b = engine.CreateObject("RewardButton")->AddComponent<RewardedAdsButton>(); });
    // One second is 60 ticks, which covers both the button's start and the answer to its load.
    // Tests that need a different ad mode for that load must set it before calling this.
    TickSeconds(engine, 1);
    return b;
  }
  template <class T = AdsAdventure>
  T* MakeAdventure(const std::string& name = "AdsAdventure") {
    T* a = nullptr;
    engine.Build([&] { a = engine.CreateObject(name)->AddComponent<T>(); });
    return a;
  }

  // Declared before log, so it is constructed first and destroyed last.
  tz::Engine engine;
  tz::LogCapture log;
};

// --- RewardedAdsButton ---

TEST_F(AdEntryPointsTest, UsesTheAndroidUnitSetBeforeCreation) {
  RewardedAdsButton* b = nullptr;
  engine.Build([&] {
    // The unit is assigned after AddComponent has returned but still inside the callback. The
    // check below therefore holds only if the button copies it to _adUnitId later than
    // AddComponent; no tick is needed either.
    b = engine.CreateObject("RewardButton")->AddComponent<RewardedAdsButton>();
    b->_androidAdUnitId = "Scene_Unit";
  });
  EXPECT_EQ(b->_adUnitId, "Scene_Unit");
  EXPECT_EQ(b->_iOSAdUnitId, "Rewarded_iOS");
}

TEST_F(AdEntryPointsTest, StartLoadsTheUnitAndLogsTheLoad) {
  RewardedAdsButton* b = MakeButton();
  EXPECT_EQ(b->_adUnitId, kUnit);
  EXPECT_TRUE(log.Has("Loading Ad: Rewarded_Android"));
  EXPECT_TRUE(log.Has("Ad Loaded: Rewarded_Android"));
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 1);
  EXPECT_TRUE(tz::AdUnits::IsLoaded(kUnit));
}

TEST_F(AdEntryPointsTest, PlusDosiCompletedAddsTwoHundredCoinsAndLoadsAgain) {
  // A non-zero start shows that the reward is added to the balance: 15 + 200 = 215, then 215 + 200
  // = 415 after the second ad.
  kCoins.Set(15);
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  EXPECT_EQ(b->_nombreAd, "plusDosi");
  EXPECT_EQ(kCoins.Get(), 215);
  EXPECT_TRUE(log.Has(kCompletedLine));
  // One request from the start and one from the reload after the completed ad.
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 2);
  EXPECT_EQ(log.Count("Loading Ad: Rewarded_Android"), 1) << "the reload asks the network without LoadAd's line";
  TickSeconds(engine, 1);
  EXPECT_TRUE(tz::AdUnits::IsLoaded(kUnit)) << "the next ad is ready";
  b->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), 415);
}

TEST_F(AdEntryPointsTest, SkippedAdPaysNothingAndDoesNotReload) {
  tz::Ads::SetMode("skip");
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), 0);
  EXPECT_FALSE(log.Has(kCompletedLine));
  // The single request is the one made at start, so a skipped ad leaves the unit without a new
  // load.
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 1);
}

// One report and the totals expected after it. The loads include the one from the button's start,
// so 1 means no reload and 2 means one.
struct CompletionCase {
  const char* adUnitId;
  tz::AdUnitCompletionState state;
  int coins;
  int loads;
};

class ShowCompletedTest : public AdEntryPointsTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(ShowCompletedTest, PaysAndReloadsOnlyForItsOwnCompletedUnit) {
  RewardedAdsButton* b = MakeButton();
  // The placement is set directly, without TipoAnuncio, so no ad is shown and the hand-made report
  // is the only possible cause of coins or a reload.
  b->_nombreAd = "plusDosi";
  b->OnAdUnitShowCompleted(GetParam().adUnitId, GetParam().state);
  EXPECT_EQ(kCoins.Get(), GetParam().coins);
  EXPECT_EQ(tz::AdUnits::LoadRequests(), GetParam().loads);
  // Tying the line to the coins works because the placement is plusDosi in every case; with
  // another placement a completed ad logs the line and pays 0.
  EXPECT_EQ(log.Has(kCompletedLine), GetParam().coins > 0);
}

// Only the first row matches in both id and state: 0 + 200 coins, 1 + 1 loads. The second uses the
// button's own iOS id and is still ignored, and the third shows that the id comparison is
// case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Reports, ShowCompletedTest,
    ::testing::Values(CompletionCase{"Rewarded_Android", tz::AdUnitCompletionState::Completed, 200, 2},
                      CompletionCase{"Rewarded_iOS", tz::AdUnitCompletionState::Completed, 0, 1},
                      CompletionCase{"rewarded_android", tz::AdUnitCompletionState::Completed, 0, 1},
                      CompletionCase{"Rewarded_Android", tz::AdUnitCompletionState::Skipped, 0, 1},
                      CompletionCase{"Rewarded_Android", tz::AdUnitCompletionState::Unknown, 0, 1}));

struct PlacementCase {
  const char* placement;
  int coins;
};

class PlacementTest : public AdEntryPointsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, EveryCompletedAdReloadsButOnlyPlusDosiPaysCoins) {
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio(GetParam().placement);
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), GetParam().coins);
  EXPECT_TRUE(log.Has(kCompletedLine));
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 2);
}

// The first two rows differ only in the case of one letter, and only the exact spelling pays. The
// cofre row runs without an ad manager, so it covers the reload but no drop.
INSTANTIATE_TEST_SUITE_P(Placements, PlacementTest,
                         ::testing::Values(PlacementCase{"plusDosi", 200}, PlacementCase{"PlusDosi", 0},
                                           PlacementCase{"cofre", 0}, PlacementCase{"revivir", 0},
                                           PlacementCase{"daily", 0}, PlacementCase{"", 0},
                                           PlacementCase{"otro", 0}));

TEST_F(AdEntryPointsTest, CofreDropsTheChestHeldByTheRegisteredAdManager) {
  AdsInitializer* m = nullptr;
  CountingCofre* c = nullptr;
  engine.Build([&] {
    m = engine.CreateObject("AdsManager")->AddComponent<AdsInitializer>();
    c = engine.CreateObject("Cofre")->AddComponent<CountingCofre>();
  });
  // The button is handed neither object, so a drop proves that it reached the chest through the
  // manager.
  m->_cofreAd = c;
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio("cofre");
  TickSeconds(engine, 1);
  EXPECT_EQ(c->drops, 1);
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 2);
}

TEST_F(AdEntryPointsTest, CofreWithoutAnAdManagerPaysNothingAndStillReloads) {
  // Fatal, because with a manager left registered the rest would no longer test the
  // missing-manager path.
  ASSERT_EQ(AdsInitializer::instance.Get(), nullptr);
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio("cofre");
  TickSeconds(engine, 1);
  EXPECT_TRUE(log.Has(kCompletedLine));
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 2);
}

TEST_F(AdEntryPointsTest, LoadFailureLogsTheExactLine) {
  // Must come before MakeButton, which both asks for the load and waits for its answer.
  tz::Ads::SetMode("off");
  MakeButton();
  EXPECT_TRUE(log.Has("Error loading Ad Unit Rewarded_Android: NO_FILL - no ad available for this ad unit"));
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 1) << "no retry after a failed load";
  // Another 120 ticks, to catch a retry that is delayed and not made at once.
  TickSeconds(engine, 2);
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 1);
}

TEST_F(AdEntryPointsTest, ShowFailureLogsTheExactLineAndPaysNothing) {
  tz::Ads::SetMode("fail");
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  EXPECT_TRUE(log.Has("Error showing Ad Unit Rewarded_Android: INTERNAL_ERROR - simulated failure"));
  EXPECT_EQ(kCoins.Get(), 0);
  // Still only the starting load: a failed show, like a skipped one, does not trigger a reload.
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 1);
}

TEST_F(AdEntryPointsTest, AfterASkippedAdTheUnitIsNotReadyAgain) {
  tz::Ads::SetMode("skip");
  RewardedAdsButton* b = MakeButton();
  b->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  // With shows set to complete again, the next attempt can fail only because no ad is loaded.
  tz::Ads::SetMode("complete");
  b->TipoAnuncio("plusDosi");  // nothing was reloaded after the skip
  TickSeconds(engine, 1);
  EXPECT_TRUE(log.Has("Error showing Ad Unit Rewarded_Android: NOT_READY - ad unit not loaded"));
  EXPECT_EQ(kCoins.Get(), 0);
  // An explicit load makes the unit usable again. The final 200 is exactly one reward, so the two
  // earlier attempts paid nothing.
  b->LoadAd();
  TickSeconds(engine, 1);
  b->TipoAnuncio("plusDosi");
  TickSeconds(engine, 1);
  EXPECT_EQ(kCoins.Get(), 200);
}

TEST_F(AdEntryPointsTest, AButtonDestroyedBeforeItsReportsIsNotReached) {
  RewardedAdsButton* b = nullptr;
  engine.Build([&] { b = engine.CreateObject("RewardButton")->AddComponent<RewardedAdsButton>(); });
  // A single tick instead of MakeButton's sixty, so the load is still unanswered when the button
  // is destroyed. The missing "Ad Loaded" line at the end depends on this.
  engine.Tick();
  b->TipoAnuncio("plusDosi");
  engine.Destroy(b->gameObject());
  TickSeconds(engine, 1);  // the sanitizer catches a report to the destroyed button
  EXPECT_FALSE(log.Has("Ad Loaded: Rewarded_Android"));
  EXPECT_EQ(kCoins.Get(), 0);
}

// --- AdsAdventure ---

TEST_F(AdEntryPointsTest, FirstAdventureRegistersAndSurvivesSceneLoads) {
  // The scene creates no adventure of its own, so an instance found after the load can only be the
  // one carried over.
  engine.scenes().Register("Next", [](tz::Engine& e) { e.CreateObject("Thing"); });
  AdsAdventure* a = MakeAdventure();
  EXPECT_EQ(AdsAdventure::_instance.Get(), a);
  EXPECT_TRUE(a->IsRegistered());
  EXPECT_TRUE(tz::Engine::Current().Get<GameSignals>().mostrarAdPorCofre.HasListeners());
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  EXPECT_EQ(AdsAdventure::_instance.Get(), a);
}

TEST_F(AdEntryPointsTest, SecondAdventureStaysInItsSceneUnregistered) {
  engine.scenes().Register("Next", [](tz::Engine& e) { e.CreateObject("AdsAdventure2")->AddComponent<AdsAdventure>(); });
  engine.scenes().Register("Other", [](tz::Engine& e) { e.CreateObject("Thing"); });
  AdsAdventure* first = MakeAdventure();
  ASSERT_TRUE(engine.LoadSceneNow("Next"));
  // Gives the newcomer 30 ticks in which a delayed self-destruction would show.
  TickSeconds(engine, 0.5);
  tz::GameObject* o = engine.Find("AdsAdventure2");
  ASSERT_NE(o, nullptr) << "the newcomer is not destroyed";
  auto* second = o->GetComponent<AdsAdventure>();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->IsRegistered());
  EXPECT_EQ(AdsAdventure::_instance.Get(), first);
  // The newcomer belongs to its scene and goes with it; the first stays.
  tz::Ref<AdsAdventure> secondRef = second;
  ASSERT_TRUE(engine.LoadSceneNow("Other"));
  engine.Tick();
  // The Ref reads null once its target is gone, whereas the raw pointer would dangle here.
  EXPECT_EQ(secondRef.Get(), nullptr);
  EXPECT_EQ(AdsAdventure::_instance.Get(), first);
  // The newcomer's teardown must not disconnect the hook, which belongs to the first adventure.
  EXPECT_TRUE(tz::Engine::Current().Get<GameSignals>().mostrarAdPorCofre.HasListeners());
}

TEST_F(AdEntryPointsTest, DestroyingTheRegisteredAdventureClearsItsHook) {
  AdsAdventure* a = MakeAdventure();
  engine.Destroy(a->gameObject());
  // The instance and the hook are checked only after a tick that follows Destroy.
  engine.Tick();
  EXPECT_EQ(AdsAdventure::_instance.Get(), nullptr);
  EXPECT_FALSE(tz::Engine::Current().Get<GameSignals>().mostrarAdPorCofre.HasListeners());
}

TEST_F(AdEntryPointsTest, DestroyingAnUnregisteredAdventureKeepsTheHook) {
  // Creation order decides the roles: the first one built registers, the second does not.
  AdsAdventure* first = MakeAdventure();
  AdsAdventure* second = MakeAdventure("Other");
  engine.Destroy(second->gameObject());
  engine.Tick();
  EXPECT_EQ(AdsAdventure::_instance.Get(), first);
  EXPECT_TRUE(tz::Engine::Current().Get<GameSignals>().mostrarAdPorCofre.HasListeners());
}

TEST_F(AdEntryPointsTest, PKeyInALevelReachesTheRegisteredAdventure) {
  auto* first = MakeAdventure<CountingAdventure>();
  auto* second = MakeAdventure<CountingAdventure>("Other");
  engine.Build([&] { engine.CreateObject("TheManager")->AddComponent<TheManager>(); });
  // Lets the manager run once before the key goes down. The key then stays down for two ticks,
  // which must count as one press.
  engine.Tick();
  engine.input().SetKey("P", true);
  engine.Tick();
  engine.Tick();  // held, not down again
  engine.input().SetKey("P", false);
  engine.Tick();
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 0);
}

// With no entry point the P key asks for nothing: no ad of any kind is
// requested and nothing is logged.
TEST_F(AdEntryPointsTest, PKeyWithoutAnAdventureIsHarmless) {
  engine.Build([&] { engine.CreateObject("TheManager")->AddComponent<TheManager>(); });
  engine.Tick();
  // Drops whatever start-up logged, so the empty log checked at the end covers only the key press.
  log.Clear();
  engine.input().SetKey("P", true);
  engine.Tick();
  engine.input().SetKey("P", false);
  TickSeconds(engine, 1);
  EXPECT_EQ(tz::AdUnits::LoadRequests(), 0);
  EXPECT_EQ(tz::AdUnits::ShowRequests(), 0);
  EXPECT_EQ(tz::Ads::RewardedRequests(), 0);
  EXPECT_EQ(tz::Ads::InterstitialRequests(), 0);
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(AdEntryPointsTest, StartScreenCreatesTheAdventureEntryPoint) {
  tazu::RegisterMenuScenes(engine);
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  AdsAdventure* a = AdsAdventure::_instance.Get();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));  // back to the menu: a newcomer, unregistered
  // The same pointer after a second load means that the first adventure outlived its scene and
  // kept the registration.
  EXPECT_EQ(AdsAdventure::_instance.Get(), a);
}

// --- PanelTazu and the markers ---

TEST_F(AdEntryPointsTest, PanelPlaysThemeThreeWhenAMusicPlayerIsPresent) {
  std::vector<int> themes;
  // This listener stands in for the music player. It is connected before the panel is built, so a
  // request made at the panel's start is not missed.
  tz::Engine::Current().Get<GameSignals>().colocarTema.Connect([&](int t) { themes.push_back(t); });
  PanelTazu* p = nullptr;
  engine.Build([&] { p = engine.CreateObject("Panel")->AddComponent<PanelTazu>(); });
  engine.Tick();
  EXPECT_EQ(themes, std::vector<int>{3});
  p->MostrarRewInterAd();
  p->TestAd();
  p->MostrarBanerAd();
  p->MotrarBanner("si");
  p->MostrarInterAd();
  p->DestruirBanner();
  EXPECT_TRUE(log.Has("mostro rew int"));
  EXPECT_TRUE(log.Has("ad mostrado"));
  // Still a single entry: none of the six calls above asks for a theme.
  EXPECT_EQ(themes, std::vector<int>{3});
}

// Without a music player the panel's theme is asked of no one: the sound
// output plays nothing and nothing is logged.
TEST_F(AdEntryPointsTest, PanelWithoutAMusicPlayerIsSilent) {
  // Declared before the engine that keeps a pointer to it, so it is destroyed after that engine.
  FakeAudio audio;
  tz::Engine quiet{tz::EngineConfig{nullptr, &audio}};
  quiet.Build([&] { quiet.CreateObject("Panel")->AddComponent<PanelTazu>(); });
  TickSeconds(quiet, 1);
  EXPECT_TRUE(audio.calls.empty()) << audio.Lines().front();
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(AdEntryPointsTest, MarkersDoNothing) {
  MuestraAds* m = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Markers");
    o->AddComponent<AdsOver>();
    o->AddComponent<AdsCloset>();
    o->AddComponent<AdsInterface>();
    o->AddComponent<ShowInterstitialAd>();
    m = o->AddComponent<MuestraAds>();
  });
  engine.Tick();
  // Counted after the first tick, so lines from the components' start are not held against the
  // call by name.
  const size_t lines = log.Lines().size();
  EXPECT_TRUE(m->CallMethod("MostrarAnuncio"));
  engine.Tick();
  EXPECT_EQ(log.Lines().size(), lines);
}

}  // namespace
