// The prices file: the game's own reads whole, the screens that sell show and
// charge its prices, and a damaged one gives nothing away.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "economy/EquipmentCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/services/Localization.h"
#include "scenes/Prices.h"
#include "scenes/ScreenLayout.h"
#include "scenes/Scenes.h"
#include "scenes/ShopScenes.h"

namespace {

using tazu::PriceList;

// Checks prices at both ends: the parsed list first, then the text that screens built from it
// display. Two tests work on PriceList alone, one on the shared Game() list and one on a document
// written inline; the third uses a fixture that supplies an engine with registered scenes. The
// screen test reads its expected values from the same Game() list, so it holds whatever numbers
// the file carries. A label lookup that finds no object or no Text returns the path in its result,
// so the failed comparison names what was absent.
std::string LabelText(tz::Engine& e, const std::string& path) {
  tz::GameObject* o = e.FindPath(path, true);
  auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
  return t ? t->text : "<no " + path + ">";
}

TEST(Prices, TheGamesFileReadsWhole) {
  const PriceList& p = PriceList::Game();
  // The message is evaluated just when the expectation fails, so front() is not reached on an
  // empty list.
  EXPECT_TRUE(p.problems.empty()) << p.problems.front();
  EXPECT_EQ(p.armour.size(), equipment::kArmaduras.size());
  EXPECT_EQ(p.hats.size(), static_cast<size_t>(PriceList::kHats));
  EXPECT_GT(p.offer, 0);
  std::vector<std::string> skills;
  for (const SkillRowDef& d : p.skills) skills.push_back(d.skill);
  EXPECT_EQ(skills, (std::vector<std::string>{"firebolt", "jupiter", "dash", "windwalk", "jumpmastery"}));
}

// A list of the wrong length, a negative or a non-whole price, a missing
// section: reported by name, and those items cost kUnpriced.
TEST(Prices, ADamagedFileGivesNothingAway) {
  // Helmets, Shirt and Skin are well formed, so the test also shows that a bad section leaves its
  // neighbours usable.
  nlohmann::json doc = nlohmann::json::parse(R"({
    "equipment": { "armour": [0, 1, 2], "weapons": [0, 1, 2, 3, 4, 5, 6, -7], "helmets": [0, 1, 2, 3, 4, 5, 6, 7] },
    "skills": [ { "skill": "dash", "maximum": 3, "prices": [1, 2.5, 3, 0] }, { "maximum": 2 } ],
    "wardrobe": { "Hat": [0, 1, 2, 3, 4, 5], "Shirt": [0, 1, 2, 3, 4, 5], "Skin": [0, 1, 2, 3, 4] },
    "offer": "lots" })");
  PriceList p = PriceList::FromJson(doc, "test.json");
  // The order counts: wardrobe problems precede those of skills, although the document lists
  // skills first.
  const std::vector<std::string> expected = {
      "test.json: equipment.armour has 3 prices, expected 5",
      "test.json: equipment.weapons holds -7, not a price",
      "test.json: wardrobe.Hair missing",
      "test.json: skills.dash.prices holds 2.5, not a price",
      "test.json: skills: a row needs a \"skill\" and a \"maximum\" of 1 to 100, got {\"maximum\":2}",
      "test.json: offer must be 0 to 100000 coins, got \"lots\"",
  };
  EXPECT_EQ(p.problems, expected);
  EXPECT_EQ(p.armour, std::vector<int>(5, PriceList::kUnpriced));
  // One bad entry costs the whole list: seven of the eight weapon prices are valid, yet all eight
  // become kUnpriced.
  EXPECT_EQ(p.weapons, std::vector<int>(8, PriceList::kUnpriced));
  EXPECT_EQ(p.helmets[7], 7);
  EXPECT_EQ(p.hairs, std::vector<int>(PriceList::kHairs, PriceList::kUnpriced));
  // The row without a skill name is dropped, while dash stays with four unpriced entries, as many
  // as it listed.
  ASSERT_EQ(p.skills.size(), 1u);
  EXPECT_EQ(p.skills[0].prices, std::vector<int>(4, PriceList::kUnpriced));
  EXPECT_EQ(p.offer, 0);
  EXPECT_EQ(PriceList::FromFile("/nonexistent/prices.json").problems.front(), "/nonexistent/prices.json: cannot open");
}

class PricesOnScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
    tazu::RegisterScenes(engine);
  }
  // Declared before the engine, which is given its address, so it is destroyed after it.
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;
};

// The equipment shop's purchase buttons, the skill tree's rows and the
// wardrobe's price label show the file's prices.
TEST_F(PricesOnScreens, ScreensShowTheFilesPrices) {
  const PriceList& p = PriceList::Game();
  engine.Build([&] { engine.Instantiate(tazu::MakeEquipmentShopPanel(), {}); });
  engine.Tick();
  const char* views[3] = {"Armour", "Weapons", "Helmets"};
  const std::vector<int>* lists[3] = {&p.armour, &p.weapons, &p.helmets};
  // Button number equals list index and index 0 is skipped: Weapons/Action3 must read
  // p.weapons[3].
  for (int c = 0; c < 3; ++c)
    for (size_t i = 1; i < lists[c]->size(); ++i)
      EXPECT_EQ(LabelText(engine, std::string("ShopPanel/Purchase/") + views[c] + "/Action" + std::to_string(i) + "/Label"),
                std::to_string((*lists[c])[i]))
          << views[c] << " " << i;

  ASSERT_NE(tazu::BuildLayout(engine, "skill_tree"), nullptr);
  engine.Tick();
  for (const SkillRowDef& d : p.skills) {
    const int level = d.skill == "jumpmastery" ? 1 : 0;  // a fresh profile's levels
    // The current level indexes the price of the next one: level 0 shows prices[0], and
    // jumpmastery at 1 shows prices[1].
    EXPECT_EQ(LabelText(engine, "UI/Tree/Rows/" + d.skill + "/Price"), std::to_string(d.prices[static_cast<size_t>(level)]))
        << d.skill;
  }

  ASSERT_TRUE(engine.LoadSceneNow("Armario"));
  engine.Tick();
  ASSERT_TRUE(engine.FindPath("UI/Hats/Next")->GetComponent<tz::Button>()->Click());
  EXPECT_EQ(LabelText(engine, "UI/Hats/Price"), std::to_string(p.hats[1]));
}

}  // namespace
