#include "ads/AdsInitializer.h"

#include "combat/CofreAd.h"
#include "core/CoinBank.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/DailyRewards.h"
#include "platform/services/Ads.h"
#include "platform/services/Settings.h"
#include "presentation/MenuMain.h"

#include "core/RevivirUi.h"

using tz::Debug;


namespace {
constexpr float kBannerDelay = 6.0f;       // LoadInters after creation
constexpr double kAdvertisingDelay = 4.0;  // DelayInitialization's wait
}  // namespace

AdsInitializer::AdsInitializer() {
  Bind<&AdsInitializer::LoadInters>("LoadInters");
  Bind<&AdsInitializer::MostrarBanner>("MostrarBanner");
  Bind<&AdsInitializer::OcultarBanner>("OcultarBanner");
  Bind<&AdsInitializer::MostrarInter>("MostrarInter");
  Bind<&AdsInitializer::ShowAd>("ShowAd");
  Bind<&AdsInitializer::MostrandoRewInt>("MostrandoRewInt");
  Bind<&AdsInitializer::InitializeAds>("InitializeAds");
}

void AdsInitializer::Awake() {
  if (AdsInitializer* first = instance.Get(); first && first != this) {
    // A later manager (another scene's copy): it goes at once and the
    // registered one keeps its state and subscriptions.
    _removed = true;
    engine().Destroy(gameObject());
    return;
  }
  instance = this;
  _registered = true;
  engine().DontDestroyOnLoad(gameObject());

  // The scene's ad settings come from the settings file; nothing in the game
  // reads them (the facade reads its own configuration).
  const tz::Settings& cfg = tz::Settings::Get();
  _androidGameId = cfg.String("androidGameId");
  _iOSGameId = cfg.String("iOSGameId");
  _gameId = _androidGameId;
  _testMode = cfg.Bool("testMode");

  // The game's ad requests, answered while this manager exists.
  GameSignals& s = engine().Get<GameSignals>();
  s.mostrarBanner.Connect(this, [this] { MostrarBanner(); });
  s.ocultarBanner.Connect(this, [this] { OcultarBanner(); });
  s.mostrarInter.Connect(this, [this] { MostrarInter(); });
  s.anuncioSiguienteNivel.Connect(this, [this] {
    OcultarBanner();
    _nombreAd = "";
    MostrandoRewInt();
  });
  s.mostrarAd.Connect(this, [this](const std::string& placement, tz::Component* target) {
    // The chest and the revive dialog are paid when their ad completes.
    if (placement == "cofre") _cofreAd = dynamic_cast<CofreAd*>(target);
    else if (placement == "revivir") _revivirUi = dynamic_cast<RevivirUi*>(target);
    MostrarAd(placement);
  });

  if (!tz::Ads::IsInitialized()) tz::Ads::InitializeRuntime();
  InitializeAds();
}

void AdsInitializer::OnEnable() {
  if (_removed) return;
  Subscribe();
}

void AdsInitializer::OnDisable() { Unsubscribe(); }

void AdsInitializer::OnDestroy() {
  Unsubscribe();
  if (_registered) {
    _registered = false;
    if (instance.Get() == this) {
      instance = nullptr;
    }
  }
}

void AdsInitializer::Subscribe() {
  Unsubscribe();  // never twice
  // Owned by this component: an event can never reach a destroyed manager.
  auto& signals = engine().Get<tz::AdSignals>();
  _completed = signals.rewardedCompleted.Connect(this, [this](const std::string& network, const std::string& placement) {
    RewardedInterstitialAdCompletedHandler(network, placement);
  });
  _skipped = signals.rewardedSkipped.Connect(this, [this](const std::string& network, const std::string& placement) {
    RewardedInterstitialAdSkippedHandler(network, placement);
  });
}

void AdsInitializer::Unsubscribe() {
  _completed.Disconnect();
  _skipped.Disconnect();
}

void AdsInitializer::InitializeAds() {
  StartRoutine(DelayInitialization());
  Invoke("LoadInters", kBannerDelay);
}

tz::Routine AdsInitializer::DelayInitialization() {
  co_await tz::WaitSeconds(kAdvertisingDelay);
  tz::Ads::InitializeAdvertising();
}

void AdsInitializer::LoadInters() {
  if (kTieneAds.Get() != "si") return;
  tz::Ads::LoadInterstitial();
  MostrarBanner();
}

void AdsInitializer::MostrarBanner() { tz::Ads::ShowBanner(tz::BannerPosition::Top); }

void AdsInitializer::OcultarBanner() { tz::Ads::HideBanner(); }

void AdsInitializer::MostrarInter() {
  // One call in three shows the interstitial; no ads-active test here.
  if (engine().random().Range(0, 3) == 0) tz::Ads::ShowInterstitial();
}

void AdsInitializer::MostrarAd(const std::string& _nombre) {
  _nombreAd = _nombre;
  ShowAd();
}

void AdsInitializer::TipoAnuncio(const std::string& _nombre) { MostrarAd(_nombre); }

void AdsInitializer::ShowAd() { tz::Ads::ShowRewardedInterstitial(); }

void AdsInitializer::MostrandoRewInt() { tz::Ads::ShowRewardedInterstitial(); }

void AdsInitializer::RewardedInterstitialAdCompletedHandler(const std::string&, const std::string&) {
  Debug::Log("Rewarded interstitial ad has completed. The user should be rewarded now.");
  PayReward(_nombreAd, this);
}

void AdsInitializer::PayReward(const std::string& placement) { PayReward(placement, instance.Get()); }

void AdsInitializer::PayReward(const std::string& placement, AdsInitializer* targets) {
  // Every completed rewarded ad counts toward the "ads" missions, whatever it pays.
  kTotalAds.Add(1);
  // The placement table: first exact (case-sensitive) match pays.
  if (placement == "plusDosi") {
    CoinBank::Of(tz::Engine::Current()).Earn(200);
  } else if (placement == "cofre") {
    if (CofreAd* c = targets ? targets->_cofreAd.Get() : nullptr) c->Dropear();
  } else if (placement == "revivir") {
    if (RevivirUi* r = targets ? targets->_revivirUi.Get() : nullptr) r->Revivir();
  } else if (placement == "daily") {
    // The double of a claimed day pays once, however many ads complete.
    if (MenuMain* m = MenuMain::_instance.Get())
      if (tz::DailyRewards::Of(m->engine()).ClaimDouble()) m->BonoExtraCoins();
  }
}

void AdsInitializer::RewardedInterstitialAdSkippedHandler(const std::string&, const std::string&) {
  Debug::Log("Rewarded interstitial ad was skipped. The user should NOT be rewarded.");
}

namespace tz {
Prefab MakeAdsManagerPrefab() {
  return MakePrefab("AdsManager", [](GameObject& root) { root.AddComponent<AdsInitializer>(); });
}
}  // namespace tz
