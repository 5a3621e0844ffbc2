#pragma once
// The daily-reward screen's payer: when the calendar (tz::DailyRewards) reports
// a claim, it pays the day's reward into the saved key named by
// `_rewardList[0]` and offers the double button, which shows a "daily"
// rewarded ad; the ad manager pays the same amount once more through the main
// menu (MenuMain::BonoExtraCoins) when that ad completes.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/services/DailyRewards.h"

class TomarDaily : public tz::Component {
 public:
  TomarDaily();

  // Only entry 0 is used: the integer key that receives the claimed amount.
  std::vector<std::string> _rewardList{"Coins"};
  // The amount of the latest claim; 0 until the first.
  int _dailyCoins = 0;
  // The double button (child "Double" when not set), shown after a claim.
  tz::Ref<tz::GameObject> _botonDoble;
  // Feedback player of the scene; no code plays it.
  tz::Ref<tz::Component> _rewardsFx;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Handler of the calendar's claim event.
  void OnClaimPrizeDailyRewards(int day);
  // The double button.
  void Duplicar();

 private:
  void Unsubscribe();
  tz::Connection _sub;
  tz::Ref<tz::DailyRewards> _calendar;
};
