// The ending: story lines one by one, the credits rolling up, then the main
// menu; any press (after a short grace) skips to the menu.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "presentation/FinalJuego.h"

namespace {

// Plays the ending as a registered scene, with a bare menu scene for it to leave to.
class EndingTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
  FinalJuego* fin = nullptr;
  tz::GameObject* credits = nullptr;
  std::vector<tz::GameObject*> lines;

  void SetUp() override {
    engine.scenes().Register("StartScreenTazu", [](tz::Engine& e) { e.CreateObject("Menu"); });
    // The builder runs again on each load and refreshes the fixture's pointers, so fin and lines
    // belong to the latest scene.
    engine.scenes().Register("Final", [this](tz::Engine& e) { Build(e, true); });
    ASSERT_TRUE(engine.LoadSceneNow("Final"));
    engine.Tick();
  }
  void Build(tz::Engine& e, bool withParts) {
    // Drops the pointers to the previous scene's lines.
    lines.clear();
    tz::GameObject* root = e.CreateObject("Ending");
    if (withParts) {
      tz::GameObject* l = e.CreateObject("Lines", root);
      for (const char* n : {"Line1", "Line2", "Line3"}) lines.push_back(e.CreateObject(n, l));
      credits = e.CreateObject("Credits", root);
      // The credits start at y = 270, and y gets smaller as they rise.
      credits->SetLocalPosition({0, 270, 0});
    }
    fin = root->AddComponent<FinalJuego>();
  }
  void RunFor(float seconds) {
    // Drops any fraction of a tick, so callers add a small margin where a step must surely have
    // passed.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick();
  }
  int Visible() const {
    int n = 0;
    for (tz::GameObject* l : lines) n += l->activeSelf();
    return n;
  }
};

TEST_F(EndingTest, StoryLinesThenRollingCreditsThenTheMenu) {
  EXPECT_TRUE(log.Contains("final del juego"));
  EXPECT_EQ(Visible(), 1);  // the first line at once
  EXPECT_FALSE(credits->activeSelf());
  // The extra 0.05 s, three ticks, carries over into the waits that follow.
  RunFor(fin->_lineTime + 0.05f);
  EXPECT_EQ(Visible(), 2);
  RunFor(fin->_lineTime);
  EXPECT_EQ(Visible(), 3);
  RunFor(fin->_lineTime + fin->_holdTime);
  EXPECT_TRUE(fin->rolling());
  EXPECT_TRUE(credits->activeSelf());
  EXPECT_EQ(Visible(), 0);
  RunFor(2);
  // Two seconds must bring them more than 40 units up, to below y = 230.
  EXPECT_LT(credits->localPosition().y, 270 - 40.0f);  // rising
  EXPECT_EQ(engine.ActiveSceneName(), "Final");
  RunFor(fin->_creditsHeight / fin->_scrollSpeed + 0.5f);
  EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu");
  // The menu was reached because the credits ran out, not through a skip.
  EXPECT_FALSE(log.Contains("final saltado"));
}

TEST_F(EndingTest, AnyPressSkipsToTheMenuAfterTheGrace) {
  struct Case {
    const char* what;
    std::function<void(tz::Engine&)> press;
  } cases[] = {
      {"a key", [](tz::Engine& e) { e.input().SetKey("Space", true); }},
      {"a button", [](tz::Engine& e) { e.input().Tap("Jump"); }},
      {"a tap", [](tz::Engine& e) { e.input().PushPointer({1, 200, 100, tz::PointerPhase::Down}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh load for each case restarts the grace time.
    ASSERT_TRUE(engine.LoadSceneNow("Final"));
    engine.input().ReleaseAll();
    engine.Tick();
    // This press has to be ignored: 0.2 s later the ending must still be showing.
    c.press(engine);  // during the grace: the press that ended the level
    engine.Tick();
    RunFor(0.2f);
    EXPECT_EQ(engine.ActiveSceneName(), "Final");
    engine.input().ReleaseAll();
    // The full grace time on top of the ticks already run, so the next press surely falls after
    // it.
    RunFor(fin->_graceTime);
    c.press(engine);
    RunFor(0.2f);
    EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu");
    EXPECT_TRUE(log.Contains("final saltado"));
    engine.input().ReleaseAll();
    // Otherwise the message from this case would satisfy the next one's check.
    log.Clear();
  }
}

TEST_F(EndingTest, WithoutItsPartsItStillLeavesForTheMenu) {
  // Registering the same name again has to replace the builder from SetUp.
  engine.scenes().Register("Final", [this](tz::Engine& e) { Build(e, false); });
  ASSERT_TRUE(engine.LoadSceneNow("Final"));
  engine.Tick();
  EXPECT_TRUE(log.Contains("FinalJuego: no story lines"));
  EXPECT_TRUE(log.Contains("FinalJuego: no credits"));
  // No line times are counted: without story lines, the hold and the credits' rolling time must be
  // enough to reach the menu.
  RunFor(fin->_holdTime + fin->_creditsHeight / fin->_scrollSpeed + 0.5f);
  EXPECT_EQ(engine.ActiveSceneName(), "StartScreenTazu");
}

}  // namespace
