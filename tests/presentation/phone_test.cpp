// Phone-grade play: the touch layout table, fingers on the touch buttons
// (sliding, several at once, finger areas), rumble on hits and deaths, and the
// jump timing the README promises.
#include <gtest/gtest.h>

#include "../core/LevelFixture.h"
#include "core/GameOptions.h"
#include "platform/engine/Haptics.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/TouchControls.h"
#include "presentation/TouchLayout.h"
#include "scenes/UiBuilder.h"

using tazu::TouchLayout;

namespace {

TEST(TouchLayoutPlace, Table) {
  struct Case {
    const char* what;
    tz::Rect design;
    TouchLayout::Params p;
    tz::Rect want;
  };
  TouchLayout::Params big;
  big.size = 48;
  TouchLayout::Params lefty;
  lefty.size = 24;
  lefty.leftHanded = true;
  lefty.leftMin = 8, lefty.leftMax = 64, lefty.rightMin = 384, lefty.rightMax = 472;
  TouchLayout::Params moved;
  moved.size = 24;
  moved.moved = {-40, -20};
  TouchLayout::Params inset;
  inset.size = 24;
  inset.inset = 20;
  TouchLayout::Params wide;  // a 19.5:9 phone: 584 x 270
  wide.size = 24;
  wide.viewW = 584;
  TouchLayout::Params wideLefty = lefty;
  wideLefty.viewW = 584;
  TouchLayout::Params offscreen;
  offscreen.size = 24;
  offscreen.moved = {600, -600};
  const Case cases[] = {
      {"design size keeps the place", {8, 238, 24, 24}, {24}, {8, 238, 24, 24}},
      {"bigger: away from the bottom-left corner", {8, 238, 24, 24}, big, {16, 206, 48, 48}},
      {"bigger: away from the bottom-right corner", {448, 238, 24, 24}, big, {416, 206, 48, 48}},
      {"the top row keeps out of the banner strip", {452, 4, 24, 24}, {24}, {452, 25, 24, 24}},
      {"left-handed: the arrows move right, in order", {8, 238, 24, 24}, lefty, {416, 238, 24, 24}},
      {"left-handed: the right arrow stays right of the left one", {40, 238, 24, 24}, lefty, {448, 238, 24, 24}},
      {"left-handed: the action group moves left", {448, 238, 24, 24}, lefty, {72, 238, 24, 24}},
      {"left-handed: the top row stays", {452, 29, 24, 24}, lefty, {452, 29, 24, 24}},
      {"moved by the player", {448, 238, 24, 24}, moved, {408, 218, 24, 24}},
      {"the screen edge is kept clear", {8, 238, 24, 24}, inset, {20, 238, 24, 24}},
      {"never off the screen nor in the banner", {448, 238, 24, 24}, offscreen, {456, 25, 24, 24}},
      {"wide screen: the right group keeps to the right edge", {448, 238, 24, 24}, wide, {552, 238, 24, 24}},
      {"wide screen: the top row too", {452, 29, 24, 24}, wide, {556, 29, 24, 24}},
      {"wide screen: the left group stays", {8, 238, 24, 24}, wide, {8, 238, 24, 24}},
      {"wide screen, left-handed: the arrows go to the right edge", {40, 238, 24, 24}, wideLefty, {552, 238, 24, 24}},
      {"wide screen, left-handed: the action group to the left edge", {448, 238, 24, 24}, wideLefty, {72, 238, 24, 24}},
  };
  for (const Case& c : cases) {
    tz::Rect r = TouchLayout::Place(c.design, c.p);
    EXPECT_NEAR(r.x, c.want.x, 0.01) << c.what;
    EXPECT_NEAR(r.y, c.want.y, 0.01) << c.what;
    EXPECT_NEAR(r.w, c.want.w, 0.01) << c.what;
  }
}

class FingersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Build([&] {
      tz::GameObject* c = tazu::MakeCanvas(engine, "Controls", 20);
      tc = c->AddComponent<tz::TouchControls>();
      for (auto [name, x] : {std::pair{"Left", 8.f}, {"Right", 40.f}, {"Jump", 448.f}})
        tc->AddButton(tazu::MakeImage(c, name, "", x, 238, 24, 24)->gameObject(), name);
    });
    engine.Tick();
  }
  void Finger(int id, float x, float y, tz::PointerPhase ph) {
    engine.input().PushPointer({id, x, y, ph});
    engine.Tick();
    engine.Tick();  // the touch controls write the button; the next latch reads it
  }
  bool Held(const char* b) { return engine.input().GetButton(b); }
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::TouchControls* tc = nullptr;
};

