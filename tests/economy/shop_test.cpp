/*
 * Tests buying, choosing and trying on items in the shop and the wardrobe, and the menu that opens
 * the shop. The fixtures build a whole screen in Make, which stores the balance first and ends
 * with a tick so the components load their saved state. Purchases then go through the managers,
 * and the tests compare the stored preferences with what the screen shows. Timed effects are
 * reached by running ticks, counted as 60 to the second. Saved state a test needs at startup must
 * be written before Make.
 */
#include <gtest/gtest.h>

#include "core/CoinBank.h"
#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "economy/ArmasUi.h"
#include "economy/Armaduras.h"
#include "economy/Cascos.h"
#include "economy/HatChoose.h"
#include "economy/InterfaceAnim.h"
#include "economy/MeshInfo.h"
#include "economy/SavedIndex.h"
#include "economy/ShopViews.h"
#include "economy/ShoppingManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "presentation/MenuMain.h"

namespace {

// A shop panel as the menu spawns it: coin panel, manager, the three browsers
// and both views, each content panel with one button per item.
class ShopTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
  PostEndStage* coins = nullptr;
  ShoppingManager* shop = nullptr;
  Armaduras* armor = nullptr;
  ArmasUi* arma = nullptr;
  Cascos* casco = nullptr;
  ComprasUi* compras = nullptr;
  ChooseUI* choose = nullptr;
  // Sound numbers in the order they were requested, collected by the listener that SetUp connects.
  std::vector<int> sfx;

  void SetUp() override {
    tz::Engine::Current().Get<GameSignals>().playSfx.Connect([this](int s) { sfx.push_back(s); });
  }
  void TearDown() override {}

  template <class V>
  V* View(tz::GameObject* root, const char* name) {
    tz::GameObject* o = engine.CreateObject(name, root);
    auto* v = o->AddComponent<V>();
    // Button counts per category in the order armour, weapon, helmet. They must match the 5, 8 and
    // 8 items that Make gives the browsers.
    for (int c : {5, 8, 8}) {
      tz::GameObject* content = engine.CreateObject("Content", o);
      for (int i = 0; i < c; ++i) engine.CreateObject("B" + std::to_string(i), content);
      v->_contents.push_back(content);
    }
    return v;
  }

  void Make(int storedCoins) {
    // Stored before the build because the coin panel takes its starting balance from here.
    kCoins.Set(storedCoins);
    engine.Build([&] {
      tz::GameObject* root = engine.CreateObject("Shop");
      coins = root->AddComponent<PostEndStage>();
      shop = root->AddComponent<ShoppingManager>();
      armor = root->AddComponent<Armaduras>();
      arma = root->AddComponent<ArmasUi>();
      casco = root->AddComponent<Cascos>();
      // Item 0 of each category starts unlocked and the others locked. Saved states replace these
      // defaults when the browsers start, except for item 0.
      for (ItemBrowser* b : std::initializer_list<ItemBrowser*>{armor, arma, casco}) {
        b->_lockedStatus.assign(b == armor ? 5 : 8, "locked");
        b->_lockedStatus[0] = "unlocked";
      }
      armor->_propiedadesArmor.assign(5, "p");
      armor->_chestSwitch = armor->_hombroLeftSwitch = armor->_hombroRightSwitch = std::vector<std::string>(5, "s");
      arma->_propiedadesArma.assign(8, "p");
      arma->_armaSwitch.assign(8, "s");
      casco->_propiedadesCasco.assign(8, "p");
      casco->_cascoSwitch.assign(8, "s");
      compras = View<ComprasUi>(root, "Purchase");
      choose = View<ChooseUI>(root, "Choose");
    });
    engine.Tick();
  }

  void Run(float seconds) {
    // The extra tick makes up for the fraction cut off by the cast, so the run does not end short
    // of the time asked for. Run(0.2f) makes 13 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) engine.Tick();
  }
};

