#pragma once
// The advertising facade: the game's only door to ads. It is a static facade
// (like the preference helpers) whose state the current engine keeps until
// Reset; whatever it puts on screen (banner strip, ad cards) lives in that
// engine as persistent objects, so a new engine starts as a fresh launch.
//
// The only network behind it is the simulated one (SimulatedAdNetwork.h): no
// ad ever leaves the machine. Its configuration (network identifiers, test
// mode) comes from the settings file (Settings.h), never from game code.
//
//   tz::Ads::InitializeRuntime();            // once, at start
//   tz::Ads::InitializeAdvertising();        // a few seconds later
//   tz::Ads::ShowBanner(tz::BannerPosition::Top);
//   engine().Get<tz::AdSignals>().rewardedCompleted.Connect(this,
//       [this](const std::string& network, const std::string& placement) { ... });
//   tz::Ads::ShowRewardedInterstitial();
//
// Requests never fail loudly: an ad that is not ready or fails is a log line
// and, for rewarded ads, simply no event.
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

namespace tz {

enum class BannerPosition : unsigned char { Top, Bottom };

// How the simulated network answers: complete (every rewarded ad is watched to
// the end), skip (every one is skipped), fail (ads never report back), off (no
// ad is ever ready).
enum class AdMode : unsigned char { Complete, Skip, Fail, Off };

// What the network reports of a rewarded interstitial at the default
// placement, as (network, placement): watched to the end, or skipped. One set
// per engine (`engine.Get<tz::AdSignals>()`), so a new engine starts with no
// listeners; Ads::Reset cuts them all.
struct AdSignals {
  Signal<const std::string& /*network*/, const std::string& /*placement*/> rewardedCompleted, rewardedSkipped;
};

class Ads {
 public:
  // --- runtime and advertising ---
  static void InitializeRuntime();
  static bool IsInitialized();
  // Starts the ad network with the game id and test mode of the settings file.
  static void InitializeAdvertising();
  static bool AdvertisingInitialized();

  // --- banner ---
  static void ShowBanner(BannerPosition position);
  static void HideBanner();
  static bool BannerVisible();

  // --- interstitial ---
  static void LoadInterstitial();
  static bool InterstitialLoaded();
  // Shows the loaded interstitial; with none loaded it is a log line. After a
  // show the facade loads the next one by itself.
  static void ShowInterstitial();

  // --- rewarded interstitial (at the default placement) ---
  // Its outcome arrives on the engine's AdSignals.
  static void ShowRewardedInterstitial();

  // --- consent ---
  // The answer is kept in the preference store ("adsConsent") and given back
  // to the network when the runtime starts on a later launch.
  // Consent to personalised ads for one named network.
  static void GrantConsent(const std::string& network);
  // Withdraws the global consent (not tied to one network).
  static void RevokeConsent();
  static bool HasConsent(const std::string& network);
  // The network consent is granted for by the consent screen.
  static const std::string& PrimaryNetwork();
  static const std::string& DefaultRewardedPlacement();

  // --- simulated network switches (set by the app) ---
  // "complete", "skip", "fail" or "off"; anything else logs and keeps the mode.
  static bool SetMode(std::string_view mode);
  static AdMode Mode();
  // True in the window: ads appear as on-screen cards the player answers.
  static void SetInteractive(bool on);
  static bool Interactive();

  // --- queries for the UI and tests ---
  static const std::string& GameId();  // chosen at InitializeAdvertising
  static bool TestMode();
  static int BannerShows();
  static int InterstitialLoads();
  static int InterstitialRequests();   // ShowInterstitial calls
  static int InterstitialShows();      // interstitials actually shown
  static int RewardedRequests();       // ShowRewardedInterstitial calls
  static int RewardedShows();          // rewarded ads that started
  static int RewardedCompletedCount();
  static int RewardedSkippedCount();
  static bool AdShowing();             // an ad card (or headless rewarded) is in progress

  // Everything back to a fresh launch: not initialised, no banner, no ad,
  // counters 0, no listeners, no consent; mode and interactivity are kept.
  static void Reset();

 private:
  friend class SimulatedAdNetwork;
  friend class AdCard;
};

}  // namespace tz
