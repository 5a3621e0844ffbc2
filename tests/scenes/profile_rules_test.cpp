// The profile's table of allowed values agrees with what the game can reach:
// every skill row of the skill tree tops out at the level the table allows.
#include <gtest/gtest.h>

#include "core/ProfileRules.h"
#include "scenes/SkillTreeScreen.h"

TEST(ProfileRules, SkillLevelsEndWhereTheSkillTreeEnds) {
  for (const SkillRowDef& row : SkillTreeScreen::DefaultRows()) {
    EXPECT_EQ(profile_rules::ValueProblem(row.skill, row.maximum), "") << row.skill;
    EXPECT_NE(profile_rules::ValueProblem(row.skill, row.maximum + 1), "") << row.skill;
  }
}
