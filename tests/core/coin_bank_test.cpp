// The coin bank: the one owner of "Coins". Payouts and purchases go through
// it, the screens that show the balance follow it, and a change is on disk
// before the frame that shows it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "core/CoinBank.h"
#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "economy/InterfaceAnim.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Ui.h"
#include "presentation/MenuMain.h"

namespace {

TEST(CoinBankTest, EarnsAndSpendsByTheRulesOfEveryPurchase) {
  struct Case {
    int balance, price;
    bool paid;
    int after;
  };
  const Case cases[] = {
      {100, 100, true, 0},    // a price equal to the balance is affordable
      {100, 101, false, 100}, // one more is not
      {100, 0, true, 100},
      {100, -5, false, 100},  // a negative price never pays the player
      {0, 1, false, 0},
  };
  for (const Case& c : cases) {
    tz::Engine engine;
    tz::LogCapture log;
    kCoins.Set(c.balance);
    CoinBank& bank = CoinBank::Of(engine);
    EXPECT_EQ(bank.TrySpend(c.price), c.paid) << c.balance << " - " << c.price;
    EXPECT_EQ(bank.Balance(), c.after) << c.balance << " - " << c.price;
  }
  tz::Engine engine;
  tz::LogCapture log;
  CoinBank& bank = CoinBank::Of(engine);
  EXPECT_EQ(bank.Earn(200), 200);
  EXPECT_EQ(bank.Earn(-50), 200);
  EXPECT_TRUE(log.Contains("CoinBank: refused a negative payout -50"));
  kCoins.Set(INT_MAX - 5);
  EXPECT_EQ(bank.Earn(200), INT_MAX);  // saturates, never wraps negative
}

TEST(CoinBankTest, EveryScreenShowingTheBalanceFollowsAPayoutWhileItIsOpen) {
  tz::Engine engine;
  kCoins.Set(50);
  PostEndStage* panel = nullptr;
  InterfaceAnim* wardrobe = nullptr;
  MenuMain* menu = nullptr;
  tz::Text *panelText = nullptr, *wardrobeText = nullptr, *menuText = nullptr;
  engine.Build([&] {
    tz::GameObject* root = engine.CreateObject("Screens");
    panel = root->AddComponent<PostEndStage>();
    panelText = engine.CreateObject("Total", root)->AddComponent<tz::Text>();
    panel->_coinTotal = panelText;
    tz::GameObject* w = engine.CreateObject("Wardrobe", root);
    wardrobe = w->AddComponent<InterfaceAnim>();
    wardrobeText = engine.CreateObject("CoinText", w)->AddComponent<tz::Text>();
    wardrobe->_cointext = wardrobeText;
    tz::GameObject* m = engine.CreateObject("Menu", root);
    menu = m->AddComponent<MenuMain>();
    menuText = engine.CreateObject("Coins", m)->AddComponent<tz::Text>();
    menu->_coinText = menuText;
  });
  engine.Tick();
  EXPECT_EQ(panelText->text, "50");
  CoinBank::Of(engine).Earn(200);  // a rewarded ad pays while all three are open
  EXPECT_EQ(panel->_coinCounter, 250);
  EXPECT_EQ(panelText->text, "250");
  EXPECT_EQ(wardrobe->_coins, 250);
  EXPECT_EQ(wardrobeText->text, "x 250");
  EXPECT_EQ(menuText->text, "250");
  // A purchase on the panel now spends from 250, not from the 50 it first showed.
  panel->ComprarConCoins(120);
  EXPECT_EQ(kCoins.Get(), 130);
  EXPECT_EQ(wardrobeText->text, "x 130");
  // A closed screen no longer listens.
  engine.Destroy(wardrobe->gameObject());
  engine.Tick();
  CoinBank::Of(engine).Earn(1);
  EXPECT_EQ(panelText->text, "131");
}

// Calls `fn` once, inside a tick, as a button press or a trigger would.
class OnFirstUpdate : public tz::Component {
 public:
  std::function<void()> fn;
  void Update() override {
    if (fn) std::exchange(fn, nullptr)();
  }
};

TEST(CoinBankTest, AChangeIsOnDiskWhenTheTickThatMadeItEnds) {
  char tmpl[] = "/tmp/tazu-coinbank-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  {
    tz::SqlitePrefStore store(dir);
    tz::Engine engine{tz::EngineConfig{&store}};
    engine.Tick();
    engine.Build([&] {
      auto* c = engine.CreateObject("Button")->AddComponent<OnFirstUpdate>();
      c->fn = [&] {
        CoinBank::Of(engine).Earn(200);
        kHatEstado.Set(3, kUnlocked);
        tz::PlayerPrefs::CommitSoon();
      };
    });
    engine.Tick();
    // What the next launch would read, with the game still running and long
    // before the timed commit.
    tz::SqlitePrefStore reader(dir);
    EXPECT_EQ(reader.GetInt("Coins", -1), 200);
    EXPECT_EQ(reader.GetString("Hat3"), "unlocked");
    EXPECT_EQ(store.DirtyCount(), 0u);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
