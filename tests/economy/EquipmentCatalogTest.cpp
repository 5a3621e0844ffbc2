// The equipment catalogue and its bonus tables.
#include <gtest/gtest.h>

#include <string>

#include "economy/EquipmentCatalog.h"
#include "platform/engine/Log.h"

namespace {

struct BonusCase {
  const char* name;
  int bonus;
};

// Lookup is by exact name: "royal" gives 1000 but "Royal" gives 0. Unknown and empty names also
// give 0 rather than failing.
TEST(EquipmentCatalog, ArmourHealthBonus) {
  const BonusCase cases[] = {{"composite", 15}, {"metal", 100}, {"knight", 500}, {"draco", 500},
                             {"royal", 1000},   {"plomo", 0},   {"", 0},         {"Royal", 0}};
  for (const BonusCase& c : cases) EXPECT_EQ(equipment::ArmorHealthBonus(c.name), c.bonus) << c.name;
}

// The dragon helmets are "lowdraco" and "highdraco". Plain "draco" is an armour name only, so as a
// helmet it gives 0.
TEST(EquipmentCatalog, HelmetHealthBonus) {
  const BonusCase cases[] = {{"hair", 0},        {"composite", 50}, {"metal", 100}, {"orc", 500},
                             {"lowdraco", 500},  {"highdraco", 1000}, {"knight", 1000}, {"royal", 2000},
                             {"draco", 0},       {"", 0}};
  for (const BonusCase& c : cases) EXPECT_EQ(equipment::HelmetHealthBonus(c.name), c.bonus) << c.name;
}

// The table spells it "hallberd". The usual spelling gives 0, so changing it in one place only
// would silently lose the bonus of 30.
TEST(EquipmentCatalog, WeaponAttackBonus) {
  const BonusCase cases[] = {{"wooden", 2},   {"shortsword", 4}, {"smallaxe", 8}, {"sword", 8},
                             {"hallberd", 30}, {"pole", 20},      {"axe", 20},     {"ogreaxe", 45},
                             {"halberd", 0},  {"", 0}};
  for (const BonusCase& c : cases) EXPECT_EQ(equipment::WeaponAttackBonus(c.name), c.bonus) << c.name;
}

// Ids are positions in the catalogue arrays, so reordering an array changes what a saved id means.
TEST(EquipmentCatalog, IdsAndNames) {
  EXPECT_EQ(equipment::ArmaduraName(0), "composite");
  EXPECT_EQ(equipment::ArmaduraName(4), "royal");
  EXPECT_EQ(equipment::ArmaName(0), "wooden");
  EXPECT_EQ(equipment::ArmaName(7), "ogreaxe");
  EXPECT_EQ(equipment::CascoName(0), "hair");
  EXPECT_EQ(equipment::CascoName(5), "highdraco");
  // Every catalogue name has its row in the bonus tables (item 0 of the
  // helmets, "hair", gives 0 by its row).
  for (auto n : equipment::kArmaduras) EXPECT_GT(equipment::ArmorHealthBonus(n), 0) << n;
  for (auto n : equipment::kArmas) EXPECT_GT(equipment::WeaponAttackBonus(n), 0) << n;
  for (size_t i = 1; i < equipment::kCascos.size(); ++i) EXPECT_GT(equipment::HelmetHealthBonus(equipment::kCascos[i]), 0);

  // Created after the valid lookups, so it counts just the three bad ids below, one line each.
  // Each returns an empty name; 5 and 8 are the first ids past the end of their lists.
  tz::LogCapture log;
  EXPECT_EQ(equipment::ArmaduraName(5), "");
  EXPECT_EQ(equipment::ArmaName(-1), "");
  EXPECT_EQ(equipment::CascoName(8), "");
  EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
