#include "platform/services/DailyRewards.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace {

// The text must be a real date, since the result is dereferenced without a check; malformed
// strings go to ParseDate directly.
tz::Date D(const char* text) { return *tz::ParseDate(text); }

// Seconds since the epoch of a UTC wall time.
std::time_t Utc(const char* date, int hour, int minute) {
  // Whole days since the epoch times 86400, plus the time of day. No local conversion is involved,
  // so the result does not depend on TZ: 1970-01-02 01:30 gives 86400 + 3600 + 1800 = 91800.
  return static_cast<std::time_t>(std::chrono::sys_days(D(date)).time_since_epoch().count()) * 86400 + hour * 3600 +
         minute * 60;
}

// Sets the process time zone (POSIX rules, so no zone database is needed) for
// one test and restores the previous one.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    if (const char* old = std::getenv("TZ")) _old = old;
    Set(tz);
  }
  ~ScopedTimeZone() {
    if (_old) Set(_old->c_str());
    else {
      // An unset TZ and an empty one mean different things to the C library, so a variable that
      // was absent is removed again.
      unsetenv("TZ");
      tzset();
    }
  }
  // Static so that a test can change zones midway while the guard object still holds the value to
  // restore. tzset makes the C library take in the new TZ.
  static void Set(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::optional<std::string> _old;
};

class DailyRewardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cal = &tz::DailyRewards::Of(engine);
    // Reads the member at call time, so assigning today is enough to move the calendar to another
    // date.
    cal->clock = [this] { return today; };
    cal->OnClaimPrize.Connect([this](int day) { days.push_back(day); });
  }
  // Claims on each date in turn; returns the day numbers raised (0 = refused).
  std::vector<int> ClaimOn(std::initializer_list<const char*> dates) {
    std::vector<int> out;
    for (const char* d : dates) {
      today = D(d);
      // The count before the claim lets the check below demand one event for an accepted claim and
      // none for a refused one.
      size_t before = days.size();
      bool ok = cal->Claim();
      EXPECT_EQ(ok, days.size() == before + 1) << d;
      out.push_back(ok ? days.back() : 0);
    }
    return out;
  }
  tz::Engine engine;
  tz::LogCapture log;
  tz::DailyRewards* cal = nullptr;
  tz::Date today = D("2026-12-20");
  std::vector<int> days;
};

// The rejected strings cover a leap day in a common year, month 13, a one-digit month, a short
// year, letters in the right shape and a trailing space; 2024 is a leap year, so its 29 February
// passes.
TEST(DailyDates, ParseOnlyRealDates) {
  EXPECT_EQ(tz::FormatDate(D("2024-02-29")), "2024-02-29");
  for (const char* bad : {"2023-02-29", "2026-13-01", "2026-1-01", "26-01-01x", "", "abcd-ef-gh", "2026-01-01 "})
    EXPECT_FALSE(tz::ParseDate(bad)) << bad;
}

struct ClaimCase {
  const char* what;
  std::vector<const char*> dates;
  std::vector<int> days;  // day raised by each claim, 0 = refused
};

