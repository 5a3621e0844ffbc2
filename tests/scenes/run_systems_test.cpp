// The run's systems as a player meets them, on small maps built through the
// real level builder: three lives and the respawn at the checkpoint, the
// checkpoint's flag, the question a chest asks before its video, and the end
// of the love scene.
#include "MapFixture.h"

#include <filesystem>
#include <fstream>

#include "ads/AdsInitializer.h"
#include "core/TheManager.h"
#include "platform/engine/Prefs.h"
#include "platform/framework/Character.h"
#include "platform/framework/Health.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/Ads.h"
#include "platform/services/Localization.h"
#include "scenes/ScreenLayout.h"

namespace {

// Ground 30 tiles wide (rows 6 and 7 solid), the player and the start
// checkpoint at column 2; `row5` is the row the player walks on.
MiniMap Ground(const std::string& row5 = std::string(30, '.')) {
  MiniMap m;
  for (int i = 0; i < 5; ++i) m.rows.push_back(std::string(30, '.'));
  m.rows.push_back(row5);
  m.rows.push_back(std::string(30, '#'));
  m.rows.push_back(std::string(30, '#'));
  m.Put("player", 2, 6).Put("checkpoint", 2, 6, {{"Facing", "right"}}).Name("start");
  return m;
}

class RunSystemsTest : public MapFixture {
 protected:
  tz::GameObject* Player() { return engine.Find("Player"); }
  float PlayerX() { return Player()->position().x; }
  std::string Sprite(const char* path) {
    tz::GameObject* o = engine.FindPath(path, true);
    auto* sr = o ? o->GetComponent<tz::SpriteRenderer>() : nullptr;
    return sr ? sr->sprite : "<no sprite at " + std::string(path) + ">";
  }
  std::string TopScreen() { return tazu::ScreenStack::Of(engine).Top(); }
  tz::Button* Button(const char* path) {
    tz::GameObject* o = engine.FindPath(path);
    return o ? o->GetComponent<tz::Button>() : nullptr;
  }
  // Holds `button` until `done` (at most `seconds`); true when it happened.
  template <class F>
  bool HoldUntil(const char* button, float seconds, F done) {
    engine.input().SetButton(button, true);
    bool ok = false;
    for (int i = 0; i < static_cast<int>(seconds * 60) && !ok; ++i) {
      engine.Tick();
      ok = done();
    }
    engine.input().SetButton(button, false);
    return ok;
  }
  void WithAdManager() {
    engine.Build([&] { engine.Instantiate(tz::MakeAdsManagerPrefab(), {}); });
  }
};

// A death with lives left costs one and, about a second later, puts the
// character back at the last checkpoint with full health; the run's coins and
// kills stay. The revive waits for the last life.
TEST_F(RunSystemsTest, DeathWithLivesLeftRespawnsAtTheCheckpointKeepingTheRun) {
  std::string row5(30, '.');
  row5[16] = row5[17] = '^';
  MiniMap m = Ground(row5);
  m.Put("coin", 5, 6, {{"PointsToAdd", 10}}).Put("coin", 7, 6, {{"PointsToAdd", 10}});
  m.Put("walker", 24, 6, {{"Health", 5}});
  m.Put("checkpoint", 11, 6, {{"Facing", "right"}}).Name("Checkpoint11");
  Load(m);
  // A kill for the run: the walker down the road falls to the player's attack.
  engine.Find("Walker")->GetComponent<tz::Health>()->Damage(100, Player(), 0, 0);
  engine.Tick();
  ASSERT_EQ(Label("HUD/Kills"), "1");
  ASSERT_TRUE(HoldUntil("Right", 4, [&] { return Label("HUD/Lives") == "x2"; })) << "the spikes kill";
  EXPECT_EQ(engine.FindPath("Panels/Anchor/RevivePanel"), nullptr);
  auto* ch = Player()->GetComponent<tz::Character>();
  int ticks = 0;
  while (ch->condition() != tz::CharacterCondition::Normal && ticks < 120) {
    engine.Tick();
    ++ticks;
  }
  EXPECT_LE(ticks, 66) << "back within about a second";
  EXPECT_NEAR(PlayerX(), 11.5f, 0.3f) << "at the last checkpoint";
  auto* h = Player()->GetComponent<tz::Health>();
  EXPECT_EQ(h->CurrentHealth, h->MaximumHealth);
  EXPECT_EQ(Label("HUD/Coins"), "20");
  EXPECT_EQ(Label("HUD/Kills"), "1");
  EXPECT_EQ(Label("HUD/Lives"), "x2");
  // Twice more: the last life brings the revive offer.
  ASSERT_TRUE(HoldUntil("Right", 4, [&] { return Label("HUD/Lives") == "x1"; }));
  RunFor(1.2f);
  ASSERT_TRUE(HoldUntil("Right", 4, [&] { return Label("HUD/Lives") == "x0"; }));
  engine.Tick();
  EXPECT_NE(engine.FindPath("Panels/Anchor/RevivePanel/WatchAd"), nullptr);
}

// A checkpoint shows it was reached: its flag, down and grey before, runs up
// and stays up. One passed after a later checkpoint is not made current and
// keeps its flag down.
TEST_F(RunSystemsTest, AReachedCheckpointRaisesItsFlag) {
  MiniMap m = Ground();
  m.Put("checkpoint", 8, 6, {{"Order", 2}}).Name("Far");
  m.Put("checkpoint", 14, 6, {{"Order", 1}}).Name("Behind");
  Load(m);
  EXPECT_EQ(Sprite("Far/Flag"), "checkpoint.off");
  EXPECT_EQ(Sprite("Behind/Flag"), "checkpoint.off");
  ASSERT_TRUE(HoldUntil("Right", 3, [&] { return PlayerX() > 8.5f; }));
  EXPECT_NE(Sprite("Far/Flag"), "checkpoint.off") << "rising as soon as it is touched";
  ASSERT_TRUE(HoldUntil("Right", 3, [&] { return PlayerX() > 16; }));
  RunFor(1);
  EXPECT_EQ(Sprite("Far/Flag"), "checkpoint.on");
  EXPECT_EQ(Sprite("Behind/Flag"), "checkpoint.off");
}

// A chest that opens through a video shows what it holds and asks first; the
// game holds still meanwhile and the keyboard focus waits on "No". "No" leaves
// it closed with no video; touched again after leaving, it asks again; "Yes"
// is the open action that asks for the video.
TEST_F(RunSystemsTest, AVideoChestAsksBeforeItsVideo) {
  WithAdManager();
  MiniMap m = Ground();
  m.Put("chest", 9, 6, {{"Type", "skill"}, {"Skill", "jupiter"}}).Name("SkillChest");
  Load(m);
  tz::GameObject* chest = engine.Find("SkillChest");
  ASSERT_TRUE(HoldUntil("Right", 3, [&] { return TopScreen() == "chest_question"; }));
  engine.Tick();
  EXPECT_EQ(engine.time().timeScale, 0.0f) << "the game holds still";
  const float heldAt = PlayerX();
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(PlayerX(), heldAt);
  EXPECT_EQ(Label("Screen:chest_question/ChestQuestion/Contents"), tz::Localization::Get("skill_jupiter"));
  EXPECT_EQ(engine.FindPath("Screen:chest_question/ChestQuestion/Icon")->GetComponent<tz::Image>()->sprite,
            "touch.jupiter");
  EXPECT_EQ(engine.ui().Focused(), Button("Screen:chest_question/ChestQuestion/No"));
  EXPECT_EQ(tz::Ads::RewardedRequests(), 0);

  // The keyboard's first press answers the focused, safe "No".
  engine.input().Tap("Submit");
  RunFor(0.2f);
  EXPECT_EQ(TopScreen(), "");
  EXPECT_EQ(engine.time().timeScale, 1.0f);
  EXPECT_TRUE(chest->activeSelf()) << "still closed";
  RunFor(1);
  EXPECT_EQ(tz::Ads::RewardedRequests(), 0) << "no video";
  EXPECT_FALSE(tz::PlayerPrefs::HasKey("jupiter"));
  // The player walks on past it, no question on the way...
  ASSERT_TRUE(HoldUntil("Right", 3, [&] { return PlayerX() > 11.5f; }));
  EXPECT_EQ(TopScreen(), "");
  // ...and back: it asks again.
  ASSERT_TRUE(HoldUntil("Left", 3, [&] { return TopScreen() == "chest_question"; }));
  engine.Tick();
  ASSERT_NE(Button("Screen:chest_question/ChestQuestion/Yes"), nullptr);
  EXPECT_TRUE(Button("Screen:chest_question/ChestQuestion/Yes")->Click());
  RunFor(1);  // the video plays to the end (headless: half a second)
  EXPECT_EQ(tz::Ads::RewardedRequests(), 1);
  EXPECT_EQ(tz::PlayerPrefs::GetInt("jupiter", 0), 1);
  EXPECT_FALSE(chest->activeSelf()) << "opened";
  EXPECT_EQ(engine.time().timeScale, 1.0f);
}

// No question where there is no video to ask for: a free chest opens on touch,
// and in a scene without an ad manager a video chest simply opens (with no
// reward).
TEST_F(RunSystemsTest, ChestsWithNoVideoToAskForOpenOnTouch) {
  MiniMap m = Ground();
  m.Put("chest", 6, 6).Name("FreeChest");
  m.Put("chest", 10, 6, {{"Type", "drop"}, {"Coins", 2}}).Name("DropChest");
  Load(m);
  ASSERT_TRUE(HoldUntil("Right", 3, [&] { return PlayerX() > 12; }));
  EXPECT_EQ(TopScreen(), "");
  EXPECT_FALSE(engine.FindPath("FreeChest", true)->activeSelf());
  EXPECT_FALSE(engine.FindPath("DropChest", true)->activeSelf());
  EXPECT_TRUE(log.Has("eliminado"));
  EXPECT_EQ(tz::Ads::RewardedRequests(), 0);
}

// After the love scene (the heart arrives, the kiss) the end panel comes by
// itself, with no more input; the love message sits below the HUD's rows.
TEST_F(RunSystemsTest, TheLoveSceneEndsTheLevelByItself) {
  MiniMap m = Ground();
  m.Area("lovezone", 8, 0, 1, 6);
  m.Put("hearttarget", 18, 6).Area("finish", 19, 3, 1, 3).Put("prince", 19, 6);
  Load(m);
  ASSERT_TRUE(HoldUntil("Right", 3, [&] { return PlayerX() > 9; }));
  ASSERT_LT(PlayerX(), 12) << "the player stops far from the finish";
  bool ended = false;
  for (int i = 0; i < 6 * 60 && !ended; ++i) {
    engine.Tick();
    ended = engine.FindPath("Panels/Anchor/EndPanel/Next") != nullptr;
  }
  EXPECT_TRUE(ended) << "the end panel never came";
  EXPECT_TRUE(log.Has("cantidad")) << "the heart arrived first";
  tz::GameObject* msg = engine.FindPath("LoveMessage/Message", true);
  ASSERT_NE(msg, nullptr);
  EXPECT_GE(msg->GetComponent<tz::Text>()->ScreenRect().y, 66.0f) << "over the HUD";
}

// A profile saved when a run had one life (as the game once started) keeps
// its levels, but a run started from the menus begins with the game's three
// lives, and what is saved afterwards is those lives.
TEST_F(RunSystemsTest, AnOlderSaveWithOneLifeStillStartsRunsWithThree) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "tazu_run_old_lives";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "progress.json")
      << R"({"levels":[{"scene":"Level 1","complete":true,"unlocked":true,"stars":[true,false,false]}],)"
         R"("maximumLives":1,"currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1})";
  tz::ProgressManager::DataDir() = dir.string();
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  RunFor(0.2f);
  Load(Ground());
  EXPECT_EQ(Label("HUD/Lives"), "x3");
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  ASSERT_NE(pm, nullptr);
  EXPECT_TRUE(pm->Find("Level 1")->LevelComplete) << "the saved levels stay";
  pm->SaveProgress();
  std::ifstream in(dir / "progress.json");
  nlohmann::json saved = nlohmann::json::parse(in);
  EXPECT_EQ(saved["currentLives"], 3);
  EXPECT_EQ(saved["maximumLives"], 3);
  tz::ProgressManager::DataDir().clear();
  fs::remove_all(dir);
}

}  // namespace
