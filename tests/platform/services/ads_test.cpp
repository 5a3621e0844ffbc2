/*
 * Exercises the static Ads facade against a live Engine, from initialisation, settings, consent
 * and modes to banners, interstitials and rewarded ads. Rewarded outcomes come back through the
 * engine's AdSignals, which the fixture records as strings so that a test can count them and check
 * their content. Time moves only when a test ticks the engine, so an ad stays pending until enough
 * ticks have run. Headless tests let the chosen mode decide the outcome, while interactive ones
 * find the AdCard object in the engine and click its buttons or let its countdown run out.
 */
#include "platform/services/Ads.h"

#include <gtest/gtest.h>

#include "platform/services/Localization.h"

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/services/AdCard.h"
#include "platform/services/Settings.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace {

// Converts seconds to whole ticks at 60 per second, adding 0.5 so that the cast rounds to nearest:
// 0.4 s gives 24 ticks and 4.5 s gives 270.
void TickSeconds(tz::Engine& e, double seconds) {
  const int n = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < n; ++i) e.Tick();
}

class AdsFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each report is flattened to "network/placement", so one string comparison checks both
    // arguments.
    completedId = Signals().rewardedCompleted.Connect(
        [this](const std::string& n, const std::string& p) { completed.push_back(n + "/" + p); });
    skippedId = Signals().rewardedSkipped.Connect(
        [this](const std::string& n, const std::string& p) { skipped.push_back(n + "/" + p); });
  }
  tz::AdSignals& Signals() { return engine.Get<tz::AdSignals>(); }
  // Looks the card up afresh on each call and gives null when there is none, so tests call it
  // again after ticking instead of reusing an earlier pointer.
  tz::AdCard* Card() {
    tz::GameObject* o = engine.Find("AdCard");
    return o ? o->GetComponent<tz::AdCard>() : nullptr;
  }

  tz::Engine engine;
  std::vector<std::string> completed, skipped;
  tz::Connection completedId, skippedId;
};

TEST_F(AdsFacadeTest, RuntimeAndAdvertisingInitialiseOnce) {
  EXPECT_FALSE(tz::Ads::IsInitialized());
  tz::Ads::InitializeRuntime();
  EXPECT_TRUE(tz::Ads::IsInitialized());
  EXPECT_FALSE(tz::Ads::AdvertisingInitialized());
  tz::Ads::InitializeAdvertising();
  EXPECT_TRUE(tz::Ads::AdvertisingInitialized());
}

TEST_F(AdsFacadeTest, AdvertisingTakesItsIdentifiersFromTheSettings) {
  ASSERT_TRUE(tz::Settings::LoadText(R"({"androidGameId": "7654321", "testMode": false})"));
  tz::Ads::InitializeAdvertising();
  EXPECT_EQ(tz::Ads::GameId(), "7654321");
  EXPECT_FALSE(tz::Ads::TestMode());
}

TEST_F(AdsFacadeTest, BannerShowsAndHides) {
  EXPECT_FALSE(tz::Ads::BannerVisible());
  tz::Ads::ShowBanner(tz::BannerPosition::Top);
  EXPECT_TRUE(tz::Ads::BannerVisible());
  tz::Ads::ShowBanner(tz::BannerPosition::Top);
  // The second call found the banner already up, so it does not count as another show.
  EXPECT_EQ(tz::Ads::BannerShows(), 1);
  tz::Ads::HideBanner();
  EXPECT_FALSE(tz::Ads::BannerVisible());
}

TEST_F(AdsFacadeTest, InterstitialNeedsALoadAndReloadsAfterAShow) {
  tz::Ads::ShowInterstitial();
  // A show without a loaded ad still counts as a request, but not as a show.
  EXPECT_EQ(tz::Ads::InterstitialRequests(), 1);
  EXPECT_EQ(tz::Ads::InterstitialShows(), 0);
  tz::Ads::LoadInterstitial();
  EXPECT_TRUE(tz::Ads::InterstitialLoaded());
  tz::Ads::ShowInterstitial();
  EXPECT_EQ(tz::Ads::InterstitialShows(), 1);
  EXPECT_TRUE(tz::Ads::InterstitialLoaded());
}

TEST_F(AdsFacadeTest, DisconnectedHandlerIsNotCalled) {
  completedId.Disconnect();
  tz::Ads::ShowRewardedInterstitial();
  TickSeconds(engine, 1);
  EXPECT_TRUE(completed.empty());
  // The facade keeps its own count, so the completion is recorded even though the fixture's
  // handler was removed.
  EXPECT_EQ(tz::Ads::RewardedCompletedCount(), 1);
}

