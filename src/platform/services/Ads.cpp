/*
 * Passes the game's ad calls on to SimulatedAdNetwork and reads the answers back from the one
 * state object that Net::S() returns. The facade adds its own logic for start-up order, for
 * consent and for turning a mode name into an AdMode. Each change of consent is written to the
 * preferences at once, and InitializeRuntime reads it back, so that call has to come before
 * consent is asked about on a later launch.
 */
#include "platform/services/Ads.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace tz {

using Net = SimulatedAdNetwork;

namespace {

// The consent answer outlives the run, as a real ad SDK keeps it: the networks
// consented to, comma-separated, under the facade's own key ("" = withdrawn).
constexpr std::string_view kConsentKey = "adsConsent";

// Joins the names with commas, so \"a\" and \"b\" become \"a,b\". A network name must not contain
// a comma itself, or RestoreConsent would split it in two. Without a current engine there is
// nowhere to store the answer and it lives in memory only.
void StoreConsent() {
  if (!Engine::HasCurrent()) return;
  std::string list;
  for (auto& n : Net::S().consentedNetworks) list += (list.empty() ? "" : ",") + n;
  Engine::Current().prefs().SetString(kConsentKey, Net::S().globalConsent ? list : "");
}

void RestoreConsent() {
  // With no stored answer the state in memory is left as it is, not cleared.
  if (!Engine::HasCurrent() || !Engine::Current().prefs().HasKey(kConsentKey)) return;
  std::string list = Engine::Current().prefs().GetString(kConsentKey);
  auto& s = Net::S();
  s.consentedNetworks.clear();
  for (size_t at = 0; at < list.size();) {
    // The last name has no comma after it, so npos is cut down to the list's size. For \"ab,c\"
    // the first pass takes \"ab\" and moves to 3, the second takes \"c\" up to 4 and moves to 5,
    // which ends the loop. Empty pieces are skipped.
    size_t comma = std::min(list.find(',', at), list.size());
    if (comma > at) s.consentedNetworks.push_back(list.substr(at, comma - at));
    at = comma + 1;
  }
  // The global flag is not stored separately: at least one name in the list means consent was
  // given.
  s.globalConsent = !s.consentedNetworks.empty();
}

}  // namespace

// --- Ads ---

void Ads::InitializeRuntime() {
  // A repeated call must stop here, since restoring again would replace the list in memory with
  // the stored one.
  if (Net::S().runtimeInitialized) return;
  Net::S().runtimeInitialized = true;
  RestoreConsent();
  Debug::Log("ads: runtime initialised");
}
bool Ads::IsInitialized() { return Net::S().runtimeInitialized; }

void Ads::InitializeAdvertising() {
  // Starts the runtime first if the game has not, so stored consent is back in place before the
  // network starts.
  if (!Net::S().runtimeInitialized) InitializeRuntime();
  Net::Initialize();
}
bool Ads::AdvertisingInitialized() { return Net::S().advertisingInitialized; }

void Ads::ShowBanner(BannerPosition position) { Net::ShowBanner(position); }
void Ads::HideBanner() { Net::HideBanner(); }
bool Ads::BannerVisible() { return Net::S().bannerVisible; }

void Ads::LoadInterstitial() { Net::LoadInterstitial(); }
bool Ads::InterstitialLoaded() { return Net::S().interstitialLoaded; }
void Ads::ShowInterstitial() { Net::ShowInterstitial(); }

void Ads::ShowRewardedInterstitial() { Net::ShowRewarded(); }

void Ads::GrantConsent(const std::string& network) {
  auto& s = Net::S();
  // A network already in the list is not added again, which keeps the stored list free of repeats
  // when the player grants twice.
  if (std::find(s.consentedNetworks.begin(), s.consentedNetworks.end(), network) == s.consentedNetworks.end())
    s.consentedNetworks.push_back(network);
  s.globalConsent = true;
  StoreConsent();
  Debug::Log("ads: consent granted for " + network);
}

void Ads::RevokeConsent() {
  auto& s = Net::S();
  s.globalConsent = false;
  // The list is emptied along with the flag. Otherwise a later grant for one network would raise
  // the flag and bring back consent for the earlier ones too.
  s.consentedNetworks.clear();
  StoreConsent();
  Debug::Log("ads: consent revoked");
}

bool Ads::HasConsent(const std::string& network) {
  auto& s = Net::S();
  return s.globalConsent &&
         std::find(s.consentedNetworks.begin(), s.consentedNetworks.end(), network) != s.consentedNetworks.end();
}

const std::string& Ads::PrimaryNetwork() { return Net::kNetworkName; }
const std::string& Ads::DefaultRewardedPlacement() { return Net::kRewardedPlacement; }

bool Ads::SetMode(std::string_view mode) {
  // Assigned on each branch that goes on; the last branch returns first, so an unknown name leaves
  // the current mode untouched. The match is exact, including lower case.
  AdMode m;
  if (mode == "complete") m = AdMode::Complete;
  else if (mode == "skip") m = AdMode::Skip;
  else if (mode == "fail") m = AdMode::Fail;
  else if (mode == "off") m = AdMode::Off;
  else {
    Debug::Log("ads: unknown ad mode '" + std::string(mode) + "' (complete, skip, fail or off)");
    return false;
  }
  Net::S().mode = m;
  return true;
}
AdMode Ads::Mode() { return Net::S().mode; }

void Ads::SetInteractive(bool on) { Net::S().interactive = on; }
bool Ads::Interactive() { return Net::S().interactive; }

const std::string& Ads::GameId() { return Net::S().gameId; }
bool Ads::TestMode() { return Net::S().testMode; }
int Ads::BannerShows() { return Net::S().bannerShows; }
int Ads::InterstitialLoads() { return Net::S().interstitialLoads; }
int Ads::InterstitialRequests() { return Net::S().interstitialRequests; }
int Ads::InterstitialShows() { return Net::S().interstitialShows; }
int Ads::RewardedRequests() { return Net::S().rewardedRequests; }
int Ads::RewardedShows() { return Net::S().rewardedShows; }
int Ads::RewardedCompletedCount() { return Net::S().rewardedCompleted; }
int Ads::RewardedSkippedCount() { return Net::S().rewardedSkipped; }
bool Ads::AdShowing() { return Net::S().rewardedInProgress || Net::S().card.Get() != nullptr; }

void Ads::Reset() {
  Net::Reset();
  // The listeners belong to the engine and not to the network's state, so they are cut separately
  // here.
  AdSignals& signals = Engine::CurrentOrStandIn().Get<AdSignals>();
  signals.rewardedCompleted.DisconnectAll();
  signals.rewardedSkipped.DisconnectAll();
}

}  // namespace tz
