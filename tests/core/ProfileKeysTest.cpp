// Saved profile keys: composite keys, float truncation, defaults and bad data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/ProfileKeys.h"
#include "platform/engine/Engine.h"

namespace {

// The id follows the prefix directly, without padding, and a negative id keeps its minus sign.
// Saved data is found by this exact text, so a change of format would leave existing entries
// unread.
TEST(ComposeKey, PlainDecimalIdWithoutSeparator) {
  struct Case {
    const char* prefix;
    int id;
    const char* key;
  };
  const Case cases[] = {
      {"Boss", 12, "Boss12"},      {"Boss", 3, "Boss3"},           {"Candy", 12, "Candy12"},
      {"Hat", 0, "Hat0"},          {"Mision", 2, "Mision2"},       {"armorStatus", 1, "armorStatus1"},
      {"Boss", -4, "Boss-4"},      {"x", INT_MAX, "x2147483647"},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeKey(c.prefix, c.id), c.key) << c.prefix << " " << c.id;
  EXPECT_EQ(kBossEstado.Key(12), "Boss12");
  EXPECT_EQ(kArmorStatus.Key(3), "armorStatus3");
}

// Converting a float that does not fit an int is undefined in C++, so these cases need fixed
// answers: too large gives INT_MAX, too small gives INT_MIN and not-a-number gives 0.
TEST(TruncateToInt, TowardZeroAndSaturating) {
  struct Case {
    float in;
    int out;
  };
  const Case cases[] = {
      {0.0f, 0},       {2.9f, 2},   {-2.9f, -2},     {99.999f, 99},
      {1e20f, INT_MAX}, {-1e20f, INT_MIN}, {std::numeric_limits<float>::infinity(), INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInt(c.in), c.out) << c.in;
  EXPECT_EQ(TruncateToInt(std::nanf("")), 0);
}

// Plain int arithmetic would overflow in the INT_MAX and INT_MIN cases, which is undefined
// behaviour. The helpers stop at the nearer limit and leave results in range alone.
TEST(SaturatingMath, StaysInIntRange) {
  EXPECT_EQ(SatAdd(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(SatAdd(INT_MIN, -1), INT_MIN);
  EXPECT_EQ(SatAdd(2, 3), 5);
  EXPECT_EQ(SatMul(INT_MAX, 2), INT_MAX);
  EXPECT_EQ(SatMul(INT_MIN, 2), INT_MIN);
  EXPECT_EQ(SatMul(-7, 3), -21);
}

// The keys take no store as an argument, so a running engine is what connects them to this one.
// The store is declared first because the engine is given its address.
class ProfileKeysTest : public ::testing::Test {
 protected:
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
};

// The defaults belong to the keys and not to the store, so an empty profile already yields the
// starting values, such as level 1 with a cap of 10.
TEST_F(ProfileKeysTest, FreshProfileGivesEveryReadersDefault) {
  struct IntCase {
    IntKey key;
    int expected;
  };
  const IntCase ints[] = {
      {kNivelActual, 1}, {kExpActual, 0}, {kNivelMaximo, 10}, {kVidaPj, 5},     {kWindwalk, 0},
      {kJumpmastery, 1}, {kWallclimb, 0}, {kDash, 0},         {kFirebolt, 0},   {kJupiter, 0},
      {kCoins, 0},       {kTimesPlayed, 0}, {kVecesJugadas, 0}, {kTotalStars, 0}, {kTotalCandy, 0},
      {kTotalAds, 0},    {kCompras, 0},   {kDamage, 5},       {kHatId, 0},      {kShirtId, 0},
      {kSkinId, 0},      {kHairId, 0},    {kIdioma, 1},
  };
  for (const IntCase& c : ints) EXPECT_EQ(c.key.Get(), c.expected) << c.key.name;

  struct TextCase {
    TextKey key;
    const char* expected;
  };
  const TextCase texts[] = {
      {kArmadura, "composite"}, {kHeadgear, "hair"}, {kArma, "wooden"},  {kHelmet, "default"},
      {kArmor, "plomo"},        {kRealizoCompras, "no"}, {kDataPrivacy, "no"}, {kTieneAds, "si"},
  };
  for (const TextCase& c : texts) EXPECT_EQ(c.key.Get(), c.expected) << c.key.name;

  EXPECT_EQ(kBossEstado.Get(3), "alive");
  EXPECT_EQ(kCandyEstado.Get(7), "yes");
  EXPECT_EQ(kMisionEstado.Get(2), "locked");
  EXPECT_EQ(kHatEstado.Get(0), "locked");
  EXPECT_EQ(kArmorStatus.Get(1), "locked");
  // The second argument replaces the key's default for this one read, so the same unset entry
  // reads "locked" in one place and an empty text in another.
  EXPECT_EQ(kArmorStatus.Get(1, kStatusChooseDefault), "");
  // A skill named by a scene reads 0, jumpmastery included.
  EXPECT_EQ(SkillKeyByName("jumpmastery").Get(), 0);
  EXPECT_EQ(store.List().size(), 0u);  // reading writes nothing
}

TEST_F(ProfileKeysTest, WritesAreVisibleUnderTheExactKeyText) {
  kBossEstado.Set(12, kDefeated);
  EXPECT_EQ(store.GetString("Boss12"), "defeated");
  EXPECT_FALSE(store.HasKey("Boss012"));
  EXPECT_EQ(kBossEstado.Get(12), "defeated");

  kExpActual.SetTruncated(37.9f);
  // The fallback of -1 differs from the expected value, so a key that was never written cannot
  // pass by accident.
  EXPECT_EQ(store.GetInt("expActual", -1), 37);
  kCoins.Add(25);
  kCoins.Add(5);
  EXPECT_EQ(store.GetInt("Coins", -1), 30);
  kTimesPlayed.Set(INT_MAX);
  // Add stops at INT_MAX, where an ordinary sum would overflow.
  kTimesPlayed.Add(1);
  EXPECT_EQ(kTimesPlayed.Get(), INT_MAX);
}

// A stored value of the other type is treated like a missing one. A default passed by the caller
// still wins over the key's own, hence 7 and not 1 in the last check.
TEST_F(ProfileKeysTest, ValueOfTheWrongTypeReadsAsTheDefault) {
  store.SetString("nivelActual", "tres");
  store.SetInt("armadura", 4);
  EXPECT_EQ(kNivelActual.Get(), 1);
  EXPECT_EQ(kArmadura.Get(), "composite");
  EXPECT_EQ(kNivelActual.Get(7), 7);
}

}  // namespace