// Refused claims must leave the stored date alone. In the "back a day" case the 20th is claimed,
// the 19th is refused, the 20th is still refused and the 21st gives 2; had the 19th been stored,
// the 20th would have opened again.
TEST_F(DailyRewardsTest, StreakFollowsTheCalendar) {
  const std::vector<ClaimCase> cases = {
      {"consecutive days", {"2026-12-20", "2026-12-21", "2026-12-22"}, {1, 2, 3}},
      {"over a month and year end", {"2026-12-31", "2027-01-01"}, {1, 2}},
      {"a missed day resets", {"2026-12-20", "2026-12-21", "2026-12-23", "2026-12-24"}, {1, 2, 1, 2}},
      {"two claims on one day", {"2026-12-20", "2026-12-20", "2026-12-21"}, {1, 0, 2}},
      {"a full week starts again",
       {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04", "2026-12-05", "2026-12-06", "2026-12-07", "2026-12-08"},
       {1, 2, 3, 4, 5, 6, 7, 1}},
      {"clock set back a day, then right again", {"2026-12-20", "2026-12-19", "2026-12-20", "2026-12-21"}, {1, 0, 0, 2}},
      {"clock set back two days keeps it closed", {"2026-12-20", "2026-12-18", "2026-12-19"}, {1, 0, 0}},
  };
  for (const ClaimCase& c : cases) {
    // The cases share one engine, so both keys are cleared between them. This relies on the
    // calendar reading prefs again for a claim instead of holding on to its own copy.
    engine.prefs().SetInt(tz::DailyRewards::kStreakKey, 0);
    engine.prefs().SetString(tz::DailyRewards::kLastClaimKey, "");
    std::vector<int> got;
    // ClaimOn takes an initializer list, which cannot be made from a vector, so the dates go in
    // one by one.
    for (const char* d : c.dates) got.push_back(ClaimOn({d})[0]);
    EXPECT_EQ(got, c.days) << c.what;
  }
}

TEST_F(DailyRewardsTest, RewardsRiseOverTheWeekAndClaimsAreStored) {
  // Starting from 0 also demands that day 1 pays something.
  int last = 0;
  for (int day = 1; day <= 7; ++day) {
    tz::DailyReward r = cal->GetReward(day);
    EXPECT_EQ(r.unit, "Coins");
    EXPECT_GT(r.amount, last) << day;
    last = r.amount;
  }
  EXPECT_EQ(cal->GetReward(8).amount, cal->GetReward(1).amount);
  ClaimOn({"2026-12-20", "2026-12-21"});
  // The key names are spelled out here instead of using the constants, so renaming a stored key,
  // which would lose saved streaks, fails the test.
  EXPECT_EQ(engine.prefs().GetInt("dailyStreak"), 2);
  EXPECT_EQ(engine.prefs().GetString("dailyLastClaim"), "2026-12-21");
  EXPECT_EQ(engine.prefs().DirtyCount(), 0u);  // committed with the claim
  tz::DailyRewards::Status st = cal->Check();
  EXPECT_TRUE(st.claimedToday);
  EXPECT_FALSE(st.claimable);
  EXPECT_EQ(st.streak, 2);
}

// Days follow the local calendar across daylight-saving nights (23 and 25
// hours long) and time-zone travel, never 24-hour spans.
TEST_F(DailyRewardsTest, LocalDaysAcrossDaylightSavingAndTravel) {
  // CET is UTC+1, and summer time at UTC+2 runs from the last Sunday of March to the last Sunday
  // of October, where it ends at 03:00.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  std::time_t now = 0;
  cal->clock = [&] { return tz::DailyRewards::LocalDateOf(now); };
  auto claimAt = [&](std::time_t t) {
    now = t;
    size_t before = days.size();
    bool ok = cal->Claim();
    EXPECT_EQ(days.size(), before + (ok ? 1 : 0));
    return ok ? days.back() : 0;
  };
  // Spring: 00:10 CET and 23:50 CEST on 29 March are one day 22 h 40 min
  // apart; fifteen minutes later the next day opens.
  EXPECT_EQ(claimAt(Utc("2026-03-28", 23, 10)), 1);
  EXPECT_EQ(claimAt(Utc("2026-03-29", 21, 50)), 0);
  // 22:05 UTC is 00:05 on 30 March at UTC+2. The claim is accepted 22 h 55 min after the first,
  // which a 24-hour rule would refuse.
  EXPECT_EQ(claimAt(Utc("2026-03-29", 22, 5)), 2);
  // Autumn: 00:10 CEST and 23:50 CET on 25 October are one day 24 h 40 min apart.
  engine.prefs().SetString(tz::DailyRewards::kLastClaimKey, "");
  engine.prefs().SetInt(tz::DailyRewards::kStreakKey, 0);
  EXPECT_EQ(claimAt(Utc("2026-10-24", 22, 10)), 1);
  // Refused although 24 h 40 min have passed, because 22:50 UTC is 23:50 at UTC+1, still 25
  // October.
  EXPECT_EQ(claimAt(Utc("2026-10-25", 22, 50)), 0);
  EXPECT_EQ(claimAt(Utc("2026-10-25", 23, 5)), 2);

  // Claimed in the morning in Tokyo, then flown to Honolulu, where it is
  // still the day before: closed, and the next Honolulu day goes on.
  engine.prefs().SetString(tz::DailyRewards::kLastClaimKey, "");
  engine.prefs().SetInt(tz::DailyRewards::kStreakKey, 0);
  // POSIX offsets count westwards, so "JST-9" is nine hours ahead of UTC and "HST10" ten hours
  // behind.
  ScopedTimeZone::Set("JST-9");
  EXPECT_EQ(claimAt(Utc("2026-12-23", 23, 0)), 1);  // 24 Dec 08:00 in Tokyo
  ScopedTimeZone::Set("HST10");
  EXPECT_EQ(claimAt(Utc("2026-12-24", 5, 0)), 0);   // 23 Dec 19:00 in Honolulu
  EXPECT_EQ(claimAt(Utc("2026-12-24", 20, 0)), 0);  // 24 Dec 10:00: claimed already
  EXPECT_EQ(claimAt(Utc("2026-12-25", 10, 0)), 2);  // 25 Dec 00:00
}

TEST_F(DailyRewardsTest, UnreadableStateStartsAFreshStreakWithOneLine) {
  struct Bad {
    const char* what;
    std::function<void(tz::PrefStore&)> store;
  };
  const std::vector<Bad> cases = {
      {"streak as text", [](tz::PrefStore& p) { p.SetString("dailyStreak", "three"); p.SetString("dailyLastClaim", "2026-12-19"); }},
      {"streak out of range", [](tz::PrefStore& p) { p.SetInt("dailyStreak", 9); p.SetString("dailyLastClaim", "2026-12-19"); }},
      {"date unreadable", [](tz::PrefStore& p) { p.SetInt("dailyStreak", 3); p.SetString("dailyLastClaim", "yesterday"); }},
      {"date as a number", [](tz::PrefStore& p) { p.SetInt("dailyStreak", 3); p.SetInt("dailyLastClaim", 20261219); }},
      {"only a streak", [](tz::PrefStore& p) { p.SetInt("dailyStreak", 3); }},
  };
  for (const Bad& c : cases) {
    tz::Engine fresh;
    tz::LogCapture lines;
    tz::DailyRewards& cal2 = tz::DailyRewards::Of(fresh);
    cal2.clock = [] { return D("2026-12-20"); };
    c.store(fresh.prefs());
    int raised = 0;
    cal2.OnClaimPrize.Connect([&](int day) { raised = day; });
    EXPECT_TRUE(cal2.Check().claimable) << c.what;
    EXPECT_TRUE(cal2.Claim()) << c.what;
    EXPECT_EQ(raised, 1) << c.what;
    int logged = 0;
    for (auto& l : lines.Lines()) logged += l.find("starting a fresh streak today") != std::string::npos;
    EXPECT_EQ(logged, 1) << c.what;
  }
}

// A claimed day never pays again, whatever the clock does: set back by any
// number of days and forward again, the calendar stays closed until the day
// after the last claim, says so, and the streak goes on from it.
TEST_F(DailyRewardsTest, AClaimedDayNeverPaysAgainWhateverTheClockDoes) {
  EXPECT_EQ(ClaimOn({"2026-12-20"}), (std::vector<int>{1}));
  for (const char* back : {"2026-12-19", "2026-12-17", "2026-12-10", "2025-11-01", "2026-12-20"}) {
    today = D(back);
    tz::DailyRewards::Status st = cal->Check();
    EXPECT_FALSE(st.claimable) << back;
    ASSERT_TRUE(st.opensOn.has_value()) << back;
    EXPECT_EQ(*st.opensOn, D("2026-12-21")) << back;
    EXPECT_FALSE(cal->Claim()) << back;
  }
  EXPECT_EQ(engine.prefs().GetString("dailyLastClaim"), "2026-12-20");
  EXPECT_EQ(ClaimOn({"2026-12-21"}), (std::vector<int>{2}));
  // A streak that cannot be read starts afresh but keeps the claimed day shut.
  engine.prefs().SetString("dailyStreak", "three");
  EXPECT_EQ(ClaimOn({"2026-12-21", "2026-12-18"}), (std::vector<int>{0, 0}));
  EXPECT_EQ(ClaimOn({"2026-12-22"}), (std::vector<int>{1}));
  EXPECT_EQ(days, (std::vector<int>{1, 2, 1}));
}

TEST_F(DailyRewardsTest, ADoubleIsPaidOncePerClaimedDay) {
  EXPECT_FALSE(cal->ClaimDouble());  // nothing claimed yet
  ClaimOn({"2026-12-20"});
  EXPECT_TRUE(cal->ClaimDouble());
  EXPECT_FALSE(cal->ClaimDouble());
  EXPECT_EQ(engine.prefs().GetString("dailyDoubled"), "2026-12-20");
  today = D("2026-12-18");  // the clock set back: still the same claim
  EXPECT_FALSE(cal->ClaimDouble());
  ClaimOn({"2026-12-21"});
  EXPECT_TRUE(cal->ClaimDouble());
}

TEST_F(DailyRewardsTest, DateSetForTheRunWinsOverTheClock) {
  tz::DailyRewards::fixedToday() = D("2030-05-05");
  EXPECT_EQ(cal->Today(), D("2030-05-05"));
  // The fixed date is shared by all calendars, so it is cleared to let the clock count again, here
  // and in later tests.
  tz::DailyRewards::fixedToday().reset();
  EXPECT_EQ(cal->Today(), today);
}

TEST_F(DailyRewardsTest, ScreenShowsTheWeekAndClaims) {
  tz::GameObject* node = engine.CreateObject("Calendar");
  node->AddComponent<tz::DailyRewardsView>();
  ClaimOn({"2026-12-19"});
  today = D("2026-12-20");
  // Gives the view a frame to take in the new date before its children are looked up.
  engine.Tick();
  auto* claim = node->FindChild("Claim")->GetComponent<tz::Button>();
  EXPECT_TRUE(claim->interactable);
  EXPECT_TRUE(node->FindChild("Day1")->FindChild("Check")->activeSelf());
  EXPECT_FALSE(node->FindChild("Day2")->FindChild("Check")->activeSelf());
  EXPECT_EQ(node->FindChild("Day2")->FindChild("Amount")->GetComponent<tz::Text>()->text,
            std::to_string(cal->GetReward(2).amount));
  ASSERT_TRUE(claim->Click());
  EXPECT_EQ(days.back(), 2);
  // No tick since the click: the view must refresh as part of the claim itself.
  EXPECT_FALSE(claim->interactable);
  EXPECT_TRUE(node->FindChild("Day2")->FindChild("Check")->activeSelf());
  // A view that is gone hears no more claims.
  engine.Destroy(node);
  engine.Tick();
  // The listener left is the one the fixture connected in SetUp.
  EXPECT_EQ(cal->OnClaimPrize.ListenerCount(), 1);
}

}  // namespace