TEST_F(ShopTest, APriceEqualToTheBalanceIsAffordableOneMoreIsNot) {
  struct Case {
    int coins, price;
    int category;  // 0 armour, 1 weapon, 2 helmet
    const TextKeyFamily* status;
    // Log line expected on a refusal; it is not compared when the purchase goes through. Armour
    // has a different wording from weapons and helmets.
    const char* tooFew;
    bool bought;
  };
  const Case cases[] = {
      {100, 100, 0, &kArmorStatus, "no hay suficientes coins", true},
      {100, 101, 0, &kArmorStatus, "no hay suficientes coins", false},
      {100, 100, 1, &kArmaStatus, "no hay suficientes", true},
      {100, 101, 1, &kArmaStatus, "no hay suficientes", false},
      {100, 101, 2, &kCascoStatus, "no hay suficientes", false},
      {0, 0, 2, &kCascoStatus, "", true},
  };
  Make(0);
  // Each row buys a different id, so an item unlocked by one row cannot affect the next. The
  // armour rows come first and use ids 1 and 2, inside its range of 0 to 4.
  int id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, price " + std::to_string(c.price));
    kCoins.Set(c.coins);
    const size_t before = log.Lines().size();
    // The id is handed over first and the purchase call then acts on it, so the order of the two
    // calls matters.
    shop->EnviarId(std::to_string(id));
    if (c.category == 0) shop->ArmorPorCoins(c.price);
    else if (c.category == 1) shop->ArmaPorCoins(c.price);
    else shop->CascoPorCoins(c.price);
    // With 100 coins, a price of 100 leaves 0, while a price of 101 is refused and leaves 100.
    EXPECT_EQ(kCoins.Get(), c.bought ? c.coins - c.price : c.coins);
    EXPECT_EQ(coins->_coinCounter, kCoins.Get());
    EXPECT_EQ(c.status->Get(id), c.bought ? "unlocked" : "locked");
    if (!c.bought) {
      ASSERT_EQ(log.Lines().size(), before + 1);
      EXPECT_EQ(log.Lines().back(), c.tooFew);
    }
    ++id;
  }
}

TEST_F(ShopTest, APayoutThatLandedWhileTheShopWasOpenIsKept) {
  Make(50);
  // Earn updates the panel at once, without a tick, so 50 + 200 shows as 250. The purchase then
  // leaves 250 - 120 = 130; a charge against the opening 50 would have been refused.
  CoinBank::Of(engine).Earn(200);  // a rewarded ad pays while the shop is open
  EXPECT_EQ(coins->_coinCounter, 250);
  shop->EnviarId("1");
  shop->ArmorPorCoins(120);  // more than the shown copy, less than the stored balance
  EXPECT_EQ(kCoins.Get(), 130);
  EXPECT_EQ(coins->_coinCounter, 130);
}

TEST_F(ShopTest, APurchaseMovesToTheChooseViewAfterThreeTenthsWithSoundOne) {
  Make(100);
  // The browser has to stand on the item being bought, as the later change of view depends on the
  // selected item's state.
  armor->CambiarArmadura(2);
  shop->EnviarId("2");
  shop->ArmorPorCoins(40);
  EXPECT_TRUE(compras->gameObject()->activeSelf());  // still "locked" in memory
  Run(0.2f);
  EXPECT_TRUE(sfx.empty());
  // The two runs make 13 and then 10 ticks, about 0.22 s and 0.38 s in total, so they fall on
  // either side of the 0.3 s delay.
  Run(0.15f);
  EXPECT_FALSE(compras->gameObject()->activeSelf());
  EXPECT_TRUE(choose->gameObject()->activeSelf());
  EXPECT_EQ(choose->_botonId, 2);
  EXPECT_EQ(sfx, std::vector<int>{1});
}

TEST_F(ShopTest, EntryZeroIsNeverReloadedAndBadStatesReadAsLocked) {
  // Written before Make so the browsers meet these values when they load. Entry 0 is saved as
  // locked on purpose, to show that the default wins.
  engine.prefs().SetString("armorStatus0", "locked");
  engine.prefs().SetString("armorStatus1", "unlocked");
  engine.prefs().SetString("armorStatus2", "maybe");
  Make(0);
  EXPECT_EQ(armor->_lockedStatus[0], "unlocked");
  EXPECT_EQ(armor->_lockedStatus[1], "unlocked");
  EXPECT_EQ(armor->_lockedStatus[2], "locked");
  EXPECT_TRUE(log.Has("Armaduras: bad saved state \"maybe\" under armorStatus2, read as locked"));
}

TEST_F(ShopTest, ChoosingSavesOnlyUnlockedCatalogueItems) {
  Make(0);
  shop->EscogerArmadura("0");  // item 0's state is never written
  EXPECT_FALSE(engine.prefs().HasKey("armadura"));
  shop->EscogerArma("2");  // locked
  EXPECT_FALSE(engine.prefs().HasKey("arma"));
  // Set after the browsers have loaded, so the choice succeeds only because it reads the stored
  // state. For the same reason item 0 above is refused although its state in memory is unlocked.
  kCascoStatus.Set(1, "unlocked");
  shop->EscogerCasco("1");
  // The choice is saved as the item's name, not as its index.
  EXPECT_EQ(kHeadgear.Get(), "composite");
  EXPECT_TRUE(log.Has("compo helm"));
  const size_t before = log.Lines().size();
  // Ids run from 0 to 7, so "8" is the first one past the end. Each bad id must add exactly one
  // log line and save nothing.
  for (const char* bad : {"8", "-1", "x", ""}) shop->EscogerArma(bad);
  EXPECT_EQ(log.Lines().size(), before + 4);
  EXPECT_FALSE(engine.prefs().HasKey("arma"));
}