TEST_F(AdsFacadeTest, HandlerRemovingAnotherDuringTheEventStopsIt) {
  int second = 0;
  tz::Connection secondId;
  // Connected first, so it runs before the counter and removes it while Emit is still going
  // through the handlers. The returned Connection is dropped here, yet the handler has to stay
  // connected for the test to pass.
  Signals().rewardedCompleted.Connect([&](const std::string&, const std::string&) { secondId.Disconnect(); });
  secondId = Signals().rewardedCompleted.Connect([&](const std::string&, const std::string&) { ++second; });
  Signals().rewardedCompleted.Emit("n", "p");
  EXPECT_EQ(second, 0);
}

TEST_F(AdsFacadeTest, ConsentIsPerNetworkAndRevokedGlobally) {
  EXPECT_FALSE(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()));
  tz::Ads::GrantConsent(tz::Ads::PrimaryNetwork());
  EXPECT_TRUE(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()));
  EXPECT_FALSE(tz::Ads::HasConsent("OtherNetwork"));
  tz::Ads::RevokeConsent();
  EXPECT_FALSE(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()));
}

// The answer survives to the next launch, which starts the runtime again.
TEST_F(AdsFacadeTest, ConsentIsKeptForTheNextLaunch) {
  tz::Engine engine;
  // Granting comes first so that the second round starts from a stored yes; the revoke then has to
  // overwrite it rather than merely find nothing saved.
  for (bool grant : {true, false}) {
    tz::Ads::Reset();
    tz::Ads::InitializeRuntime();
    if (grant) tz::Ads::GrantConsent(tz::Ads::PrimaryNetwork());
    else tz::Ads::RevokeConsent();
    tz::Ads::Reset();  // a new launch on the same saved profile
    // Reset clears the answer in memory, so the value seen after the next InitializeRuntime must
    // come from the saved profile.
    EXPECT_FALSE(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()));
    tz::Ads::InitializeRuntime();
    EXPECT_EQ(tz::Ads::HasConsent(tz::Ads::PrimaryNetwork()), grant);
  }
}

TEST_F(AdsFacadeTest, UnknownModeIsRefusedAndKeepsTheMode) {
  // The capture is open for both SetMode calls, so the accepted and the refused one together may
  // log exactly one line.
  tz::LogCapture log;
  tz::Ads::SetMode("skip");
  EXPECT_FALSE(tz::Ads::SetMode("Skip!"));
  EXPECT_EQ(tz::Ads::Mode(), tz::AdMode::Skip);
  EXPECT_EQ(log.Lines().size(), 1u);
}

// --- headless simulated network, by mode ---

struct ModeCase {
  const char* mode;
  int completed;
  int skipped;
  bool logs;  // "off" says no ad was ready
};

class HeadlessModeTest : public AdsFacadeTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HeadlessModeTest, RewardedResolvesByMode) {
  const ModeCase& c = GetParam();
  ASSERT_TRUE(tz::Ads::SetMode(c.mode));
  tz::LogCapture log;
  tz::Ads::ShowRewardedInterstitial();
  // 24 ticks in, no mode may have reported yet; the ten seconds that follow leave ample time for
  // the outcome.
  TickSeconds(engine, 0.4);
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(skipped.empty());
  TickSeconds(engine, 10);
  EXPECT_EQ(static_cast<int>(completed.size()), c.completed);
  EXPECT_EQ(static_cast<int>(skipped.size()), c.skipped);
  if (c.logs) {
    EXPECT_FALSE(log.Lines().empty());
  }
  // Holds for "fail" and "off" too, where neither signal arrives to mark the end of the ad.
  EXPECT_FALSE(tz::Ads::AdShowing());
  // Every report carries the network and the default placement.
  const std::string where = tz::Ads::PrimaryNetwork() + "/" + tz::Ads::DefaultRewardedPlacement();
  for (auto& r : completed) EXPECT_EQ(r, where);
  for (auto& r : skipped) EXPECT_EQ(r, where);
}

