/*
 * Stands in for an ad network: it counts requests, shows and outcomes, and reports the end of
 * rewarded ads through AdSignals. In interactive mode ads appear as AdCard objects; otherwise they
 * exist only as counters and flags. A rewarded ad takes a ticket in ShowRewarded and ends in
 * FinishRewarded, called by the card's callback or, without a card, by a timed routine on
 * AdNetworkClock. The ticket and the in-progress flag together ensure that an ad is settled at
 * most once.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AdCard.h"
#include "platform/services/Settings.h"

namespace tz {

const std::string SimulatedAdNetwork::kNetworkName = "SimulatedAds";
const std::string SimulatedAdNetwork::kRewardedPlacement = "Rewarded_Interstitial";

// Kept by the current engine: a new engine starts as a fresh launch.
SimulatedAdNetwork::State& SimulatedAdNetwork::S() { return Engine::CurrentOrStandIn().Get<State>(); }

// `completed` is fixed when the routine starts, so changing the mode during the wait does not
// alter the outcome.
Routine AdNetworkClock::ResolveLater(unsigned long long ticket, bool completed, double delay) {
  co_await WaitRealSeconds(delay);
  SimulatedAdNetwork::FinishRewarded(ticket, completed);
}

// Finds the object that runs the timers, or creates it when the stored handle gives none. Null
// means there is no current engine to create it in.
AdNetworkClock* SimulatedAdNetwork::Clock() {
  State& s = S();
  if (AdNetworkClock* c = s.clock.Get()) return c;
  if (!Engine::HasCurrent()) return nullptr;
  Engine& e = Engine::Current();
  AdNetworkClock* c = nullptr;
  e.Build([&] {
    GameObject* o = e.CreateObject("AdNetworkClock");
    c = o->AddComponent<AdNetworkClock>();
  });
  // Keeps the object through scene loads, so a rewarded ad waiting on it still gets its answer.
  e.DontDestroyOnLoad(c->gameObject());
  s.clock = c;
  return c;
}

bool SimulatedAdNetwork::CardUp() { return S().card.Get() != nullptr; }

void SimulatedAdNetwork::Initialize() {
  State& s = S();
  // Settings are read once, at the first call, so they must be loaded before it; later changes
  // have no effect here until Reset.
  if (s.advertisingInitialized) return;
  const Settings& cfg = Settings::Get();
  // The desktop build reports as the Android store's game.
  s.gameId = cfg.String("androidGameId");
  s.testMode = cfg.Bool("testMode");
  s.advertisingInitialized = true;
  Debug::Log("ads: advertising initialised (" + kNetworkName + ", game " + s.gameId +
             (s.testMode ? ", test mode)" : ")"));
}

void SimulatedAdNetwork::ShowBanner(BannerPosition position) {
  State& s = S();
  if (s.mode == AdMode::Off) {
    Debug::Log("ads: no banner available");
    return;
  }
  if (position != BannerPosition::Top) Debug::Log("ads: banner shown at the top (only position offered)");
  // Counts changes from hidden to visible: two calls in a row add one, and a HideBanner between
  // them makes it two.
  if (!s.bannerVisible) ++s.bannerShows;
  s.bannerVisible = true;
  if (s.interactive && Engine::HasCurrent()) {
    GameObject* b = s.banner.Get();
    if (!b) s.banner = b = AdCard::MakeBanner(Engine::Current());
    b->SetActive(true);
  }
}

void SimulatedAdNetwork::HideBanner() {
  State& s = S();
  s.bannerVisible = false;
  // The object is only deactivated, and the next ShowBanner reuses it.
  if (GameObject* b = s.banner.Get()) b->SetActive(false);
}

void SimulatedAdNetwork::LoadInterstitial() {
  State& s = S();
  if (s.mode == AdMode::Off || s.mode == AdMode::Fail) {
    Debug::Log("ads: interstitial failed to load");
    return;
  }
  if (!s.interstitialLoaded) ++s.interstitialLoads;
  s.interstitialLoaded = true;
}

void SimulatedAdNetwork::ShowInterstitial() {
  State& s = S();
  // Counted before the checks, so refused requests are included; `interstitialShows` counts the
  // ones that got through.
  ++s.interstitialRequests;
  if (!s.interstitialLoaded) {
    Debug::Log("ads: no interstitial loaded");
    return;
  }
  if (CardUp() || s.rewardedInProgress) {
    Debug::Log("ads: an ad is already showing");
    return;
  }
  // Must be cleared before the LoadInterstitial call below, which counts a load only when none is
  // held. If the mode has become Off or Fail since, that call fails and the flag stays false.
  s.interstitialLoaded = false;
  ++s.interstitialShows;
  if (s.interactive && Engine::HasCurrent()) {
    AdCard* c = AdCard::Open(Engine::Current(), AdCard::Kind::Interstitial, 0, [](AdCard::Result) {});
    s.card = c->gameObject();
  }
  // The network fetches the next one by itself.
  LoadInterstitial();
}

void SimulatedAdNetwork::ShowRewarded() {
  State& s = S();
  ++s.rewardedRequests;
  if (s.mode == AdMode::Off) {
    Debug::Log("ads: no rewarded interstitial ready");
    return;
  }
  // Both tests are needed: a headless rewarded ad has no card, and an interstitial card does not
  // set the in-progress flag.
  if (CardUp() || s.rewardedInProgress) {
    Debug::Log("ads: an ad is already showing");
    return;
  }
  if (s.mode == AdMode::Fail) {
    // The ad fails to show: nobody hears of it again.
    ++s.rewardedShows;
    Debug::Log("ads: rewarded interstitial failed to show");
    return;
  }
  if (!Engine::HasCurrent()) {
    Debug::Log("ads: no engine to show a rewarded interstitial");
    return;
  }
  ++s.rewardedShows;
  // The callback and the timer carry their own copy of this number, which ties a late answer to
  // the ad it belongs to.
  const unsigned long long ticket = ++s.rewardedTicket;
  s.rewardedInProgress = true;
  if (s.interactive) {
    AdCard* c = AdCard::Open(Engine::Current(), AdCard::Kind::Rewarded, kRewardCountdown,
                             [ticket](AdCard::Result r) {
                               // A dropped card ends the ad with no outcome counted and no signal
                               // raised. The ticket test keeps an old card from clearing the flag
                               // of a newer ad.
                               if (r == AdCard::Result::Dropped) {
                                 State& st = S();
                                 if (st.rewardedTicket == ticket) st.rewardedInProgress = false;
                                 return;
                               }
                               FinishRewarded(ticket, r == AdCard::Result::Completed);
                             });
    s.card = c->gameObject();
    return;
  }
  AdNetworkClock* clock = Clock();
  if (!clock) {
    s.rewardedInProgress = false;
    Debug::Log("ads: no engine to show a rewarded interstitial");
    return;
  }
  // Off and Fail have returned above; of the modes that get here, only Complete earns the reward,
  // and another one ends as skipped.
  clock->StartRoutine(clock->ResolveLater(ticket, s.mode == AdMode::Complete, kHeadlessDelay));
}

void SimulatedAdNetwork::FinishRewarded(unsigned long long ticket, bool completed) {
  State& s = S();
  // Ignores an answer from an earlier ad and a second answer for the same one.
  if (ticket != s.rewardedTicket || !s.rewardedInProgress) return;
  // Cleared before the signal goes out, so handlers already find this ad finished.
  s.rewardedInProgress = false;
  if (completed) {
    ++s.rewardedCompleted;
    Engine::CurrentOrStandIn().Get<AdSignals>().rewardedCompleted.Emit(kNetworkName, kRewardedPlacement);
  } else {
    ++s.rewardedSkipped;
    Engine::CurrentOrStandIn().Get<AdSignals>().rewardedSkipped.Emit(kNetworkName, kRewardedPlacement);
  }
}

void SimulatedAdNetwork::Reset() {
  State& s = S();
  AdMode mode = s.mode;
  bool interactive = s.interactive;
  unsigned long long ticket = s.rewardedTicket;
  // The objects go first, because replacing the state below loses the handles to them.
  if (Engine::HasCurrent()) {
    if (GameObject* b = s.banner.Get()) Engine::Current().Destroy(b);
    if (GameObject* c = s.card.Get()) Engine::Current().Destroy(c);
  }
  s = State{};
  s.mode = mode;
  s.interactive = interactive;
  // With ticket 4 still waiting, the reset moves the number to 5, so the late answer for 4 no
  // longer matches. Starting again from the initial value could hand a waiting timer's number to a
  // new ad.
  s.rewardedTicket = ticket + 1;  // any timer still running answers nothing
}

}  // namespace tz
