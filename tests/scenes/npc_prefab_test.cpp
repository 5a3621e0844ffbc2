// The talking villager placed from a map: its dialogue box shows while the
// player stands by it, in the game's language at entry 1 and the other
// language at entry 0, picked by "Idioma" (1 when absent).
#include "MapFixture.h"

#include "platform/engine/Prefs.h"
#include "platform/services/Localization.h"

namespace {

// Five open rows over two solid ones put the floor's top at row 5, where everything stands. The
// villager is two columns from the player, near enough for the box to show at once. It must stay
// the last object added, because a test below edits it through objects.back().
MiniMap VillagerStrip() {
  MiniMap m;
  for (int i = 0; i < 5; ++i) m.rows.push_back(std::string(30, '.'));
  for (int i = 0; i < 2; ++i) m.rows.push_back(std::string(30, '#'));
  m.Put("player", 2, 5).Put("checkpoint", 2, 5, {{"Facing", "right"}}).Name("start");
  m.Put("npc", 4, 5).Name("Villager");
  return m;
}

class NpcPrefabTest : public MapFixture {
 protected:
  void SetUp() override {
    tz::Localization::SetDirectory(std::string(TAZU_ASSET_DIR) + "/i18n");
    MapFixture::SetUp();
  }
  void TearDown() override {
    tz::Localization::SetLanguage("");
    MapFixture::TearDown();
  }
  // A missing object counts as hidden, and so does one whose parent is inactive. A false result
  // alone therefore does not prove the object exists.
  bool Shown(const std::string& path) {
    tz::GameObject* o = engine.FindPath(path, true);
    return o && o->activeInHierarchy();
  }
};

TEST_F(NpcPrefabTest, DialogueFollowsTheLanguageAndIdioma) {
  // Idioma 0 picks the other language: "es" with 0 shows entry 0, spoken by the English "Grandpa
  // Tomás". Idioma 2 matches neither entry, so both stay hidden while the box itself still shows.
  struct Case {
    const char* language;
    int idioma;  // -1: not saved
    int shown;   // entry shown, -1: none
    const char* speaker;
  } cases[] = {{"es", -1, 1, "Abuelo Tomás"}, {"en", -1, 1, "Grandpa Tomás"}, {"es", 0, 0, "Grandpa Tomás"},
               {"en", 0, 0, "Abuelo Tomás"},  {"en", 1, 1, "Grandpa Tomás"},  {"es", 2, -1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " Idioma " + std::to_string(c.idioma));
    tz::Localization::SetLanguage(c.language);
    // Clears the value an earlier case saved, so -1 really runs with the key absent. Language and
    // preference are both set before Load, so the villager is built with them.
    tz::PlayerPrefs::DeleteKey("Idioma");
    if (c.idioma >= 0) tz::PlayerPrefs::SetInt("Idioma", c.idioma);
    Load(VillagerStrip());
    RunFor(0.2f);
    ASSERT_NE(engine.Find("Villager"), nullptr);
    EXPECT_TRUE(Shown("NpcDialogue"));  // the player starts beside it
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Shown("NpcDialogue/Box/Dialogue" + std::to_string(i)), i == c.shown) << i;
    if (c.shown >= 0) {
      EXPECT_EQ(Label(("NpcDialogue/Box/Dialogue" + std::to_string(c.shown) + "/Speaker").c_str()), c.speaker);
    }
    EXPECT_FALSE(tz::PlayerPrefs::HasKey("Idioma") && c.idioma < 0);  // the game never writes it
  }
}

TEST_F(NpcPrefabTest, BoxHidesOnceThePlayerWalksOn) {
  Load(VillagerStrip());
  RunFor(0.2f);
  ASSERT_TRUE(Shown("NpcDialogue"));
  Hold("Right", 2.5f);
  EXPECT_FALSE(Shown("NpcDialogue"));
  // Walking back for the same time returns the player to the villager's side, which shows that the
  // box can reopen after hiding.
  Hold("Left", 2.5f);
  EXPECT_TRUE(Shown("NpcDialogue"));
}

TEST_F(NpcPrefabTest, UnknownKeysLeaveTheLinesEmptyWithALogLine) {
  MiniMap m = VillagerStrip();
  // Replaces the villager's whole property list with a single "Line" entry in Tiled's name, type
  // and value form.
  m.objects.back()["properties"] = {{{"name", "Line"}, {"type", "string"}, {"value", "no_such_line"}}};
  Load(m);
  EXPECT_TRUE(log.Contains("npc: no \"no_such_line\" in"));
  EXPECT_EQ(Label("NpcDialogue/Box/Dialogue1/Line"), "");
  // The speaker's key was not overridden, so its text must survive: a bad key empties its own
  // label and not the rest of the entry.
  EXPECT_NE(Label("NpcDialogue/Box/Dialogue1/Speaker"), "");
}

}  // namespace
