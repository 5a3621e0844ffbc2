/*
 * Keeps the coin balance in the saved preferences and reads it afresh on each call, holding no
 * copy. Earn and TrySpend store the new value first, then Changed requests the commit and
 * announces it.
 */
#include "core/CoinBank.h"

#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"

CoinBank& CoinBank::Of(tz::Engine& e) {
  CoinBank& bank = e.Get<CoinBank>();
  // Balance and the others dereference _engine, so the bank must be obtained through Of.
  bank._engine = &e;
  return bank;
}

int CoinBank::Balance() const { return _engine->prefs().GetInt(kCoins.name, kCoins.def); }

int CoinBank::Earn(int amount) {
  if (amount < 0) {
    tz::Debug::Log("CoinBank: refused a negative payout " + std::to_string(amount));
    return Balance();
  }
  _engine->prefs().SetInt(kCoins.name, SatAdd(Balance(), amount));
  Changed();
  return Balance();
}

bool CoinBank::TrySpend(int price) {
  if (price < 0) return false;
  const int balance = Balance();
  if (balance < price) return false;
  _engine->prefs().SetInt(kCoins.name, balance - price);
  Changed();
  return true;
}

void CoinBank::Changed() {
  _engine->CommitPrefsSoon();
  changed.Emit(Balance());
}