TEST_F(FingersTest, SlidingSwitchesArrowsAndFingersAddUp) {
  Finger(1, 20, 250, tz::PointerPhase::Down);
  EXPECT_TRUE(Held("Left"));
  EXPECT_FALSE(Held("Right"));
  // The same finger slides onto the other arrow without lifting.
  Finger(1, 39, 250, tz::PointerPhase::Move);  // the gap: inside the finger area of Right
  EXPECT_FALSE(Held("Left"));
  EXPECT_TRUE(Held("Right"));
  // A second finger jumps while the first keeps running.
  Finger(2, 460, 250, tz::PointerPhase::Down);
  EXPECT_TRUE(Held("Right"));
  EXPECT_TRUE(Held("Jump"));
  Finger(1, 52, 250, tz::PointerPhase::Up);
  EXPECT_FALSE(Held("Right"));
  EXPECT_TRUE(Held("Jump"));
  // Just outside the drawn button but inside its 48 dp finger area.
  Finger(2, 460, 250, tz::PointerPhase::Up);
  float reach = (tz::ScreenMetrics::MinTouch() - 24) / 2 - 0.5f;
  ASSERT_GT(reach, 1);
  Finger(3, 448 - reach, 238 - reach, tz::PointerPhase::Down);
  EXPECT_TRUE(Held("Jump"));
}

// A finger between a button and the screen's edge, however far outside the
// drawn button, holds it; one inwards of it does not. A held button shows pressed.
TEST_F(FingersTest, EdgeZonesReachTheScreenEdgeAndHeldButtonsShowPressed) {
  tz::GameObject* left = engine.FindPath("Controls/Left");
  ASSERT_NE(left, nullptr);
  const auto tint = [&] { return left->GetComponent<tz::Image>()->color; };
  EXPECT_EQ(tint().g, 1.f);
  Finger(1, 0.5f, 250, tz::PointerPhase::Down);  // left of Left, past its finger area
  EXPECT_TRUE(Held("Left"));
  EXPECT_LT(tint().g, 1.f);
  Finger(1, 0.5f, 250, tz::PointerPhase::Up);
  EXPECT_FALSE(Held("Left"));
  EXPECT_EQ(tint().g, 1.f);
  Finger(2, 20, 269.5f, tz::PointerPhase::Down);  // below it, at the bottom edge
  EXPECT_TRUE(Held("Left"));
  Finger(2, 20, 269.5f, tz::PointerPhase::Up);
  Finger(3, 479.5f, 250, tz::PointerPhase::Down);  // right of Jump
  EXPECT_TRUE(Held("Jump"));
  Finger(3, 479.5f, 250, tz::PointerPhase::Up);
  Finger(4, 460, 180, tz::PointerPhase::Down);  // well above Jump: the top is no edge zone
  EXPECT_FALSE(Held("Jump"));
  Finger(4, 460, 180, tz::PointerPhase::Up);
  EXPECT_EQ(tz::TouchControls::EdgeZone({552, 238, 24, 24}, 584).w, 584 - 552);  // a wide screen's edge
  EXPECT_EQ(tz::TouchControls::EdgeZone({448, 238, 24, 24}, 584).w, 24);        // far from it
}

TEST_F(FingersTest, MenuButtonsHaveFingerAreasAndTheNearestWins) {
  int a = 0, b = 0;
  engine.Build([&] {
    tz::GameObject* c = tazu::MakeCanvas(engine, "Menu", 30);
    tazu::MakeButton(c, "A", "a", 100, 100, 40, 12, [&] { ++a; });
    tazu::MakeButton(c, "B", "b", 100, 116, 40, 12, [&] { ++b; });
  });
  engine.Tick();
  auto tap = [&](float x, float y) {
    engine.input().PushPointer({5, x, y, tz::PointerPhase::Down});
    engine.Tick();
    engine.input().PushPointer({5, x, y, tz::PointerPhase::Up});
    engine.Tick();
  };
  tap(120, 96);   // above A, inside its finger area
  tap(120, 115);  // the gap: nearer B's centre
  tap(120, 131);  // below B
  tap(120, 60);   // far away
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

class RumbleTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    tz::Haptics::SetDevice([this](float s, int ms) { played.push_back({s, ms}); });
  }
  void TearDown() override {
    tz::Haptics::SetDevice(nullptr);
    tz::Haptics::enabled = true;
    LevelFixture::TearDown();
  }
  std::vector<std::pair<float, int>> played;
};

TEST_F(RumbleTest, HitsBossBlowsAndOneRumblePerDeath) {
  BuildLevel();
  engine.Tick();
  health->Damage(1, nullptr, 0, 0);
  ASSERT_EQ(played.size(), 1u);
  tz::GameObject* boss = engine.CreateObject("Boss2");
  tz::GameObject* fist = engine.CreateObject("Fist", boss);
  health->Damage(1, fist, 0, 0);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_GT(played[1].first, played[0].first);
  // The killing blow: one death rumble, though the death sequence kills again.
  health->Damage(health->CurrentHealth, nullptr, 0, 0);
  engine.Tick();
  health->Kill();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_GE(played[2].second, 300);
  // Vibration off in the settings: nothing.
  health->Revive();
  tazu::options::Set(tazu::options::kVibration, 0);
  health->Damage(1, nullptr, 0, 0);
  EXPECT_EQ(played.size(), 3u);
}

// The README promises these to players; keep them in 100..150 ms.
TEST(JumpTiming, CoyoteTimeAndBufferStayWithinTheirRange) {
  tz::CharacterJump jump;
  EXPECT_GE(jump.CoyoteTime, 0.1f);
  EXPECT_LE(jump.CoyoteTime, 0.15f);
  EXPECT_GE(jump.InputBufferDuration, 0.1f);
  EXPECT_LE(jump.InputBufferDuration, 0.15f);
}

}  // namespace
