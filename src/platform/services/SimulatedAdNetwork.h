#pragma once
// The simulated ad network behind tz::Ads: the only network the game ships
// with; nothing here touches a real network.
//
// Headless (not interactive), a rewarded request resolves after a short
// unscaled delay according to the mode: complete -> completed event, skip ->
// skipped event, fail -> nothing is ever reported, off -> no ad is ready (a log
// line). Interstitials headless only count a show.
//
// In the window, the banner is a strip across the top of the screen and ads are
// full-screen cards (AdCard.h) the player answers; while a card is up the game
// is paused and input goes to the card.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/services/Ads.h"

namespace tz {

class GameObject;
class AdCard;

// Persistent hidden object of the current engine that runs the network's
// timers on unscaled time.
class AdNetworkClock : public Component {
 public:
  Routine ResolveLater(unsigned long long ticket, bool completed, double delay);
};

class SimulatedAdNetwork {
 public:
  static constexpr double kHeadlessDelay = 0.5;  // seconds before a headless rewarded ad resolves
  static constexpr int kRewardCountdown = 5;     // seconds a rewarded card must be watched
  static const std::string kNetworkName;
  static const std::string kRewardedPlacement;

  struct State {
    AdMode mode = AdMode::Complete;
    bool interactive = false;
    bool runtimeInitialized = false;
    bool advertisingInitialized = false;
    std::string gameId;
    bool testMode = true;
    bool bannerVisible = false;
    bool interstitialLoaded = false;
    bool rewardedInProgress = false;
    unsigned long long rewardedTicket = 0;  // the request a timer or card answers
    bool globalConsent = true;
    std::vector<std::string> consentedNetworks;
    int bannerShows = 0;
    int interstitialLoads = 0;
    int interstitialRequests = 0;
    int interstitialShows = 0;
    int rewardedRequests = 0;
    int rewardedShows = 0;
    int rewardedCompleted = 0;
    int rewardedSkipped = 0;
    Ref<GameObject> banner;
    Ref<GameObject> card;
    Ref<AdNetworkClock> clock;
  };
  static State& S();

  static void Initialize();
  static void ShowBanner(BannerPosition position);
  static void HideBanner();
  static void LoadInterstitial();
  static void ShowInterstitial();
  static void ShowRewarded();
  // The answer to rewarded request `ticket` (from the timer or the card);
  // a stale ticket is ignored.
  static void FinishRewarded(unsigned long long ticket, bool completed);
  static void Reset();

 private:
  static AdNetworkClock* Clock();
  static bool CardUp();
};

}  // namespace tz
