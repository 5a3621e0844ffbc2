#pragma once
// The one owner of the coin balance, the saved "Coins". Every payout and every
// purchase goes through here; a screen that shows the balance follows `changed`
// rather than keeping a copy of its own, so a payout landing while a screen is
// open is shown there and never overwritten. A change is committed to disk
// before the frame that shows it (with whatever else the same action changed:
// the item a purchase bought lands in the same commit).
//
//   CoinBank& bank = CoinBank::Of(engine());
//   bank.Earn(200);                            // +200, committed, announced
//   if (!bank.TrySpend(price)) ShowMarket();   // too few coins: nothing changes
//   bank.changed.Connect(this, [this](int balance) { Show(balance); });
//
// One per engine (`engine.Get<CoinBank>()`, through Of()).
#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

class CoinBank {
 public:
  static CoinBank& Of(tz::Engine& e);

  // The stored balance (0 when nothing is stored).
  int Balance() const;
  // Adds `amount`, saturating at the int range; returns the new balance. A
  // negative amount is not a payout: it is refused with a log line.
  int Earn(int amount);
  // Takes `price` when the balance holds it (a price equal to the balance is
  // affordable); false, with nothing changed, when it holds less or the price
  // is negative. The caller logs its own refusal line.
  bool TrySpend(int price);

  // The new balance after every change.
  tz::Signal<int> changed;

 private:
  void Changed();
  tz::Engine* _engine = nullptr;
};
