/*
 * Keeps a seven-day streak of daily claims in the preferences and draws it as a calendar. Load
 * turns the stored streak and date into something usable, Check compares that date with Today to
 * decide what can be claimed, and Claim acts on Check's answer, stores it and emits OnClaimPrize.
 * DailyRewardsView builds its cards once, then redraws them from Check after each claim. The
 * calendar object outlives scene loads while views come and go.
 */
#include "platform/services/DailyRewards.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Ui.h"
#include "platform/services/Localization.h"

namespace tz {

namespace {

// Coins for day 1..7 of a week of claims.
constexpr std::array<int, DailyRewards::kDays> kCoinsByDay{10, 20, 30, 50, 75, 100, 150};

// Counts calendar days, not spans of 24 hours: from 2024-02-28 to 2024-03-01 is 2. The result is
// negative when the second date is the earlier one, which Check relies on to notice a clock set
// back.
int DaysBetween(const Date& from, const Date& to) {
  return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

// A label text by translation key, with a fallback while no translation is loaded.
std::string Tr(std::string_view key, std::string_view fallback) {
  return Localization::Has(key) ? Localization::Get(key) : std::string(fallback);
}

}  // namespace

std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto num = [&](size_t at, size_t len, int& out) {
    auto r = std::from_chars(text.data() + at, text.data() + at + len, out);
    // The number must fill its whole field, so \"1x\" as a month is refused and not read as 1.
    return r.ec == std::errc() && r.ptr == text.data() + at + len;
  };
  int y = 0, m = 0, d = 0;
  if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
  Date date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
            std::chrono::day(static_cast<unsigned>(d))};
  // The number parser accepts a minus sign, so years below 1 are refused here; ok() turns down
  // days that do not exist, such as 2023-02-29.
  if (y < 1 || !date.ok()) return std::nullopt;
  return date;
}

// Zero padding matters: ParseDate takes exactly ten characters, so 5 March 2024 must come out as
// 2024-03-05. Years 1 to 9999 survive the round trip.
std::string FormatDate(const Date& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                static_cast<unsigned>(d.day()));
  return buf;
}

namespace {
// A type of its own, because the engine looks the value up by type; a bare optional date could
// clash with another use of the same type.
struct FixedDay {
  std::optional<Date> day;
};
}  // namespace

std::optional<Date>& DailyRewards::fixedToday() { return Engine::CurrentOrStandIn().Get<FixedDay>().day; }

// Returns the engine's existing calendar or creates one on first use, so callers share the same
// object and the same OnClaimPrize listeners.
DailyRewards& DailyRewards::Of(Engine& e) {
  if (auto* c = e.FindObjectOfType<DailyRewards>(true)) return *c;
  GameObject* o = e.CreateObject("DailyRewards");
  e.DontDestroyOnLoad(o);
  return *o->AddComponent<DailyRewards>();
}

