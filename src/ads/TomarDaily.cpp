/*
 * Pays the daily calendar's prize and offers to double it with an ad. While enabled it listens for
 * the calendar's claim event; the handler credits the amount under the first reward key, saves,
 * and reveals the double button that Awake hid. Duplicar then passes the amount to the menu and
 * requests the "daily" placement, whose payout happens later in AdsInitializer::PayReward.
 */
#include "ads/TomarDaily.h"

#include "ads/AdsInitializer.h"
#include "core/CoinBank.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "presentation/MenuMain.h"
#include "presentation/Musica.h"

using tz::Debug;

namespace {

// Depth-first search of a descendant by name.
tz::GameObject* FindDescendant(tz::GameObject* root, std::string_view name) {
  // Each child is tested before its own subtree; the root itself is never matched.
  for (tz::GameObject* c : root->children()) {
    if (c->name() == name) return c;
    if (tz::GameObject* d = FindDescendant(c, name)) return d;
  }
  return nullptr;
}

}  // namespace

TomarDaily::TomarDaily() { Bind<&TomarDaily::Duplicar>("Duplicar"); }

void TomarDaily::Awake() {
  if (!_botonDoble) _botonDoble = FindDescendant(gameObject(), "Double");
  // Nothing claimed yet: no double offered.
  if (tz::GameObject* b = _botonDoble.Get()) b->SetActive(false);
}

void TomarDaily::Start() {
  int value = _rewardList.empty() ? 0 : tz::PlayerPrefs::GetInt(_rewardList[0], 0);
  Debug::Log("hola" + std::to_string(value));
}

void TomarDaily::OnEnable() {
  // Dropping an earlier subscription first keeps one handler per claim, so a prize is not paid
  // twice.
  Unsubscribe();
  tz::DailyRewards& cal = tz::DailyRewards::Of(engine());
  _calendar = &cal;
  _sub = cal.OnClaimPrize.Connect(this, [this](int day) { OnClaimPrizeDailyRewards(day); });
}

void TomarDaily::OnDisable() { Unsubscribe(); }

void TomarDaily::OnDestroy() { Unsubscribe(); }

void TomarDaily::Unsubscribe() {
  _sub.Disconnect();
  _calendar = nullptr;
}

void TomarDaily::OnClaimPrizeDailyRewards(int day) {
  tz::DailyReward reward = tz::DailyRewards::Of(engine()).GetReward(day);
  Debug::Log(reward.unit);
  Debug::Log(std::to_string(reward.amount));
  // Leaving here also keeps the double button hidden, since nothing was paid that could be
  // doubled.
  if (_rewardList.empty() || _rewardList[0].empty()) {
    Debug::Log("TomarDaily: no reward key set; nothing paid");
    return;
  }
  const std::string& key = _rewardList[0];
  if (key == kCoins.name) CoinBank::Of(engine()).Earn(reward.amount);
  else tz::PlayerPrefs::SetInt(key, SatAdd(tz::PlayerPrefs::GetInt(key, 0), reward.amount));
  Debug::Log("RECLAMADO");
  tz::PlayerPrefs::Save();
  _dailyCoins = reward.amount;
  if (Musica* m = Musica::_instance.Get()) m->PlaySfx(1);
  if (MenuMain* menu = MenuMain::_instance.Get())
    if (tz::Text* t = menu->_coinText.Get()) t->text = std::to_string(CoinBank::Of(engine()).Balance());
  if (tz::GameObject* b = _botonDoble.Get()) b->SetActive(true);
}

void TomarDaily::Duplicar() {
  if (tz::GameObject* b = _botonDoble.Get()) b->SetActive(false);
  // Set before the ad is requested, so the amount is in place when the completed ad triggers the
  // bonus: a claim of 50 leaves 50 here.
  if (MenuMain* menu = MenuMain::_instance.Get()) menu->_bonoCoins = _dailyCoins;
  if (AdsInitializer* ads = AdsInitializer::instance.Get()) ads->MostrarAd("daily");
}
