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
//   int id = tz::Ads::OnRewardedInterstitialCompleted.Subscribe(
//       [](const std::string& network, const std::string& placement) { ... });
//   tz::Ads::ShowRewardedInterstitial();
//   tz::Ads::OnRewardedInterstitialCompleted.Unsubscribe(id);
//
// Requests never fail loudly: an ad that is not ready or fails is a log line
// and, for rewarded ads, simply no event.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace tz {

enum class BannerPosition : unsigned char { Top, Bottom };

// How the simulated network answers: complete (every rewarded ad is watched to
// the end), skip (every one is skipped), fail (ads never report back), off (no
// ad is ever ready).
enum class AdMode : unsigned char { Complete, Skip, Fail, Off };

// An event delivering (network, placement). Handlers run in subscription
// order; a handler may subscribe or unsubscribe while the event runs.
class AdEvent {
 public:
  using Handler = std::function<void(const std::string& network, const std::string& placement)>;
  // Returns an id (> 0) for Unsubscribe.
  int Subscribe(Handler fn);
  // Unknown or already removed ids are ignored.
  void Unsubscribe(int id);
  void Raise(const std::string& network, const std::string& placement);
  size_t SubscriberCount() const { return _handlers.size(); }
  void Clear() { _handlers.clear(); }

 private:
  std::vector<std::pair<int, Handler>> _handlers;
  int _nextId = 1;
};

// An AdEvent kept by the current engine: a new engine starts with no handlers.
template <class Tag>
class EngineAdEvent {
 public:
  int Subscribe(AdEvent::Handler fn) { return Event().Subscribe(std::move(fn)); }
  void Unsubscribe(int id) { Event().Unsubscribe(id); }
  void Raise(const std::string& network, const std::string& placement) { Event().Raise(network, placement); }
  size_t SubscriberCount() const { return Event().SubscriberCount(); }
  void Clear() { Event().Clear(); }

 private:
  struct Box {
    AdEvent event;
  };
  static AdEvent& Event() { return Engine::CurrentOrStandIn().Get<Box>().event; }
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
  static void ShowRewardedInterstitial();
  struct CompletedTag;
  struct SkippedTag;
  static inline EngineAdEvent<CompletedTag> OnRewardedInterstitialCompleted;
  static inline EngineAdEvent<SkippedTag> OnRewardedInterstitialSkipped;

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
  // counters 0, no subscribers, no consent; mode and interactivity are kept.
  static void Reset();

 private:
  friend class SimulatedAdNetwork;
  friend class AdCard;
};

}  // namespace tz