// Uses the local time zone, so a new reward day starts at local midnight. The C fields count years
// from 1900 and months from 0: tm_year 124 and tm_mon 0 give January 2024.
Date DailyRewards::LocalDateOf(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return Date{std::chrono::year(tm.tm_year + 1900), std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
              std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
}

Date DailyRewards::Today() const {
  // A fixed day wins over an injected clock, and both win over the system time.
  if (fixedToday()) return *fixedToday();
  if (clock) return clock();
  return LocalDateOf(std::time(nullptr));
}

DailyReward DailyRewards::GetReward(int day) const {
  // Wraps any day into 0..6, with the extra addition there for negative remainders: day 8 gives
  // index 0 and 10 coins, day 0 gives index 6 and 150 coins.
  int i = ((day - 1) % kDays + kDays) % kDays;
  return {"Coins", kCoinsByDay[static_cast<size_t>(i)], "icon.coin"};
}

DailyRewards::Stored DailyRewards::Load() {
  PrefStore& p = engine().prefs();
  bool hasStreak = p.HasKey(kStreakKey), hasLast = p.HasKey(kLastClaimKey);
  if (!hasStreak && !hasLast) return {};
  // Sentinel defaults tell a value of the other type from a stored one.
  int streak = p.GetInt(kStreakKey, INT_MIN);
  std::string lastText = p.GetString(kLastClaimKey, "\x01");
  Stored s;
  // The last claimed day is kept whatever the streak says: no day up to it
  // is ever claimable again.
  s.last = ParseDate(lastText);
  if (hasStreak && streak == 0 && lastText.empty()) return {};  // never claimed (a repaired state)
  // Both values must be present, of the right type and in range; one bad value is enough to
  // distrust the streak.
  bool ok = hasStreak && hasLast && streak != INT_MIN && s.last && streak >= 1 && streak <= kDays;
  if (ok) {
    s.streak = streak;
    return s;
  }
  // A streak that cannot be believed starts afresh, from the last claim if
  // that still reads.
  if (!(hasStreak && streak == 0 && s.last)) {
    // Logs and repairs the damage once. Storing streak 0 next to a readable date is the one
    // combination the condition above lets through, so the next Load starts afresh without logging
    // or writing again.
    Debug::Log("DailyRewards: unreadable saved streak (" + std::to_string(streak == INT_MIN ? -1 : streak) +
               ", \"" + (lastText == "\x01" ? std::string("?") : lastText) + "\"), starting a fresh streak today");
    p.SetInt(kStreakKey, 0);
    if (!s.last) p.SetString(kLastClaimKey, "");
  }
  s.streak = 0;
  return s;
}

DailyRewards::Status DailyRewards::Check() {
  Stored s = Load();
  Status st;
  if (!s.last) {
    st.claimable = true;
    return st;
  }
  // 0 means claimed today, 1 claimed yesterday, more than 1 a missed day, and below 0 a last claim
  // in the future.
  int diff = DaysBetween(*s.last, Today());
  // The day after the streak, wrapping after a week: streak 3 gives day 4, streak 7 gives day 1,
  // and a repaired streak of 0 also gives day 1.
  int following = s.streak % kDays + 1;
  if (diff == 0) {
    st.claimedToday = true;
    st.streak = s.streak;
    st.nextDay = following;
  } else if (diff == 1) {
    st.claimable = true;
    st.nextDay = following;
    st.streak = following == 1 ? 0 : s.streak;  // a full week starts again
  } else if (diff > 1) {
    st.claimable = true;  // a missed day: the streak starts again
  } else {
    // The last claim lies ahead (clock set back, time-zone travel), however
    // far: closed until that day has passed, and the streak goes on from it.
    st.streak = s.streak;
    st.nextDay = following;
  }
  // A closed calendar opens the day after the last claim: a claim on 10 March opens on 11 March,
  // whether today is the 10th or the clock says the 8th.
  if (!st.claimable) st.opensOn = Date(std::chrono::sys_days(*s.last) + std::chrono::days(1));
  return st;
}

bool DailyRewards::Claim() {
  Status st = Check();
  if (!st.claimable) {
    Debug::Log(st.claimedToday ? "DailyRewards: today's reward is already claimed"
                               : "DailyRewards: the clock is behind the last claim; nothing to claim yet");
    return false;
  }
  PrefStore& p = engine().prefs();
  // Streak and date are stored before the event goes out, because listeners such as the view call
  // Check and must see today as claimed. Saving comes after the event, so preferences that
  // listeners change, such as a coin total, go into the same save.
  p.SetInt(kStreakKey, st.nextDay);
  p.SetString(kLastClaimKey, FormatDate(Today()));
  OnClaimPrize.Emit(st.nextDay);
  engine().SavePrefs();
  return true;
}

// Reads through Load, so asking for the date can also repair a damaged streak.
std::optional<Date> DailyRewards::LastClaim() { return Load().last; }

bool DailyRewards::ClaimDouble() {
  std::optional<Date> last = Load().last;
  if (!last) {
    Debug::Log("DailyRewards: no claim to double");
    return false;
  }
  PrefStore& p = engine().prefs();
  const std::string day = FormatDate(*last);
  // Check allows one claim per date, so the date is enough to identify a claim. After a claim on
  // 2024-03-05 the first call stores that date and returns true; a second call finds it and
  // returns false. Paying the extra coins is left to the caller, as no event is emitted here.
  if (p.GetString(kDoubledKey) == day) {
    Debug::Log("DailyRewards: the claim of " + day + " is already doubled");
    return false;
  }
  p.SetString(kDoubledKey, day);
  engine().CommitPrefsSoon();
  return true;
}

// --- the calendar screen ---

namespace {

constexpr float kCardW = 48, kCardH = 60, kGap = 4;

Text* AddLabel(GameObject* parent, const std::string& name, float x, float y, float w, float h, Tint color) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition({x, y});
  auto* t = o->AddComponent<Text>();
  t->size = {w, h};
  t->align = TextAlign::Center;
  t->color = color;
  return t;
}

Image* AddImage(GameObject* parent, const std::string& name, const std::string& sprite, float x, float y, float w,
                float h) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition({x, y});
  auto* i = o->AddComponent<Image>();
  i->sprite = sprite;
  i->size = {w, h};
  return i;
}

}  // namespace

