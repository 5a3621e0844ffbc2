/*
 * Loads a rewarded ad unit, shows it on request and pays when the network reports it complete.
 * Start loads the unit; a press reaches TipoAnuncio, which stores the placement and shows the ad;
 * the completion callback pays the stored name and loads again. That callback carries only a unit
 * id and a state, so the placement has to be remembered between the show and the completion.
 */
#include "ads/RewardedAdsButton.h"

#include "ads/AdsInitializer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

using tz::Debug;

RewardedAdsButton::RewardedAdsButton() {
  Bind<&RewardedAdsButton::LoadAd>("LoadAd");
  Bind<&RewardedAdsButton::ShowAd>("ShowAd");
}

// Set in Awake so that the id is ready when Start loads the unit.
void RewardedAdsButton::Awake() { _adUnitId = _androidAdUnitId; }

void RewardedAdsButton::Start() { LoadAd(); }

void RewardedAdsButton::LoadAd() {
  Debug::Log("Loading Ad: " + _adUnitId);
  tz::AdUnits::Load(_adUnitId, this);
}

void RewardedAdsButton::ShowAd() { tz::AdUnits::Show(_adUnitId, this); }

void RewardedAdsButton::TipoAnuncio(const std::string& _nombre) {
  // Stored before the show, since the completion handler pays whatever name is held here.
  _nombreAd = _nombre;
  ShowAd();
}

void RewardedAdsButton::OnAdUnitLoaded(const std::string& adUnitId) { Debug::Log("Ad Loaded: " + adUnitId); }

void RewardedAdsButton::OnAdUnitLoadFailed(const std::string& adUnitId, const std::string& error,
                                           const std::string& message) {
  Debug::Log("Error loading Ad Unit " + adUnitId + ": " + error + " - " + message);
}

void RewardedAdsButton::OnAdUnitShowFailed(const std::string& adUnitId, const std::string& error,
                                           const std::string& message) {
  Debug::Log("Error showing Ad Unit " + adUnitId + ": " + error + " - " + message);
}

void RewardedAdsButton::OnAdUnitShowStarted(const std::string&) {}

void RewardedAdsButton::OnAdUnitShowClicked(const std::string&) {}

void RewardedAdsButton::OnAdUnitShowCompleted(const std::string& adUnitId, tz::AdUnitCompletionState state) {
  // Another unit's report, a skipped ad or one the network cannot tell: no
  // reward and no reload.
  if (adUnitId != _adUnitId || state != tz::AdUnitCompletionState::Completed) return;
  Debug::Log("Rewarded Ad Completed");
  AdsInitializer::PayReward(_nombreAd);
  // The shown ad is used up; fetch the next one whichever placement paid.
  tz::AdUnits::Load(_adUnitId, this);
}

RewardedAdsButton* AttachRewardedAd(tz::GameObject* buttonObject, const std::string& placement) {
  auto* button = buttonObject ? buttonObject->GetComponent<tz::Button>() : nullptr;
  if (!button) {
    Debug::Log("RewardedAdsButton: no button to attach the \"" + placement + "\" ad to");
    return nullptr;
  }
  auto* ad = buttonObject->GetComponent<RewardedAdsButton>();
  if (!ad) ad = buttonObject->AddComponent<RewardedAdsButton>();
  tz::Ref<RewardedAdsButton> self = ad;
  // The listener keeps a Ref instead of the raw pointer and tests it on each press, so a press
  // after the component is gone does nothing.
  button->AddListener([self, placement] {
    if (RewardedAdsButton* a = self.Get()) a->TipoAnuncio(placement);
  });
  return ad;
}
