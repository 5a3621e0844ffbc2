// Character level and experience: the experience table, kills, level-ups, the
// cap, bonus damage, learnt skills and saved levels out of range.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "LevelFixture.h"
#include "platform/fx/FeedbackPlayer.h"

namespace {

// One seed for level 1 and the ten needs that must follow from it.
struct TablaCase {
  int seed;
  std::vector<int> levels1to10;
};

class ExperienceTableTest : public ::testing::TestWithParam<TablaCase> {};

// Each entry is the one before plus 33 percent of it, with the fraction dropped at every step: 100
// gives 133, then 133 + 43.89 gives 176, then 176 + 58.08 gives 234. Rounding only at the end
// would drift away from these figures.
TEST_P(ExperienceTableTest, EachEntryAddsATruncatedThirtyThreePercent) {
  const TablaCase& c = GetParam();
  // Eleven entries because the index is the level: 1 to 10, plus the unused entry 0.
  std::vector<int> table(11, 0);
  table[1] = c.seed;
  Personaje::ConstruirTabla(table);
  EXPECT_EQ(std::vector<int>(table.begin() + 1, table.end()), c.levels1to10);
  EXPECT_EQ(table[0], 0);  // entry 0 is left as the scene gave it
}

INSTANTIATE_TEST_SUITE_P(Seeds, ExperienceTableTest,
                         ::testing::Values(TablaCase{100, {100, 133, 176, 234, 311, 413, 549, 730, 970, 1290}},
                                           TablaCase{50, {50, 66, 87, 115, 152, 202, 268, 356, 473, 629}}));

// Tables without an entry 1 have no seed and must come back unchanged. In the long one, growth by
// a third from 100 passes INT_MAX after about 60 entries, so 200 entries are sure to reach the
// limit.
TEST(ExperienceTable, ShortAndLongTablesStayInRange) {
  std::vector<int> none;
  Personaje::ConstruirTabla(none);  // nothing to fill
  std::vector<int> one{5};
  Personaje::ConstruirTabla(one);
  EXPECT_EQ(one, std::vector<int>{5});
  std::vector<int> longTable(200, 0);
  longTable[1] = 100;
  Personaje::ConstruirTabla(longTable);  // saturates instead of overflowing
  EXPECT_EQ(longTable.back(), INT_MAX);
}

class ProgressionTest : public LevelFixture {};

// What an empty profile must give: level 1, a bonus of 2 x 1, the base walking speed, one jump and
// no wall cling. The need of 100 is entry 1 of the fixture's table.
TEST_F(ProgressionTest, FreshProfileDefaults) {
  BuildLevel();
  EXPECT_EQ(personaje->_nivelActual, 1);
  EXPECT_EQ(personaje->_maximoNivel, 10);
  EXPECT_EQ(personaje->_bonusDamage, 2);
  EXPECT_FLOAT_EQ(mov->WalkSpeed, 6.0f);
  EXPECT_FLOAT_EQ(mov->MovementSpeed, 6.0f);
  EXPECT_EQ(jump->NumberOfJumps, 1);
  EXPECT_FALSE(wall->AbilityPermitted);
  EXPECT_EQ(manager->_expNecesaria, 100);
  EXPECT_TRUE(log.Has("exp necesaria: 100"));
}

// The keys are stored before BuildLevel because the character reads them at its start. Windwalk 2
// raises the speed from 6 to 8, and the jumpmastery number is itself the number of jumps.
TEST_F(ProgressionTest, LearntSkillsApplyAtLevelStart) {
  store.SetInt("windwalk", 2);
  store.SetInt("jumpmastery", 3);
  store.SetInt("wallclimb", 1);
  BuildLevel();
  EXPECT_FLOAT_EQ(mov->WalkSpeed, 8.0f);
  EXPECT_FLOAT_EQ(mov->MovementSpeed, 8.0f);  // takes effect at once
  EXPECT_EQ(jump->NumberOfJumps, 3);
  EXPECT_EQ(jump->NumberOfJumpsLeft, 3);
  EXPECT_TRUE(wall->AbilityPermitted);
}

TEST_F(ProgressionTest, WallClingLearntFromAChestWorksAtOnceAndInLaterLevels) {
  BuildLevel();
  ASSERT_FALSE(wall->AbilityPermitted);
  personaje->AprenderWallClimb();
  EXPECT_TRUE(wall->AbilityPermitted);
  EXPECT_EQ(store.GetInt("wallclimb"), 1);

  // The next level's character, on the same profile.
  tz::Engine next{tz::EngineConfig{&store}};
  tz::CharacterWallClinging* wall2 = nullptr;
  // The second engine shares only the store with the first, so the permission on wall2 can come
  // from nowhere but the saved "wallclimb" key.
  next.Build([&] {
    tz::GameObject* p = next.CreateObject("Player");
    p->AddComponent<tz::CharacterController>();
    p->AddComponent<tz::Character>();
    wall2 = p->AddComponent<tz::CharacterWallClinging>();
    auto* pj = p->AddComponent<Personaje>();
    pj->_expPorNivel = {0, 100};
    pj->_charWall = wall2;
  });
  next.Tick();
  EXPECT_TRUE(wall2->AbilityPermitted);
}

// A level-up needs strictly more than the required amount, so the bar can stand at exactly 100.
// What goes over is not carried into the next level: the bar, the character's total and the saved
// value all return to 0.
TEST_F(ProgressionTest, KillsFeedTheRunningTotalAndEqualDoesNotLevel) {
  BuildLevel();
  // Kills of 10: the character's total 10, 20, 30, 40 is added to the bar.
  const float bar[] = {10, 30, 60, 100};
  const int stored[] = {10, 30, 60, 100};
  for (int i = 0; i < 4; ++i) {
    personaje->ObtuvoExperiencia(10);
    EXPECT_FLOAT_EQ(manager->_expActual, bar[i]) << "kill " << i + 1;
    EXPECT_EQ(store.GetInt("expActual", -1), stored[i]);
    // Level 1 needs 100, so a bar value of 60 fills the image to 0.6.
    EXPECT_FLOAT_EQ(barra->fillAmount(), bar[i] / 100.0f);
  }
  EXPECT_EQ(expText->text, "100 / 100");
  EXPECT_EQ(personaje->_nivelActual, 1);  // exactly full does not level up
  EXPECT_EQ(manager->_mobsObtenidos, 4);

  personaje->ObtuvoExperiencia(10);  // 100 + 50: over, and the 50 is dropped
  EXPECT_EQ(personaje->_nivelActual, 2);
  EXPECT_FLOAT_EQ(manager->_expActual, 0);
  EXPECT_FLOAT_EQ(personaje->_expActual, 0);
  EXPECT_FLOAT_EQ(barra->fillAmount(), 0);
  EXPECT_EQ(store.GetInt("expActual", -1), 0);
  EXPECT_EQ(store.GetInt("nivelActual", -1), 2);
  EXPECT_EQ(manager->_mobsObtenidos, 5);
}

TEST_F(ProgressionTest, LevelUpRaisesEverythingOnce) {
  tz::FeedbackPlayer* feed = nullptr;
  BuildLevel();
  engine.Build([&] { feed = engine.CreateObject("LevelUpFeed")->AddComponent<tz::FeedbackPlayer>(); });
  personaje->_levelUpFeed = feed;
  ASSERT_EQ(health->MaximumHealth, 115);  // 15 + 100 x 1

  // One more than the 100 needed, the smallest whole amount that levels up. Calling the manager
  // directly leaves out the kill count and the character's running total.
  manager->GanarExperiencia(101);
  EXPECT_EQ(personaje->_nivelActual, 2);
  EXPECT_EQ(lvText->text, "Lv 2");
  EXPECT_EQ(log.Count("Level up"), 1);
  EXPECT_EQ(feed->playCount, 1);
  EXPECT_EQ(personaje->_bonusDamage, 4);
  EXPECT_EQ(manager->_expNecesaria, 133);
  EXPECT_EQ(expText->text, "0 / 133");
  // One level adds 5 to the maximum, from 115 to 120. The current health, the character's own
  // _vida and the HUD label must all agree with it.
  EXPECT_EQ(health->MaximumHealth, 120);
  EXPECT_EQ(health->CurrentHealth, 120);
  EXPECT_EQ(personaje->_vida, 120);
  EXPECT_EQ(hpText->text, "120/120");
}

TEST_F(ProgressionTest, BonusDamageIsTwiceTheLevel) {
  for (int nivel : {1, 2, 5, 9, 10}) {
    tz::MemoryPrefStore s;
    tz::Engine e{tz::EngineConfig{&s}};
    s.SetInt("nivelActual", nivel);
    Personaje* p = nullptr;
    // No Tick follows, so the bonus must already be worked out when Build returns. The level is
    // stored before that, in a fresh store for each case.
    e.Build([&] { p = e.CreateObject("P")->AddComponent<Personaje>(); });
    EXPECT_EQ(p->_bonusDamage, 2 * nivel) << nivel;
  }
}

// At the cap a kill still counts for the level's goal, but its experience is ignored. The saved 40
// must survive in the character, the manager and the store.
TEST_F(ProgressionTest, AtTheCapKillsCountButGiveNoExperience) {
  store.SetInt("nivelActual", 10);
  store.SetInt("expActual", 40);
  BuildLevel();
  EXPECT_EQ(expText->text, "You are at max level");
  for (int i = 0; i < 3; ++i) personaje->ObtuvoExperiencia(500);
  EXPECT_EQ(manager->_mobsObtenidos, 3);
  EXPECT_FLOAT_EQ(personaje->_expActual, 40);
  EXPECT_FLOAT_EQ(manager->_expActual, 40);
  EXPECT_EQ(store.GetInt("expActual"), 40);
  personaje->SubirNivel();
  EXPECT_EQ(personaje->_nivelActual, 10);
  EXPECT_EQ(log.Count("Level up"), 0);
  EXPECT_EQ(personaje->_bonusDamage, 20);
}

TEST_F(ProgressionTest, ReachingTheCapMidRunStopsThere) {
  store.SetInt("nivelActual", 9);
  BuildLevel();
  EXPECT_EQ(manager->_expNecesaria, 970);
  // Level 9 needs 970, so 971 goes over it and reaches the cap of 10. The larger gain that follows
  // must change neither the level nor the saved value.
  manager->GanarExperiencia(971);
  EXPECT_EQ(personaje->_nivelActual, 10);
  manager->GanarExperiencia(5000);  // SubirNivel at the cap does nothing
  EXPECT_EQ(personaje->_nivelActual, 10);
  EXPECT_EQ(store.GetInt("nivelActual"), 10);
  EXPECT_EQ(log.Count("Level up"), 1);
}

// The level cap and the table length are independent. Levels 3 and 4 read their own entries, 176
// and 234. Level 5 would need index 5 of a table with five entries, so it reuses the 234 of level
// 4.
TEST_F(ProgressionTest, ShortTableLogsOnceAndUsesItsLastEntry) {
  tablaSemilla = {0, 100, 0, 0, 0};  // levels 1..4 only, cap 10
  store.SetInt("nivelActual", 3);
  BuildLevel();
  EXPECT_EQ(manager->_expNecesaria, 176);
  int lines = 0;
  // Counts the matching lines, since Contains could not tell one report from several.
  for (const auto& l : log.Lines()) lines += l.find("experience table has 5 entries") != std::string::npos;
  EXPECT_EQ(lines, 1);
  manager->GanarExperiencia(177);  // level 4: the last entry
  EXPECT_EQ(manager->_expNecesaria, 234);
  manager->GanarExperiencia(235);  // level 5: past the end, the last entry again
  EXPECT_EQ(personaje->_nivelActual, 5);
  EXPECT_EQ(manager->_expNecesaria, 234);
}

// With no table the need is 0, so the bar's fill has to avoid dividing by it and stay at 0.
TEST_F(ProgressionTest, EmptyTableDoesNotCrash) {
  tablaSemilla = {};
  BuildLevel();
  EXPECT_EQ(manager->_expNecesaria, 0);
  EXPECT_FLOAT_EQ(barra->fillAmount(), 0);
  personaje->ObtuvoExperiencia(1);  // 1 > 0: levels up
  EXPECT_EQ(personaje->_nivelActual, 2);
}

// `stored` is what the profile holds. The other three are what the running level must make of it.
struct StoredLevelCase {
  int stored;
  int nivel;
  int bonus;
  int expNecesaria;
};

// LevelFixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StoredLevelTest : public LevelFixture, public ::testing::WithParamInterface<StoredLevelCase> {};

// A level below 1 plays as 1, and one above the cap is kept but uses the last table entry: 15
// gives a bonus of 30 and a need of 1290. For INT_MAX the doubled bonus must stop at INT_MAX, and
// the maximum health must not wrap below zero.
TEST_P(StoredLevelTest, OutOfRangeLevelsAreSafe) {
  const StoredLevelCase& c = GetParam();
  store.SetInt("nivelActual", c.stored);
  BuildLevel();
  EXPECT_EQ(personaje->_nivelActual, c.nivel);
  EXPECT_EQ(personaje->_bonusDamage, c.bonus);
  EXPECT_EQ(manager->_expNecesaria, c.expNecesaria);
  personaje->ObtuvoExperiencia(10);
  EXPECT_EQ(manager->_mobsObtenidos, 1);
  EXPECT_GE(health->MaximumHealth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StoredLevelTest,
    ::testing::Values(StoredLevelCase{-3, 1, 2, 100},  // below 1: played as level 1
                      StoredLevelCase{0, 1, 2, 100},
                      StoredLevelCase{15, 15, 30, 1290},  // above the cap: kept, last entry
                      StoredLevelCase{INT_MAX, INT_MAX, INT_MAX, 1290}));

// The correction applies only to the running level. The label shows 1 while the profile keeps -3.
TEST_F(ProgressionTest, LevelBelowOneIsLogged) {
  store.SetInt("nivelActual", -3);
  BuildLevel();
  EXPECT_TRUE(log.Contains("stored level -3 is below 1"));
  EXPECT_EQ(lvText->text, "Lv 1");
  EXPECT_EQ(store.GetInt("nivelActual"), -3);  // nothing written back
}

TEST_F(ProgressionTest, StoredExperienceIsLoadedAndSavedTruncated) {
  store.SetInt("expActual", 42);
  BuildLevel();
  EXPECT_FLOAT_EQ(personaje->_expActual, 42);
  EXPECT_EQ(expText->text, "42 / 100");
  // Set directly because whole stored values cannot show the truncation. 57.8 must be saved as 57
  // and not rounded to 58.
  personaje->_expActual = 57.8f;
  personaje->GuardarDatosExp();
  EXPECT_EQ(store.GetInt("expActual"), 57);
}

// The character is stopped and made invulnerable at once, but stays active for a moment. It is
// switched off by a timer that has run out after 0.25 s.
TEST_F(ProgressionTest, FinishStopsThenDisablesTheCharacter) {
  BuildLevel();
  personaje->DetenerPersonaje();
  EXPECT_TRUE(mov->MovementForbidden);
  EXPECT_TRUE(health->Invulnerable);
  EXPECT_TRUE(player->activeSelf());
  RunFor(0.25f);
  EXPECT_FALSE(player->activeSelf());
}

TEST_F(ProgressionTest, CheckVidasMovesTheMarkerAndWarnsOnLastLife) {
  BuildLevel();
  tz::GameObject* marker = nullptr;
  engine.Build([&] { marker = engine.CreateObject("Last"); });
  personaje->_lastPosition = marker;
  player->SetPosition({7, 2, 0});
  lives->SetLives(3, 1);
  personaje->CheckVidas();
  // The marker goes one unit above the player: (7, 2) gives (7, 3).
  EXPECT_EQ(marker->position(), (tz::Vec3{7, 3, 0}));
  EXPECT_TRUE(log.Has("revivir"));
}

// BuildLevel is never called, so each of these calls runs into something missing: a manager, an
// ability, the health or the lives keeper. Each must return normally so that the next can run.
TEST_F(ProgressionTest, MissingReferencesAreLoggedNotFatal) {
  tz::Engine bare{tz::EngineConfig{&store}};
  Personaje* p = nullptr;
  bare.Build([&] { p = bare.CreateObject("P")->AddComponent<Personaje>(); });
  bare.Tick();  // no manager, no abilities, empty table
  p->ObtuvoExperiencia(5);
  p->SubirNivel();
  p->SetearVidaInicial();
  p->DetenerPersonaje();
  p->AprenderWallClimb();
  p->CheckVidas();
  EXPECT_TRUE(log.Contains("Personaje: no TheManager"));
  EXPECT_TRUE(log.Contains("Personaje: no jump ability set"));
}

}  // namespace
