// The name over a boss's health bar follows the game's language, for the first
// world's boss and the final one.
#include "MapFixture.h"

#include "combat/Jefes.h"
#include "platform/services/Localization.h"
#include "scenes/FinalBoss.h"
#include "scenes/WorldObjects.h"

namespace {

// Each case sets the language, loads a fresh small map, spawns one boss and reads its bar's label,
// so a name is checked as it is when the bar is created, not after a switch on screen.
class BossBarTest : public MapFixture {
 protected:
  void SetUp() override {
    tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
    MapFixture::SetUp();
  }
  void TearDown() override {
    tz::Localization::SetLanguage("");
    MapFixture::TearDown();
  }
};

TEST_F(BossBarTest, NameFollowsTheLanguage) {
  struct Case {
    bool final;
    const char* language;
    const char* name;
  } cases[] = {{true, "es", "Rey Sombra"}, {true, "en", "Shadow King"}, {false, "es", "Jefe"}, {false, "en", "Boss"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    tz::Localization::SetLanguage(c.language);
    MiniMap m;
    // Eight open rows put the ground at row index 8, the row given to the player and checkpoint.
    for (int i = 0; i < 8; ++i) m.rows.push_back(std::string(30, '.'));
    m.rows.push_back(std::string(30, '#'));
    m.Put("player", 2, 8).Put("checkpoint", 2, 8).Name("start");
    Load(m);
    // The id also names the bar: the label is looked up below through HealthBarName(id), so both
    // must use the same number.
    const int id = c.final ? 2 : 1;
    tz::Prefab boss = c.final ? tazu::MakeFinalBossPrefab(id, 10, 25, 7, 100) : tazu::MakeArenaBossPrefab(id, 10, 25, 7, 100);
    engine.Build([&] { engine.Instantiate(boss, {20, 1, 0}); });
    RunFor(0.1f);
    EXPECT_EQ(Label((BossCode::HealthBarName(id) + "/Name").c_str()), c.name);
  }
}

}  // namespace
