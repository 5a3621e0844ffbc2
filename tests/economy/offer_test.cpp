/*
 * Tests how a coin offer credits the balance and how the market starts its music. Each test builds
 * a small object tree inside Engine::Build, calls Tick so the components start, then presses the
 * offer by calling its methods directly. The balance lives in two places, the stored kCoins and
 * the panel's _coinCounter with its text, and the tests check that a payout leaves them equal.
 * Stored values that a panel must read when it starts are set before it is built.
 */
#include <gtest/gtest.h>

#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "economy/MyMarket.h"
#include "economy/OfertaUno.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace {

class OfferTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
  PostEndStage* panel = nullptr;
  tz::Text* total = nullptr;
  OfertaUno* oferta = nullptr;

  void SetUp() override {}
  void TearDown() override {}

  // A coin panel with the offer nested a level below it, as the offer
  // template's button sits inside the spawned panel.
  void MakePanel() {
    // The text is assigned inside Build, before the first Tick, so the panel already has its label
    // when it starts.
    engine.Build([&] {
      tz::GameObject* p = engine.CreateObject("CoinPanel");
      total = engine.CreateObject("CoinTotal", p)->AddComponent<tz::Text>();
      panel = p->AddComponent<PostEndStage>();
      panel->_coinTotal = total;
      tz::GameObject* offer = engine.CreateObject("Oferta", p);
      oferta = engine.CreateObject("Boton", offer)->AddComponent<OfertaUno>();
    });
    engine.Tick();
  }
};

// Both panels are ancestors of the offer, so a search that began at the root would pick the outer
// one.
TEST_F(OfferTest, OfferFindsTheNearestCoinPanelAmongItsParents) {
  PostEndStage* outer = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Outer");
    outer = o->AddComponent<PostEndStage>();
    tz::GameObject* inner = engine.CreateObject("Inner", o);
    panel = inner->AddComponent<PostEndStage>();
    oferta = engine.CreateObject("Oferta", inner)->AddComponent<OfertaUno>();
  });
  engine.Tick();
  EXPECT_EQ(oferta->_postEnd.Get(), panel);
  EXPECT_NE(oferta->_postEnd.Get(), outer);
}

TEST_F(OfferTest, MegaOfertaOn120ShowsAndSaves620) {
  kCoins.Set(120);
  MakePanel();
  ASSERT_EQ(panel->_coinCounter, 120);
  oferta->MegaOferta(500);
  EXPECT_EQ(panel->_coinCounter, 620);
  EXPECT_EQ(total->text, "620");
  EXPECT_EQ(kCoins.Get(), 620);
}

// The credit must start from the store: 120 + 200 + 500 = 820. Adding 500 to the panel's copy of
// 120 would save 620 and lose the payout.
TEST_F(OfferTest, MegaOfertaKeepsAPayoutThatLandedAfterThePanelReadTheBalance) {
  kCoins.Set(120);
  MakePanel();
  kCoins.Add(200);  // a rewarded-ad payout straight into the store
  ASSERT_EQ(panel->_coinCounter, 120);
  oferta->MegaOferta(500);
  EXPECT_EQ(kCoins.Get(), 820);
  EXPECT_EQ(panel->_coinCounter, 820);
  EXPECT_EQ(total->text, "820");
}

// MegaOferta itself has no once-only guard, so 0 + 50 + 50 gives 100. The rule of paying once is
// tested through Tomar.
TEST_F(OfferTest, TakingTheOfferTwiceCreditsTwice) {
  MakePanel();
  oferta->MegaOferta(50);
  oferta->MegaOferta(50);
  EXPECT_EQ(kCoins.Get(), 100);
  EXPECT_EQ(total->text, "100");
}

// The offer comes with every coin panel opened while "timesPlayed" is 5; it
// pays once: after it is taken it never shows again, and an offer still open
// on another panel closes without paying. Closed without taking, it comes back.
TEST_F(OfferTest, TheOfferPaysOnce) {
  kTimesPlayed.Set(PostEndStage::kTimesPlayedOferta);
  tz::Prefab offerPanel = tz::MakePrefab("OfferPanel", [](tz::GameObject& o) { o.AddComponent<OfertaUno>()->_cantidad = 500; });
  auto openPanel = [&] {
    PostEndStage* p = nullptr;
    engine.Build([&] {
      p = engine.CreateObject("CoinPanel")->AddComponent<PostEndStage>();
      p->_panelOferta = offerPanel;
    });
    // The offer appears as a child of the panel only once the panel has started, so the tick must
    // come before the lookup. A null result means that no offer was spawned.
    engine.Tick();
    tz::GameObject* child = p->gameObject()->childCount() > 0 ? p->gameObject()->GetChild(0) : nullptr;
    return child ? child->GetComponent<OfertaUno>() : nullptr;
  };
  OfertaUno* closed = openPanel();
  ASSERT_NE(closed, nullptr);
  closed->Cerrar();
  engine.Tick();
  OfertaUno* first = openPanel();
  // Both offers are opened before either is taken, which leaves the second one open with an
  // outdated view of kOfertaTomada.
  OfertaUno* second = openPanel();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->Tomar();
  EXPECT_EQ(kCoins.Get(), 500);
  EXPECT_EQ(kOfertaTomada.Get(), "si");
  second->Tomar();
  EXPECT_EQ(kCoins.Get(), 500);
  engine.Tick();
  EXPECT_EQ(openPanel(), nullptr);
  EXPECT_EQ(kCoins.Get(), 500);
}

// The coins are not lost without a panel: 10 + 30 = 40 reaches the store, and only the display is
// skipped, with a log line.
TEST_F(OfferTest, OfferWithoutACoinPanelCreditsTheStoreAndLogs) {
  kCoins.Set(10);
  engine.Build([&] { oferta = engine.CreateObject("Oferta")->AddComponent<OfertaUno>(); });
  engine.Tick();
  EXPECT_TRUE(log.Has("OfertaUno: no PostEndStage among the offer's parents"));
  oferta->MegaOferta(30);
  EXPECT_EQ(kCoins.Get(), 40);
  EXPECT_TRUE(log.Has("OfertaUno: no coin panel to show the new balance"));
}

TEST_F(OfferTest, MarketPlaysThemeTwoWhenItStarts) {
  std::vector<int> themes;
  // The listener is connected before the market is built, so a signal sent too early would be
  // caught too.
  tz::Engine::Current().Get<GameSignals>().colocarTema.Connect([&](int t) { themes.push_back(t); });
  engine.Build([&] { engine.CreateObject("Market")->AddComponent<MyMarket>(); });
  EXPECT_TRUE(themes.empty());  // not before it starts
  engine.Tick();
  EXPECT_EQ(themes, std::vector<int>{2});
  engine.Tick();
  EXPECT_EQ(themes, std::vector<int>{2});  // once
}

TEST_F(OfferTest, MarketWithoutAMusicPlayerStartsSilently) {
  MyMarket* m = nullptr;
  engine.Build([&] { m = engine.CreateObject("Market")->AddComponent<MyMarket>(); });
  engine.Tick();
  EXPECT_FALSE(m->_intAnim.IsSet());
  // The missing player is an accepted setup, so it must not leave a log line.
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