// The balance of 500 would cover the price of 10, so only the id check can stop this purchase. It
// has to run before the coins are taken.
TEST_F(ShopTest, BuyingAnItemOutsideTheCatalogueChargesNothing) {
  Make(500);
  shop->EnviarId("9");
  shop->ArmorPorCoins(10);
  EXPECT_EQ(kCoins.Get(), 500);
  EXPECT_FALSE(engine.prefs().HasKey("armorStatus9"));
  EXPECT_TRUE(log.Has("ShoppingManager: no armour with id \"9\" to buy"));
}

TEST_F(ShopTest, HelmetZeroShowsTheHairInsteadOfAHelmet) {
  Make(0);
  tz::Image *helmet = nullptr, *hair = nullptr;
  engine.Build([&] {
    helmet = engine.CreateObject("Helmet")->AddComponent<tz::Image>();
    hair = engine.CreateObject("Hair")->AddComponent<tz::Image>();
  });
  casco->_cascoUi = helmet;
  casco->_hairUi = hair;
  // The entry in _cascoSwitch is used directly as the sprite name. Index 0 has an entry too, but
  // it selects the hair instead.
  casco->_cascoSwitch[4] = "headgear.lowdraco";
  casco->CambiarCasco(4);
  EXPECT_TRUE(helmet->gameObject()->activeSelf());
  EXPECT_FALSE(hair->gameObject()->activeSelf());
  EXPECT_EQ(helmet->sprite, "headgear.lowdraco");
  casco->CambiarCasco(0);
  EXPECT_FALSE(helmet->gameObject()->activeSelf());
  EXPECT_TRUE(hair->gameObject()->activeSelf());
}

TEST_F(ShopTest, PanelComprarShowsExactlyOneButton) {
  PanelComprar* p = nullptr;
  std::vector<tz::GameObject*> buttons;
  engine.Build([&] {
    p = engine.CreateObject("Row")->AddComponent<PanelComprar>();
    for (int i = 0; i < 5; ++i) {
      buttons.push_back(engine.CreateObject("B", p->gameObject()));
      p->_botonesCompra.push_back(buttons.back());
    }
  });
  p->MostrarBotones(2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buttons[i]->activeSelf(), i == 2);
  // An index past the five buttons must leave the row as it was, so button 2 stays visible.
  p->MostrarBotones(7);
  EXPECT_TRUE(buttons[2]->activeSelf());
  EXPECT_TRUE(log.Has("PanelComprar: no purchase button 7"));
}

