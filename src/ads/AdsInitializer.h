#pragma once
// The game's one ad manager. The first one created registers in `instance`,
// survives scene loads and stays for the whole run; a later one removes itself
// at once. A few seconds after launch it starts the advertising facade, loads an
// interstitial and shows the top banner when ads are active, and it pays every
// completed rewarded interstitial by its placement name (see the table in
// RewardedInterstitialAdCompletedHandler).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"

class RevivirUi;
class CofreAd;

class AdsInitializer : public tz::Component {
 public:
  AdsInitializer();

  // The registered manager; empty until the first one registers.
  static inline tz::EngineRef<AdsInitializer> instance;

  // Placement name of the rewarded interstitial being shown. Never cleared
  // after a payout.
  std::string _nombreAd;
  // Reward targets stored by the chest and the revive dialog before they ask.
  tz::Ref<CofreAd> _cofreAd;
  tz::Ref<RevivirUi> _revivirUi;

  // Ad settings carried for the scene; filled from the settings file, read by
  // no game code (the facade reads its own configuration).
  std::string _androidGameId;
  std::string _iOSGameId;
  std::string _gameId;
  bool _testMode = true;
  int _bonoCoins = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void MostrarBanner();
  void OcultarBanner();
  void LoadInters();
  void MostrarInter();
  void MostrarAd(const std::string& _nombre);
  void TipoAnuncio(const std::string& _nombre);
  void ShowAd();
  void MostrandoRewInt();
  void InitializeAds();
  tz::Routine DelayInitialization();

  void RewardedInterstitialAdCompletedHandler(const std::string& network, const std::string& placement);
  void RewardedInterstitialAdSkippedHandler(const std::string& network, const std::string& placement);

  // Pays a completed rewarded ad by its placement name ("plusDosi" 200 coins,
  // "cofre" the chest's drop, "revivir" the revive, "daily" the menu's bonus;
  // any other name pays nothing), and counts it in "totalAds". The chest and revive targets are those of the
  // registered manager; without one those two placements pay nothing.
  static void PayReward(const std::string& placement);
  // The same with the targets of `targets` (nullptr: no chest or revive).
  static void PayReward(const std::string& placement, AdsInitializer* targets);

  // True when this component registered itself (false for a removed newcomer).
  bool IsRegistered() const { return _registered; }

 private:
  void Subscribe();
  void Unsubscribe();

  bool _registered = false;
  bool _removed = false;
  tz::Connection _completed, _skipped;  // to the engine's AdSignals while enabled
};

namespace tz {
// Template of the scene object that carries the ad manager (first scene).
Prefab MakeAdsManagerPrefab();
}  // namespace tz