// The mode string becomes the test name suffix, so it must be unique and use only characters that
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Modes, HeadlessModeTest,
                         ::testing::Values(ModeCase{"complete", 1, 0, false}, ModeCase{"skip", 0, 1, false},
                                           ModeCase{"fail", 0, 0, false}, ModeCase{"off", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(AdsFacadeTest, HeadlessRewardedRunsOnUnscaledTime) {
  // Game time stands still, so the ad can finish only if its delay ignores timeScale.
  engine.time().timeScale = 0;
  tz::Ads::ShowRewardedInterstitial();
  TickSeconds(engine, 1);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(AdsFacadeTest, OffModeNeverLoadsAnInterstitialNorShowsABanner) {
  tz::Ads::SetMode("off");
  tz::Ads::LoadInterstitial();
  tz::Ads::ShowBanner(tz::BannerPosition::Top);
  EXPECT_FALSE(tz::Ads::InterstitialLoaded());
  EXPECT_FALSE(tz::Ads::BannerVisible());
}

TEST_F(AdsFacadeTest, ResetDropsARewardedAdInFlight) {
  tz::Ads::ShowRewardedInterstitial();
  tz::Ads::Reset();
  int late = 0;
  // Connected after the Reset, so a leftover ad would still be heard. Two seconds is enough, as a
  // headless ad otherwise completes within one.
  Signals().rewardedCompleted.Connect([&](const std::string&, const std::string&) { ++late; });
  TickSeconds(engine, 2);
  EXPECT_EQ(late, 0);
}

// --- interactive cards ---

TEST_F(AdsFacadeTest, InteractiveRewardedCardPausesTakesInputAndSkipReportsSkipped) {
  tz::Ads::SetInteractive(true);
  // A value other than the default 1 shows that closing the card restores the earlier scale
  // instead of just setting 1.
  engine.time().timeScale = 0.5f;
  tz::Ads::ShowRewardedInterstitial();
  tz::AdCard* card = Card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  EXPECT_EQ(engine.ui().modalRoot.Get(), card->gameObject());
  ASSERT_NE(card->countdownText(), nullptr);
  EXPECT_EQ(card->countdownText()->text, tz::Localization::Get("ad_reward_in") + " 5");
  TickSeconds(engine, 2);
  // 120 ticks take the countdown from 5 to 3 although timeScale is 0, so it runs on unscaled time.
  EXPECT_EQ(card->countdownText()->text, tz::Localization::Get("ad_reward_in") + " 3");
  ASSERT_NE(card->skipButton(), nullptr);
  EXPECT_TRUE(card->skipButton()->Click());
  EXPECT_EQ(skipped.size(), 1u);
  EXPECT_TRUE(completed.empty());
  // No tick separates the click from these checks: the report, the time scale and the modal root
  // must all be settled within Click itself.
  EXPECT_EQ(engine.time().timeScale, 0.5f);
  EXPECT_EQ(engine.ui().modalRoot.Get(), nullptr);
  // Runs past the rest of the five-second countdown, so a skipped card that kept counting would
  // show up as a completion or a second skip.
  TickSeconds(engine, 6);
  EXPECT_EQ(Card(), nullptr);
  EXPECT_TRUE(completed.empty());
  EXPECT_EQ(skipped.size(), 1u);
}

TEST_F(AdsFacadeTest, InteractiveRewardedCardCompletesWhenTheCountdownEnds) {
  tz::Ads::SetInteractive(true);
  tz::Ads::ShowRewardedInterstitial();
  ASSERT_NE(Card(), nullptr);
  TickSeconds(engine, 4.5);
  EXPECT_TRUE(completed.empty());
  // Brings the total to 330 ticks, or 5.5 s, just past the countdown's end.
  TickSeconds(engine, 1);
  EXPECT_EQ(completed.size(), 1u);
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(engine.ui().modalRoot.Get(), nullptr);
  // The report and the restored state are checked before this tick, the card's disappearance only
  // after it.
  engine.Tick();
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(AdsFacadeTest, InteractiveInterstitialCardClosesAndRestores) {
  tz::Ads::SetInteractive(true);
  tz::Ads::LoadInterstitial();
  tz::Ads::ShowInterstitial();
  tz::AdCard* card = Card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(engine.time().timeScale, 0.0f);
  ASSERT_NE(card->closeButton(), nullptr);
  card->closeButton()->Click();
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_EQ(engine.ui().modalRoot.Get(), nullptr);
  // An interstitial carries no reward, so closing it raises neither rewarded signal.
  EXPECT_TRUE(completed.empty());
  EXPECT_TRUE(skipped.empty());
  EXPECT_EQ(tz::Ads::InterstitialShows(), 1);
}

TEST_F(AdsFacadeTest, InteractiveCardSurvivesASceneLoad) {
  // The new scene creates only "Thing", so a card or banner found after the load must have been
  // carried over.
  engine.scenes().Register("Other", [](tz::Engine& e) { e.CreateObject("Thing"); });
  tz::Ads::SetInteractive(true);
  tz::Ads::ShowBanner(tz::BannerPosition::Top);
  tz::Ads::ShowRewardedInterstitial();
  ASSERT_TRUE(engine.LoadSceneNow("Other"));
  EXPECT_NE(Card(), nullptr);
  EXPECT_NE(engine.Find("AdBanner"), nullptr);
}

TEST_F(AdsFacadeTest, InteractiveBannerIsAStripAcrossTheTop) {
  tz::Ads::SetInteractive(true);
  tz::Ads::ShowBanner(tz::BannerPosition::Top);
  tz::GameObject* b = engine.Find("AdBanner");
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->GetComponent<tz::Canvas>(), nullptr);
  EXPECT_EQ(b->GetComponent<tz::Canvas>()->sortOrder, 900);
  tz::Ads::HideBanner();
  EXPECT_EQ(engine.Find("AdBanner"), nullptr);  // inactive
}

}  // namespace
