#pragma once
// The daily-rewards calendar: one claim per day of the player's local
// calendar, a streak of consecutive days with a reward per day of the week
// (coins rising over 7 days, then the week starts again), and the calendar
// screen that shows it (DailyRewardsView).
//
// Days are local calendar dates, never 24-hour spans, so a daylight-saving
// night (23 or 25 hours) is one day like any other. A claimed day never pays
// again, whatever the clock does: a stored last claim that lies ahead of today,
// by any number of days (the clock set back, a flight across the date line),
// keeps the calendar closed until that day has passed, and the screen says
// when the next claim opens. A streak that cannot be read or has the wrong
// type starts afresh, with one log line, from the last claim if its date still
// reads.
//
// The state lives in the preference store under its own keys ("dailyStreak",
// the day number of the last claim, "dailyLastClaim", its date as YYYY-MM-DD,
// and "dailyDoubled", the date of the last claim whose double was paid). Today
// comes from the clock, which tests and scripts replace.
//
//   tz::DailyRewards& cal = tz::DailyRewards::Of(engine);
//   cal.OnClaimPrize.Connect(owner, [](int day) { ... });
//   cal.Claim();                          // raises OnClaimPrize(day)
//   tz::DailyReward r = cal.GetReward(3); // {"Coins", 30, "icon.coin"}
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

namespace tz {

using Date = std::chrono::year_month_day;

// "YYYY-MM-DD" -> a valid date; anything else -> nothing.
std::optional<Date> ParseDate(std::string_view text);
std::string FormatDate(const Date& d);

// The reward of one day of the week.
struct DailyReward {
  std::string unit;     // name of the currency, as shown and logged
  int amount = 0;
  std::string picture;  // sprite
};

// Raised with the day number (1..7) of each claim. Handlers run in
// subscription order and may subscribe or unsubscribe while it runs.
class DailyRewards : public Component {
 public:
  static constexpr int kDays = 7;           // days in a week of rewards
  static constexpr std::string_view kStreakKey = "dailyStreak";
  static constexpr std::string_view kLastClaimKey = "dailyLastClaim";
  // The date of the last claim whose double was paid ("" or absent: not doubled).
  static constexpr std::string_view kDoubledKey = "dailyDoubled";

  // The engine's calendar, created (persistent, surviving scene loads) on first use.
  static DailyRewards& Of(Engine& e);

  // Today in the player's local calendar. The default reads the system clock
  // through the time-zone rules in force now.
  std::function<Date()> clock;
  // A date set for the whole run (the --date flag, the script command "date");
  // when set it wins over `clock`. Kept by the current engine.
  static std::optional<Date>& fixedToday();

  // The local calendar date of an instant under the process's time zone.
  static Date LocalDateOf(std::time_t t);
  Date Today() const;

  // The reward of day 1..7 (a day outside wraps into the week).
  DailyReward GetReward(int day) const;

  struct Status {
    bool claimable = false;
    int nextDay = 1;      // the day a claim now would be (or tomorrow's, once claimed)
    int streak = 0;       // consecutive days claimed so far, 0..7, in this week
    bool claimedToday = false;
    std::optional<Date> opensOn;  // when not claimable: the day the next claim opens
  };
  // What the calendar shows today. Reading may repair an unreadable state
  // (one log line) but never claims.
  Status Check();
  // Claims today: stores the streak, raises OnClaimPrize(day) and commits the
  // store. False (with a log line) when today is not claimable.
  bool Claim();

  // The date of the last claim, if any.
  std::optional<Date> LastClaim();
  // The last claim's double is to be paid: true once per claimed day (stored
  // and committed with the payout), false (with a log line) when there is no
  // claim or its double was paid already.
  bool ClaimDouble();

  Signal<int> OnClaimPrize;  // the day claimed

 private:
  struct Stored {
    int streak = 0;
    std::optional<Date> last;
  };
  Stored Load();
};

// The calendar screen: a row of seven day cards (reward, picture, claimed or
// not, today marked) and a claim button, built under its object when it
// starts and refreshed after every claim.
class DailyRewardsView : public Component {
 public:
  void Start() override;
  void OnDestroy() override;
  // Rewrites the cards and the button from the calendar.
  void Refresh();
  // The claim button.
  void ClaimToday();

 private:
  void Build();
  Connection _sub;
  Ref<DailyRewards> _calendar;
};

}  // namespace tz