// A wardrobe category over a small preview character.
class WardrobeTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
  InterfaceAnim* ia = nullptr;
  MeshInfo* mesh = nullptr;
  HatChoose* hc = nullptr;
  tz::Image *skin = nullptr, *shirt = nullptr, *hair = nullptr;
  tz::GameObject* market = nullptr;
  tz::GameObject* hatPos = nullptr;
  tz::Text* coinText = nullptr;
  tz::Text* price = nullptr;

  // Builds n materials named by prefix and index, so a check such as "shirt1" tells which item is
  // worn.
  static std::vector<tz::Material> Mats(const char* p, int n) {
    std::vector<tz::Material> m;
    for (int i = 0; i < n; ++i) m.push_back({p + std::to_string(i), tz::Tint::Rgb(10 * i, 0, 0)});
    return m;
  }

  // The save name is the prefix of the preference keys: "Shirt" gives "Shirt1" for an item's state
  // and "ShirtId" for the one worn. The number of prices also sets the number of carousel items
  // and lock states.
  void Make(const std::string& save, int coins, std::vector<int> prices = {0, 50, 50, 50, 50, 50}) {
    kCoins.Set(coins);
    engine.Build([&] {
      tz::GameObject* root = engine.CreateObject("Wardrobe");
      skin = engine.CreateObject("Body", root)->AddComponent<tz::Image>();
      shirt = engine.CreateObject("Shirt", root)->AddComponent<tz::Image>();
      hair = engine.CreateObject("Hair", root)->AddComponent<tz::Image>();
      hatPos = engine.CreateObject("HatPos", root);
      for (int i = 0; i < 6; ++i) engine.CreateObject("Hat", hatPos);
      market = engine.CreateObject("Market", root);
      // Starts hidden so that a test can tell when a refused purchase opens it.
      market->SetActive(false);
      // Market, CoinText and Price are not assigned to any component here, yet the wardrobe
      // updates them. Keep their names and places in the tree.
      coinText = engine.CreateObject("CoinText", root)->AddComponent<tz::Text>();
      mesh = root->AddComponent<MeshInfo>();
      mesh->_bodyparts = {skin};
      mesh->_shirt = shirt;
      mesh->_hair = hair;
      mesh->_skinColors = Mats("skin", 6);
      mesh->_hairColor = Mats("hair", 6);
      mesh->_shirtMat = Mats("shirt", 6);
      ia = root->AddComponent<InterfaceAnim>();
      ia->_shirtMats = Mats("shirt", 6);
      ia->_meshInfo = mesh;
      tz::GameObject* cat = engine.CreateObject("Category", root);
      tz::GameObject* carousel = engine.CreateObject("Carousel", cat);
      for (size_t i = 0; i < prices.size(); ++i) engine.CreateObject("Item", carousel);
      price = engine.CreateObject("Price", cat)->AddComponent<tz::Text>();
      hc = cat->AddComponent<HatChoose>();
      hc->_save = save;
      // Item 0 starts locked as well; opening the category is what unlocks and saves it on a fresh
      // profile.
      hc->_lockedStatus.assign(prices.size(), "locked");
      hc->_precio = prices;
      hc->_hatPos = hatPos;
      hc->_shirt = shirt;
    });
    engine.Tick();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) engine.Tick();
  }
};

TEST_F(WardrobeTest, FreshProfileOpensOnItemZeroUnlocked) {
  Make("Skin", 0);
  EXPECT_EQ(engine.prefs().GetString("Skin0"), "unlocked");
  EXPECT_EQ(hc->_lockedStatus[1], "locked");
  EXPECT_EQ(price->text, "Select");
  EXPECT_EQ(coinText->text, "x 0");
}

TEST_F(WardrobeTest, FiftyCoinsBuyAFiftyItemWhichIsWornOnTheSecondPress) {
  Make("Shirt", 50);
  // ChangeHat takes a step, not an index: from item 0, a step of 1 lands on item 1.
  hc->ChangeHat(1);
  hc->SetShirt();
  EXPECT_EQ(kCoins.Get(), 0);
  EXPECT_EQ(coinText->text, "x 0");
  EXPECT_EQ(price->text, "Seleccionar");
  // The first press only buys, taking 50 from 50. The worn item is not saved until the second
  // press.
  EXPECT_FALSE(engine.prefs().HasKey("ShirtId"));
  hc->SetShirt();
  EXPECT_EQ(kShirtId.Get(), 1);
  EXPECT_EQ(shirt->material, "shirt1");
}

// The refusal is one coin short, 49 against 50, so it pins the limit together with the purchase at
// exactly 50.
TEST_F(WardrobeTest, FortyNineCoinsOpenTheMarketAndChangeNothing) {
  Make("Hat", 49);
  hc->ChangeHat(1);
  hc->SetHat();
  EXPECT_TRUE(market->activeSelf());
  EXPECT_EQ(kCoins.Get(), 49);
  EXPECT_FALSE(engine.prefs().HasKey("Hat1"));
  EXPECT_EQ(price->text, "50");
}

TEST_F(WardrobeTest, APurchaseDoesNotOverwriteANewerBalance) {
  Make("Hair", 60);
  // The purchase must charge the new balance: 60 + 200 - 50 = 210. Working from the 60 read at
  // opening would save 10 and lose the payout.
  CoinBank::Of(engine).Earn(200);  // paid while the screen shows 60
  EXPECT_EQ(coinText->text, "x 260");
  hc->ChangeHat(1);
  hc->SetHairColor();
  EXPECT_EQ(kCoins.Get(), 210);
  EXPECT_EQ(coinText->text, "x 210");
}