void DailyRewardsView::Start() {
  DailyRewards& cal = DailyRewards::Of(engine());
  _calendar = &cal;
  // The calendar emits after it has stored the claim, so a claim made elsewhere also updates this
  // screen. Build has to come before Refresh, which looks up the children by name.
  _sub = cal.OnClaimPrize.Connect(this, [this](int) { Refresh(); });
  Build();
  Refresh();
}

void DailyRewardsView::OnDestroy() {
  // The calendar persists after this view is gone, so the link to it must be cut here.
  _sub.Disconnect();
}

void DailyRewardsView::Build() {
  DailyRewards* cal = _calendar.Get();
  if (!cal) return;
  GameObject* root = gameObject();
  // Cards are 48 wide with gaps of 4, so day 1 starts at x = 0, day 7 at 312, and the row ends at
  // 360. The names \"Day1\" and onward, \"Check\", \"Claim\" and \"Label\" must match the ones
  // Refresh searches for.
  for (int day = 1; day <= DailyRewards::kDays; ++day) {
    DailyReward r = cal->GetReward(day);
    Image* card = AddImage(root, "Day" + std::to_string(day), "panel", (day - 1) * (kCardW + kGap), 0, kCardW, kCardH);
    card->nineSlice = true;
    GameObject* c = card->gameObject();
    Text* title = AddLabel(c, "Title", 0, 6, kCardW, 8, Tint::Rgb(60, 36, 20));
    title->text = Tr("daily_day", "Day") + " " + std::to_string(day);
    title->shadow = false;
    AddImage(c, "Icon", r.picture, kCardW / 2 - 4, 17, 8, 8);
    Text* amount = AddLabel(c, "Amount", 0, 29, kCardW, 8, Tint::Rgb(156, 31, 54));
    amount->text = std::to_string(r.amount);
    amount->shadow = false;
    AddImage(c, "Check", "star.full", kCardW / 2 - 6, 42, 12, 12);
  }
  // Centred under the row: (7 * 52 - 4) / 2 - 50 = 130, half the button's width left of the
  // middle. Its label gets its text in Refresh.
  Image* bg = AddImage(root, "Claim", "button", (DailyRewards::kDays * (kCardW + kGap) - kGap) / 2 - 50, kCardH + 8,
                       100, 22);
  bg->nineSlice = true;
  auto* b = bg->gameObject()->AddComponent<Button>();
  b->size = {100, 22};
  b->pressedSprite = "button.pressed";
  Ref<DailyRewardsView> self = this;
  b->AddListener([self] {
    if (DailyRewardsView* v = self.Get()) v->ClaimToday();
  });
  Text* label = AddLabel(bg->gameObject(), "Label", 0, 0, 100, 22, Tint::Rgb(60, 36, 20));
  label->shadow = false;
}

void DailyRewardsView::Refresh() {
  DailyRewards* cal = _calendar.Get();
  if (!cal) return;
  DailyRewards::Status st = cal->Check();
  // After today's claim the streak already includes today, so the highlighted card is the streak
  // itself; before it, the card is the next day. With streak 3 and a claim open, days 1 to 3 are
  // ticked and day 4 is highlighted; once claimed, day 4 is both.
  int today = st.claimedToday ? st.streak : st.nextDay;
  GameObject* root = gameObject();
  for (int day = 1; day <= DailyRewards::kDays; ++day) {
    GameObject* c = root->FindChild("Day" + std::to_string(day));
    if (!c) continue;
    bool claimed = day <= st.streak;
    // While the clock is behind the last claim neither flag is set, so no card is highlighted,
    // though the ticks stay.
    bool isToday = day == today && (st.claimable || st.claimedToday);
    if (auto* img = c->GetComponent<Image>())
      img->color = isToday ? Tint::Rgb(255, 200, 90) : claimed ? Tint::Rgb(170, 225, 160) : Tint::White();
    if (GameObject* check = c->FindChild("Check")) check->SetActive(claimed);
  }
  if (GameObject* claim = root->FindChild("Claim")) {
    if (auto* b = claim->GetComponent<Button>()) b->interactable = st.claimable;
    // The opening date appears only when the clock is behind the last claim; the test of opensOn
    // also protects the dereference in the last branch.
    if (GameObject* l = claim->FindChild("Label"))
      l->GetComponent<Text>()->text = st.claimable ? Tr("daily_claim", "Claim")
                                      : st.claimedToday || !st.opensOn
                                          ? Tr("daily_claimed", "Come back tomorrow")
                                          : Tr("daily_opens", "Opens on") + " " + FormatDate(*st.opensOn);
  }
}

void DailyRewardsView::ClaimToday() {
  // The redraw follows even a refused claim, since the date may have changed since the screen was
  // last drawn.
  if (DailyRewards* cal = _calendar.Get()) cal->Claim();
  Refresh();
}

}  // namespace tz
