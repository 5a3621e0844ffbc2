#pragma once
// A rewarded-ad button that talks to the second ad network directly by ad-unit
// id (AdUnits.h), without the advertising facade. It loads its unit when it
// starts, shows it when an on-screen button passes a placement name to
// TipoAnuncio, and pays a completed ad by the ad manager's placement table
// (AdsInitializer::PayReward), then loads the next one.
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/AdUnits.h"

class RewardedAdsButton : public tz::Component, public tz::AdUnitLoadListener, public tz::AdUnitShowListener {
 public:
  RewardedAdsButton();

  // Placement name of the ad being shown; kept until the next TipoAnuncio.
  std::string _nombreAd;
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOSAdUnitId = "Rewarded_iOS";  // carried for the scene; the desktop build uses the Android id
  std::string _adUnitId;

  void Awake() override;
  void Start() override;

  void LoadAd();
  void ShowAd();
  // Entry of the on-screen buttons, which pass the placement name.
  void TipoAnuncio(const std::string& _nombre);

  // Load listener.
  void OnAdUnitLoaded(const std::string& adUnitId) override;
  void OnAdUnitLoadFailed(const std::string& adUnitId, const std::string& error,
                          const std::string& message) override;
  // Show listener.
  void OnAdUnitShowFailed(const std::string& adUnitId, const std::string& error,
                          const std::string& message) override;
  void OnAdUnitShowStarted(const std::string& adUnitId) override;
  void OnAdUnitShowClicked(const std::string& adUnitId) override;
  void OnAdUnitShowCompleted(const std::string& adUnitId, tz::AdUnitCompletionState state) override;
};

namespace tz {
class GameObject;
}  // namespace tz

// Makes a button a rewarded-ad button for `placement`: puts a RewardedAdsButton
// on its object (once) and lets each press show an ad for that placement.
// Returns the ad button, or null when the object has no tz::Button.
RewardedAdsButton* AttachRewardedAd(tz::GameObject* buttonObject, const std::string& placement);