TEST_F(WardrobeTest, ATryOnRevertsAfterThreeSecondsOrAtOnceWhenTheScreenCloses) {
  // The saved skin is what a try-on must return to, so it is set before the screen loads. The
  // carousel still opens on item 0, and a step of 4 reaches item 4.
  kSkinId.Set(2);
  Make("Skin", 0);
  EXPECT_EQ(skin->material, "skin2");
  hc->ChangeHat(4);
  // The argument picks what is tried on: 2 changes the skin here, while the shirt test passes 1.
  hc->LoadingPreview(2);
  EXPECT_EQ(skin->material, "skin4");
  // This makes 175 ticks, just under 3 s, and the next run adds 13 to pass it.
  Run(2.9f);
  EXPECT_EQ(skin->material, "skin4");
  Run(0.2f);
  EXPECT_EQ(skin->material, "skin2");

  hc->LoadingPreview(2);
  EXPECT_EQ(skin->material, "skin4");
  // No tick follows, so the revert has to happen while the object is being switched off. A hidden
  // screen cannot be left to finish the countdown.
  hc->gameObject()->SetActive(false);  // the screen closes within the 3 s
  EXPECT_EQ(skin->material, "skin2");
}

TEST_F(WardrobeTest, AShirtTryOnIsUndoneByWearingASkin) {
  Make("Shirt", 0);
  hc->ChangeHat(3);
  hc->LoadingPreview(1);
  EXPECT_EQ(shirt->material, "shirt3");
  // Wearing a skin puts the saved outfit back at once. No shirt was saved, so the shirt returns to
  // item 0 without waiting for the timer.
  mesh->SetSkinColor(1);
  EXPECT_EQ(shirt->material, "shirt0");
}

TEST_F(WardrobeTest, BadSavedIndexesFallBackToItemZeroWithOneLine) {
  // One value is not a number and the other is past the last index, 5. Both are checked at
  // startup, whichever category is open.
  engine.prefs().SetString("ShirtId", "red");
  kHairId.Set(99);
  Make("Hair", 0);
  EXPECT_EQ(hair->material, "hair0");
  EXPECT_EQ(shirt->material, "shirt0");
  EXPECT_TRUE(log.Has("MeshInfo: saved \"HairId\" 99 is no item, using item 0"));
  EXPECT_TRUE(log.Has("MeshInfo: saved \"ShirtId\" is not a number, using item 0"));
}

TEST_F(WardrobeTest, CarouselButtonsFollowTheEnds) {
  tz::Button *prev = nullptr, *next = nullptr;
  Make("Hat", 0);
  engine.Build([&] {
    prev = engine.CreateObject("P")->AddComponent<tz::Button>();
    next = engine.CreateObject("N")->AddComponent<tz::Button>();
  });
  // The buttons are attached after startup, so their state is first set by the SelectHat calls
  // that follow.
  hc->_previousBtn = prev;
  hc->_nextBtn = next;
  hc->SelectHat(0);
  EXPECT_FALSE(prev->interactable);
  hc->SelectHat(5);
  EXPECT_TRUE(prev->interactable);
  EXPECT_FALSE(next->interactable);
  // A step from 5 would reach 6, past the last item. It is refused with one log line and the
  // selection stays at 5, without wrapping round.
  hc->ChangeHat(1);
  EXPECT_EQ(hc->_currentHat, 5);
  EXPECT_EQ(log.Count("HatChoose Hat: no carousel item 6"), 1);
}

TEST(MenuMainTest, OpeningTheShopTwiceSpawnsTwoPanelsOverAHiddenMenu) {
  tz::Engine engine;
  MenuMain* menu = nullptr;
  tz::GameObject *panel = nullptr, *padre = nullptr;
  engine.Build([&] {
    panel = engine.CreateObject("Menu");
    padre = engine.CreateObject("Padre");
    menu = engine.CreateObject("MenuMain")->AddComponent<MenuMain>();
    menu->_mainMenuPanel = panel;
    menu->_padre = padre;
    // The spawned panel needs a PostEndStage, because closing the shop goes through it.
    menu->_shopPanel = tz::MakePrefab("Shop", [](tz::GameObject& r) { r.AddComponent<PostEndStage>(); });
    menu->_coinText = panel->AddComponent<tz::Text>();
  });
  engine.Tick();
  EXPECT_EQ(menu->_coinText->text, "0");
  menu->MostrarShop();
  menu->MostrarShop();
  EXPECT_EQ(padre->childCount(), 2);
  EXPECT_FALSE(panel->activeSelf());
  // The balance changes while the menu is hidden, so its text is out of date until the shop closes
  // and the menu is shown again.
  kCoins.Set(40);
  padre->GetChild(0)->GetComponent<PostEndStage>()->EsconderPanelShop();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(menu->_coinText->text, "40");
  engine.Destroy(menu->gameObject());
  engine.Tick();
  // The destroyed menu must have dropped its listener, or a later signal would call into an object
  // that is gone.
  EXPECT_FALSE(engine.Get<GameSignals>().mostrarMainMenu.HasListeners());
}

}  // namespace
