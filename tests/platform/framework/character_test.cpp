// Platformer character: controller, abilities, input layer, touch controls.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterCrouch.h"
#include "platform/framework/CharacterDash.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterKnockback.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/TouchControls.h"

namespace tz {
namespace {

// A tile in row y fills the height from y to y + 1, so solid rows 0 and 1 put the walking surface
// at 2.0.
constexpr float kFloorTop = 2.0f;  // tile rows 0..1 are solid
// Half of the collider height 1.4 given in SetUp. Feet() and Place() use it to convert between the
// object's centre and its feet, so the two values have to change together.
constexpr float kHalfHeight = 0.7f;

// A 60 x 30 tile level with a floor two tiles thick and a character standing
// on it at x = 5, with every ability.
class CharacterTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* obj = nullptr;
  Collider2D* col = nullptr;
  CharacterController* ctrl = nullptr;
  Character* ch = nullptr;
  InputManager* input = nullptr;
  CharacterHorizontalMovement* walk = nullptr;
  CharacterJump* jump = nullptr;
  CharacterWallClinging* cling = nullptr;
  CharacterDash* dash = nullptr;
  CharacterCrouch* crouch = nullptr;

  // The tiles are laid before the character is built, so the floor is already there on the first
  // tick. Derived fixtures call this first and then add their own tiles to the resized map.
  void SetUp() override {
    auto& t = engine.physics().tiles;
    t.Resize(60, 30);
    for (int x = 0; x < 60; ++x)
      for (int y = 0; y < 2; ++y) t.Set(x, y, TileKind::Solid);
    engine.Build([&] {
      obj = engine.CreateObject("Player");
      // The centre goes to 2.0 + 0.7 = 2.7, which leaves the feet exactly on the floor with no
      // drop before a test starts.
      obj->SetPosition({5.5f, kFloorTop + kHalfHeight});
      col = obj->AddComponent<Collider2D>();
      // Half of the width 0.8 is the 0.4 that later tests add or subtract to find the character's
      // side.
      col->size = {0.8f, 1.4f};
      ctrl = obj->AddComponent<CharacterController>();
      ch = obj->AddComponent<Character>();
      obj->AddComponent<Animator>();
      input = obj->AddComponent<InputManager>();
      walk = obj->AddComponent<CharacterHorizontalMovement>();
      jump = obj->AddComponent<CharacterJump>();
      cling = obj->AddComponent<CharacterWallClinging>();
      dash = obj->AddComponent<CharacterDash>();
      crouch = obj->AddComponent<CharacterCrouch>();
    });
  }

  // The tests count 60 ticks to a second, so Ticks(30) is half a second of play at normal time
  // scale.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
  // The button stays in the given state until another call changes it. Tests that want a single
  // press use Tap instead.
  void Hold(const char* b, bool on = true) { engine.input().SetButton(b, on); }
  Vec2 Pos() const { return obj->position().xy(); }
  float Feet() const { return Pos().y - kHalfHeight; }
  void Place(float x, float feetY) { obj->SetPosition({x, feetY + kHalfHeight}); }
  // Ticks until the character is grounded (at most n ticks); false if it never lands.
  bool TickUntilGrounded(int n = 300) {
    // The tick comes before the check, so the state read is from after a step. A grounded flag
    // left from before a Place() call therefore cannot end the wait at once.
    for (int i = 0; i < n; ++i) {
      engine.Tick();
      if (ctrl->state().isGrounded) return true;
    }
    return false;
  }
  // Highest feet height reached over n ticks.
  float ApexOver(int n) {
    // Starting from the current height means the result is never below where the feet are at the
    // call. It is a level height, so callers subtract kFloorTop to get the height of a jump.
    float best = Feet();
    for (int i = 0; i < n; ++i) {
      engine.Tick();
      best = std::max(best, Feet());
    }
    return best;
  }
  // Both y0 and y1 are filled. The face toward a character coming from the left is at x = cx,
  // because the tile in column cx begins there.
  void Wall(int cx, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) engine.physics().tiles.Set(cx, y, TileKind::Solid);
  }
};

// Thirty ticks give gravity half a second to push the body into or through the floor, which the
// height check would show.
TEST_F(CharacterTest, StandingOnTheFloorIsGroundedAndStaysPut) {
  Ticks(30);
  EXPECT_TRUE(ctrl->state().isGrounded);
  EXPECT_NEAR(Feet(), kFloorTop, 1e-3f);
  EXPECT_EQ(ch->movementState(), MovementState::Idle);
  EXPECT_TRUE(ch->animator()->GetBool("Grounded"));
  // Gravity off (as in a dash or a freeze): the ground probe still finds the floor.
  ctrl->gravityActive = false;
  // Without gravity nothing presses the body down, so the grounded flag has to come from a probe
  // and not from a downward collision.
  Ticks(10);
  EXPECT_TRUE(ctrl->state().isGrounded);
  EXPECT_NEAR(Feet(), kFloorTop, 1e-3f);
}

TEST_F(CharacterTest, RunningReachesWalkSpeedAndStopsAtAWall) {
  // The wall starts at row 2, directly on the floor, so there is no gap under it.
  Wall(20, 2, 6);
  Hold("Right");
  Ticks(20);
  EXPECT_FLOAT_EQ(ctrl->speed().x, walk->WalkSpeed);
  EXPECT_EQ(ch->movementState(), MovementState::Walking);
  EXPECT_TRUE(ch->isFacingRight());
  EXPECT_TRUE(ch->animator()->GetBool("Walking"));
  // The right side starts at 5.9 and the wall is at 20, so 14.1 units must be covered in the 220
  // ticks run so far. That needs an average of about 3.9 units per second.
  Ticks(200);
  EXPECT_NEAR(Pos().x + 0.4f, 20.0f, 1e-3f);  // right side against the wall's face
  // Right is still held here, so the zero comes from the wall and not from the input.
  EXPECT_EQ(ctrl->speed().x, 0.0f);
  EXPECT_TRUE(ctrl->TouchingWall(true));
  EXPECT_FALSE(ctrl->TouchingWall(false));
  // Letting go and pressing left turns around.
  Hold("Right", false);
  // Both button changes happen before the next tick, so the character goes from pushing right to
  // pushing left with no neutral step between.
  Hold("Left");
  Ticks(5);
  EXPECT_FALSE(ch->isFacingRight());
  EXPECT_LT(ctrl->speed().x, 0.0f);
}

// The order matters: WalkSpeed is written first and ResetHorizontalSpeed then puts it into force.
TEST_F(CharacterTest, NewWalkSpeedAppliesAfterReset) {
  walk->WalkSpeed = 3;
  walk->ResetHorizontalSpeed();
  Hold("Right");
  Ticks(30);
  EXPECT_FLOAT_EQ(ctrl->speed().x, 3.0f);
  walk->MovementForbidden = true;
  // One tick is enough for the ban to bring the speed to exactly 0, even though Right stays held.
  Ticks(1);
  EXPECT_EQ(ctrl->speed().x, 0.0f);
}

// Walking off a ledge, then pressing jump after some delay.
struct CoyoteCase {
  const char* name;
  // Copied into NumberOfJumps. With 1, a jump in the air can come only from the coyote time; with
  // 2, a second jump is there to spend.
  int jumps;
  int delayTicks;  // after the feet left the ledge
  bool expectJump;
};

// GoogleTest finds this overload by the argument's type, which is why it sits in the same
// namespace. Without it a failing case would be printed as raw bytes.
void PrintTo(const CoyoteCase& c, std::ostream* os) { *os << c.name; }

// CharacterTest already derives from testing::Test, so only the parameter interface is added.
// Using TestWithParam here would bring in a second Test base.
class CoyoteTest : public CharacterTest, public ::testing::WithParamInterface<CoyoteCase> {};

TEST_P(CoyoteTest, JumpAfterLeavingALedge) {
  const CoyoteCase& c = GetParam();
  // The floor ends at x = 10: a pit below.
  for (int x = 10; x < 60; ++x)
    for (int y = 0; y < 2; ++y) engine.physics().tiles.Set(x, y, TileKind::Empty);
  // NumberOfJumps is just the limit. ResetNumberOfJumps then refills the count of jumps left, so
  // the case does not start with the count from SetUp.
  jump->NumberOfJumps = c.jumps;
  jump->ResetNumberOfJumps();
  ASSERT_TRUE(TickUntilGrounded());
  Hold("Right");
  int guard = 0;
  while (ctrl->state().isGrounded && guard++ < 300) engine.Tick();
  // The guard ends the walk after 300 ticks, so a character that never leaves the ledge fails here
  // instead of hanging the test.
  ASSERT_FALSE(ctrl->state().isGrounded);
  // A delay of 3 ticks is 0.05 s and one of 12 ticks is 0.2 s, so the coyote time has to end
  // somewhere between the two.
  Ticks(c.delayTicks);
  engine.input().Tap("Jump");
  Ticks(2);
  EXPECT_EQ(ctrl->speed().y > 0, c.expectJump) << c.name;
  // Either jumping state is accepted, because a press in the air with two jumps may count as the
  // double jump.
  EXPECT_EQ(ch->movementState() == MovementState::Jumping || ch->movementState() == MovementState::DoubleJumping,
            c.expectJump);
}

// The cases are named by index because GoogleTest allows only letters, digits and underscores in
// test names, and these names hold spaces and commas.
INSTANTIATE_TEST_SUITE_P(Ledge, CoyoteTest,
                         ::testing::Values(CoyoteCase{"single, within coyote time", 1, 3, true},
                                           CoyoteCase{"single, after coyote time", 1, 12, false},
                                           CoyoteCase{"double, after coyote time: air jump", 2, 12, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(CharacterTest, JumpPressedShortlyBeforeLandingFiresOnLanding) {
  // With one jump, a press in the air cannot turn into a double jump, so a later rise must come
  // from the remembered press.
  jump->NumberOfJumps = 1;
  Place(5.5f, 8.0f);
  // Fall until about 0.08 s from the floor.
  int guard = 0;
  while (Feet() - kFloorTop > -ctrl->speed().y * 0.08f && guard++ < 300) engine.Tick();
  // The loop above stops once the height left is no more than fall speed times 0.08. At 15 units
  // per second, for example, that is 1.2 units above the floor, so the character must still be in
  // the air.
  ASSERT_FALSE(ctrl->state().isGrounded);
  engine.input().Tap("Jump");
  Ticks(2);
  EXPECT_LT(ctrl->speed().y, 0.0f) << "no jump is left in the air";
  bool jumped = false;
  // About 0.05 s of the fall is left after the two ticks above, so ten more ticks cover the
  // landing and the jump that follows it. The upward speed is looked for after every tick and the
  // loop ends at the first sign of it.
  for (int i = 0; i < 10 && !jumped; ++i) {
    engine.Tick();
    jumped = ctrl->speed().y > 0;
  }
  EXPECT_TRUE(jumped);
  EXPECT_EQ(ch->movementState(), MovementState::Jumping);
}

TEST_F(CharacterTest, JumpPressedTooEarlyIsForgotten) {
  jump->NumberOfJumps = 1;
  // The drop is 12 units and the press comes 10 ticks into it, long before the landing. This is
  // the counterpart of the test above, where the press is close enough to be kept.
  Place(5.5f, 14.0f);
  Ticks(10);
  engine.input().Tap("Jump");  // far above the floor
  ASSERT_TRUE(TickUntilGrounded());
  // The extra ticks give a wrongly remembered press time to fire after the landing.
  Ticks(5);
  EXPECT_TRUE(ctrl->state().isGrounded);
  EXPECT_EQ(ch->movementState(), MovementState::Idle);
}

TEST_F(CharacterTest, HeldJumpReachesJumpHeightAndATapGoesLower) {
  // Two ticks let the character settle on the ground before the press.
  Ticks(2);
  Hold("Jump");
  // Ninety ticks are 1.5 s, enough to pass the top of the jump. The button stays down throughout,
  // so nothing cuts the rise short.
  float held = ApexOver(90) - kFloorTop;
  Hold("Jump", false);
  ASSERT_TRUE(TickUntilGrounded());
  Ticks(2);
  EXPECT_NEAR(held, jump->JumpHeight, 0.3f);

  engine.input().Tap("Jump");
  float tapped = ApexOver(90) - kFloorTop;
  // The lower limit shows that a tap still gives a real jump, and the next check that it is
  // clearly cut short: for a held jump of 3 units it would have to stay under 1.8.
  EXPECT_GT(tapped, 0.2f);
  EXPECT_LT(tapped, held * 0.6f);

  // With this option off the length of the press no longer matters, so the same tap must now reach
  // the height of the held jump.
  jump->JumpIsProportionalToThePressTime = false;
  ASSERT_TRUE(TickUntilGrounded());
  Ticks(2);
  engine.input().Tap("Jump");
  EXPECT_NEAR(ApexOver(90) - kFloorTop, held, 0.05f);
}

TEST_F(CharacterTest, DoubleJumpOnlyWithTwoJumps) {
  // Both passes share one character, so the second starts from what the first left behind. Each
  // pass therefore sets its options again and ends on the ground.
  for (int jumps : {1, 2}) {
    SCOPED_TRACE(jumps);
    jump->NumberOfJumps = jumps;
    jump->JumpIsProportionalToThePressTime = false;  // taps jump full height
    ASSERT_TRUE(TickUntilGrounded());
    Ticks(2);
    engine.input().Tap("Jump");
    Ticks(20);  // still rising
    ASSERT_GT(ctrl->speed().y, 0.0f);
    // Gravity alone can only lower the rising speed. After the second press a higher value proves
    // a new push, and a lower one proves that the press was ignored.
    float before = ctrl->speed().y;
    engine.input().Tap("Jump");
    Ticks(2);
    if (jumps == 2) {
      EXPECT_GT(ctrl->speed().y, before);
      EXPECT_EQ(ch->movementState(), MovementState::DoubleJumping);
      // Zero also shows that the count stood at 2 before the first press. The second pass never
      // calls ResetNumberOfJumps, so standing on the ground must have refilled it to the new
      // limit.
      EXPECT_EQ(jump->NumberOfJumpsLeft, 0);
    } else {
      EXPECT_LT(ctrl->speed().y, before);
      EXPECT_EQ(ch->movementState(), MovementState::Jumping);
    }
    ASSERT_TRUE(TickUntilGrounded());
    Ticks(1);
    EXPECT_EQ(jump->NumberOfJumpsLeft, jumps) << "landing gives the jumps back";
  }
}

class OneWayTest : public CharacterTest {
 protected:
  // The base SetUp has to run first because it sizes the tile map. The platform then covers
  // columns 3 to 8, which puts the character at x = 5.5 right underneath it.
  void SetUp() override {
    CharacterTest::SetUp();
    for (int x = 3; x < 9; ++x) engine.physics().tiles.Set(x, 5, TileKind::OneWay);  // top at y = 6
  }
};

TEST_F(OneWayTest, PassUpThroughLandFromAboveDropWithDownJump) {
  // Under the platform; a high jump rises through it from below.
  jump->JumpHeight = 5;
  // A jump height of 5 from the floor at 2 takes the feet to about 7, one unit above the
  // platform's top at 6.
  Ticks(2);
  Hold("Jump");
  float apex = ApexOver(40);
  Hold("Jump", false);
  // The feet must get above the top of the platform, which shows that the tiles did not block the
  // way up.
  EXPECT_GT(apex, 6.0f);
  ASSERT_TRUE(TickUntilGrounded());
  EXPECT_NEAR(Feet(), 6.0f, 1e-3f) << "lands on the one-way platform from above";
  // Ten more ticks show that the platform keeps carrying the character and that the landing was
  // not a short touch on the way down.
  Ticks(10);
  EXPECT_TRUE(ctrl->state().isGrounded);
  EXPECT_TRUE(ctrl->StandingOnOneWay());

  // Down + Jump drops through, and the character does not jump.
  Hold("Down");
  // The crouch has to be in place before Jump is pressed, because the pair means drop and not jump
  // on a one-way tile.
  Ticks(3);
  EXPECT_EQ(ch->movementState(), MovementState::Crouching);
  engine.input().Tap("Jump");
  Ticks(3);
  EXPECT_LE(ctrl->speed().y, 0.0f);
  Hold("Down", false);
  // Ending on the main floor at 2.0, and not back at 6.0, proves that the character went through
  // the platform.
  ASSERT_TRUE(TickUntilGrounded());
  EXPECT_NEAR(Feet(), kFloorTop, 1e-3f);
}

TEST_F(OneWayTest, DownJumpOnSolidGroundIsAJump) {
  // Column 20 lies outside the platform's columns 3 to 8, so the same Down and Jump input now
  // happens on solid floor.
  Place(20.5f, kFloorTop);
  Ticks(2);
  Hold("Down");
  Ticks(2);
  engine.input().Tap("Jump");
  Ticks(2);
  EXPECT_GT(ctrl->speed().y, 0.0f);
  EXPECT_FALSE(ctrl->StandingOnOneWay());
}

class WallTest : public CharacterTest {
 protected:
  // The wall runs from the floor to row 29, the top row of the level, so there is no upper edge to
  // slip over. A single jump makes a wall jump easy to tell from an air jump.
  void SetUp() override {
    CharacterTest::SetUp();
    Wall(12, 2, 29);  // left face at x = 12
    jump->NumberOfJumps = 1;
  }
  // Falls from high up beside the wall while pushing right; returns the fall speed after n ticks.
  float FallBesideWall(int n) {
    // The centre at 11.6 plus the half width 0.4 puts the right side exactly on the wall's face at
    // 12, so contact starts at once.
    Place(12.0f - 0.4f, 20.0f);
    // Right is still held when this returns. Tests that want the character to let go must release
    // it themselves.
    Hold("Right");
    Ticks(n);
    return ctrl->speed().y;
  }
};

TEST_F(WallTest, ClingingSlowsTheFallAndWallJumpPushesAway) {
  float clingSpeed = FallBesideWall(40);
  EXPECT_EQ(ch->movementState(), MovementState::WallClinging);
  EXPECT_TRUE(cling->isClinging());
  EXPECT_TRUE(ch->animator()->GetBool("WallClinging"));
  // Falling speeds are negative, so "no faster than the slowed limit" reads as greater than or
  // equal here. The small margin absorbs float rounding.
  EXPECT_GE(clingSpeed, -ctrl->settings.maxFallSpeed * cling->WallClingingSlowFactor - 1e-3f);
  EXPECT_EQ(jump->NumberOfJumpsLeft, 1) << "clinging gives the jumps back";

  float x0 = Pos().x;
  engine.input().Tap("Jump");
  Ticks(2);
  EXPECT_GT(ctrl->speed().y, 0.0f);
  // Right is still held, so a speed this far to the left is possible only if the input is ignored
  // for a while after the wall jump.
  EXPECT_LT(ctrl->speed().x, -cling->WallJumpHorizontalSpeed + 0.01f) << "input toward the wall is locked";
  EXPECT_FALSE(ch->isFacingRight());
  EXPECT_EQ(ch->movementState(), MovementState::WallJumping);
  // Together with the two ticks after the tap this makes 8 ticks, in which the character must get
  // more than half a unit away from the wall.
  Ticks(6);
  EXPECT_LT(Pos().x, x0 - 0.5f);
}

TEST_F(WallTest, PointingAwayReleases) {
  FallBesideWall(40);
  ASSERT_EQ(ch->movementState(), MovementState::WallClinging);
  // The release and the press to the other side fall between the same two ticks, so the character
  // turns away without a neutral step.
  Hold("Right", false);
  Hold("Left");
  Ticks(2);
  EXPECT_EQ(ch->movementState(), MovementState::Falling);
  EXPECT_FALSE(cling->isClinging());
}

// The ability switched off either way never clings: the fall is free.
TEST_F(WallTest, SwitchedOffNeverClings) {
  // The first pass withdraws the permission and the second disables the component.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "PermitAbility(false)" : "SetEnabled(false)");
    if (way == 0) cling->PermitAbility(false);
    else {
      // The permission is given back first, so that the disabled component is the only thing left
      // to prevent clinging in this pass.
      cling->PermitAbility(true);
      cling->SetEnabled(false);
    }
    bool everClung = false;
    Place(12.0f - 0.4f, 25.0f);
    Hold("Right");
    for (int i = 0; i < 40; ++i) {
      engine.Tick();
      // The state is checked on every tick because a cling that lasted a moment and let go would
      // not show at the end.
      everClung = everClung || ch->movementState() == MovementState::WallClinging;
    }
    EXPECT_FALSE(everClung);
    // The fall has to be more than 1 unit per second faster than the clinging limit, so a slowed
    // fall cannot pass as a free one.
    EXPECT_LT(ctrl->speed().y, -ctrl->settings.maxFallSpeed * cling->WallClingingSlowFactor - 1.0f);
  }
}

TEST_F(WallTest, SwitchingOffWhileClingingLetsGo) {
  FallBesideWall(40);
  ASSERT_EQ(ch->movementState(), MovementState::WallClinging);
  // The permission goes away in the middle of a cling while Right is still held, so letting go
  // cannot be due to the input.
  cling->PermitAbility(false);
  Ticks(2);
  EXPECT_EQ(ch->movementState(), MovementState::Falling);
}

// Jump pressed at an offset from the tick the input turns away from the wall
// (negative: before it, while still clinging). Within the coyote time after
// letting go, the same tick included, it is a wall jump off that wall; later,
// a single jumper has nothing left and falls, a double jumper air-jumps.
struct WallJumpCase {
  // Turned into ticks by the test. A positive value means the press comes after the character has
  // already let go.
  int offsetMs;
  int jumps;
  bool wallJump;
  // True for an upward speed of either kind. It differs from wallJump in the case of 250 ms with
  // two jumps, where the character rises by an air jump.
  bool rises;
};

void PrintTo(const WallJumpCase& c, std::ostream* os) {
  *os << c.offsetMs << " ms, " << c.jumps << (c.jumps == 1 ? " jump" : " jumps");
}

// Building on WallTest brings in the wall as well as the character. The single jump set there is
// replaced by the value of the case.
class WallJumpTimingTest : public WallTest, public ::testing::WithParamInterface<WallJumpCase> {};

TEST_P(WallJumpTimingTest, JumpAndAwayFromTheWall) {
  const WallJumpCase& c = GetParam();
  jump->NumberOfJumps = c.jumps;
  jump->ResetNumberOfJumps();
  FallBesideWall(40);
  ASSERT_EQ(ch->movementState(), MovementState::WallClinging);
  // Rounding to the nearest tick keeps values such as 17 ms usable: 17 * 60 / 1000 is 1.02 and
  // gives 1 tick. In the same way -50 ms gives -3 ticks, and 150 ms gives 9.
  const int offset = static_cast<int>(std::lround(c.offsetMs * 60 / 1000.0));
  bool wallJumped = false, rose = false;
  float x0 = Pos().x;
  // Tick 0 is when the input turns away. The loop starts at the earlier of the two events and runs
  // 6 ticks past the later one: an offset of -6 runs from -6 to 6, and one of 15 runs from 0 to
  // 21.
  for (int t = std::min(0, offset); t <= std::max(0, offset) + 6; ++t) {
    if (t == 0) {
      Hold("Right", false);
      Hold("Left");
    }
    // At offset 0 this tap and the turn above are both set before the same tick, so the engine
    // sees them together.
    if (t == offset) engine.input().Tap("Jump");
    engine.Tick();
    // Ticks before the press are left out, so only what follows the press is judged.
    if (t >= offset) {
      wallJumped = wallJumped || ch->movementState() == MovementState::WallJumping;
      rose = rose || ctrl->speed().y > 0;
    }
  }
  EXPECT_EQ(wallJumped, c.wallJump);
  EXPECT_EQ(rose, c.rises);
  if (c.wallJump) {
    EXPECT_FALSE(ch->isFacingRight());
    EXPECT_LT(Pos().x, x0 - 0.5f) << "pushed off the wall";
  }
}

// The last wall jump of a single jumper is at 100 ms, or 6 ticks, and the first miss is at 150 ms,
// or 9 ticks. The coyote time must end between them.
INSTANTIATE_TEST_SUITE_P(Offsets, WallJumpTimingTest,
                         ::testing::Values(WallJumpCase{-100, 1, true, true}, WallJumpCase{-50, 1, true, true},
                                           WallJumpCase{-17, 1, true, true}, WallJumpCase{0, 1, true, true},
                                           WallJumpCase{17, 1, true, true}, WallJumpCase{50, 1, true, true},
                                           WallJumpCase{100, 1, true, true}, WallJumpCase{150, 1, false, false},
                                           WallJumpCase{250, 1, false, false}, WallJumpCase{0, 2, true, true},
                                           WallJumpCase{250, 2, false, true}),
                         [](const auto& info) {
                           const WallJumpCase& c = info.param;
                           // A minus sign is not allowed in a GoogleTest name, so it is spelled
                           // out: -100 ms with one jump becomes minus100ms_1jumps. The jump count
                           // keeps the two cases at 0 ms apart.
                           return (c.offsetMs < 0 ? "minus" + std::to_string(-c.offsetMs) : std::to_string(c.offsetMs)) +
                                  "ms_" + std::to_string(c.jumps) + "jumps";
                         });

// A hit pushes the character a short fixed way (at most a tile) whatever the
// hit's force, so one taken two tiles inside a ledge never throws it over,
// standing, walking either way or landing; the push also hops a little and
// the hit leaves its short invulnerability.
struct KnockCase {
  const char* name;
  Vec2 force;        // the hazard's knock-back force
  const char* hold;  // input held through the hit, or null
  bool landing;      // hit while coming down onto the ground
};

void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }

// The plain level from CharacterTest is the base, and the test itself cuts away the floor from
// column 20 onward.
class KnockbackTest : public CharacterTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockbackTest, AHitTwoTilesInsideALedgeNeverThrowsItOver) {
  const KnockCase& c = GetParam();
  constexpr float kLedge = 20.0f;  // the floor ends here: a pit beyond
  for (int x = 20; x < 60; ++x)
    for (int y = 0; y < 2; ++y) engine.physics().tiles.Set(x, y, TileKind::Empty);
  Health* health = nullptr;
  CharacterKnockback* knock = nullptr;
  GameObject* hazard = nullptr;
  engine.Build([&] {
    health = obj->AddComponent<Health>();
    // All three values are set to 100, so a reading below 100 later on can only mean that the
    // hazard has hit.
    health->InitialHealth = health->MaximumHealth = health->CurrentHealth = 100;
    knock = obj->AddComponent<CharacterKnockback>();
    hazard = engine.CreateObject("Hazard");
    auto* hc = hazard->AddComponent<Collider2D>();
    // A trigger reports the touch without standing in the way, so the hazard does not affect the
    // push as a solid body would.
    hc->isTrigger = true;
    hc->size = {0.6f, 1.0f};
    auto* dot = hazard->AddComponent<DamageOnTouch>();
    dot->DamageCaused = 5;
    dot->DamageCausedKnockbackForce = c.force;
    // The hazard stays inactive until the character stands or falls in the right place, so it
    // cannot hit too early.
    hazard->SetActive(false);
  });
  const float start = kLedge - 2;
  Place(start, c.landing ? kFloorTop + 1.5f : kFloorTop);
  // The landing cases skip the wait because there the hit has to come during the fall.
  if (!c.landing) {
    ASSERT_TRUE(TickUntilGrounded());
  }
  if (c.hold) Hold(c.hold);
  // The hazard touches the character's side away from the ledge, on the
  // character's way down when it lands.
  hazard->SetPosition({start - 0.55f, kFloorTop + 0.5f, 0});
  // The hazard's right side is at start - 0.25 and the character's left side at start - 0.4, so
  // they overlap by 0.15. The hazard reaches 1 unit up, so a character dropped from 1.5 touches it
  // after falling half a unit.
  hazard->SetActive(true);
  float furthest = Pos().x;
  bool hopped = false;
  int pushTicks = 0;
  bool hit = false;
  for (int i = 0; i < 90; ++i) {
    engine.Tick();
    if (!hit && health->CurrentHealth < 100) {
      hit = true;
      hazard->SetActive(false);  // one touch
      EXPECT_FALSE(health->CanTakeDamage()) << "a short invulnerability";
    }
    if (knock->knocking()) ++pushTicks;
    // Upward speed counts only from the hit onward, so earlier movement is not taken for the hop.
    hopped = hopped || (hit && ctrl->speed().y > 0);
    // This also ends the loop on the first tick if no push is running yet. The case that holds
    // Right therefore needs the hit and the push to begin on that tick, or the checks below fail.
    // The string object compares the text and not the pointers.
    if (c.hold && std::string(c.hold) == "Right" && !knock->knocking()) break;  // walking off is the player's own
    furthest = std::max(furthest, Pos().x);
  }
  ASSERT_TRUE(hit);
  EXPECT_GT(pushTicks, 0);
  EXPECT_LT(pushTicks, 30) << "the push is short";
  EXPECT_LE(furthest - start, 1.0f) << "pushed at most a tile";
  // The right side is 0.4 ahead of the centre. From a start at 18, a push of a full tile brings it
  // to 19.4, still short of the ledge at 20.
  EXPECT_LT(furthest + 0.4f, kLedge) << "over the ledge";
  // The loop leaves the Right case as soon as the push ends, when the character may still be in
  // the air, so a landing is not asked of it.
  if (!c.hold || std::string(c.hold) != "Right") {
    EXPECT_TRUE(ctrl->state().isGrounded);
    EXPECT_NEAR(Feet(), kFloorTop, 1e-3f);
  }
  EXPECT_TRUE(hopped);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, KnockbackTest,
    ::testing::Values(KnockCase{"walker, standing", {7, 4}, nullptr, false},
                      KnockCase{"stone enemy and first boss, standing", {8, 5}, nullptr, false},
                      KnockCase{"boss stone, standing", {9, 6}, nullptr, false},
                      KnockCase{"blade, walking toward it", {8, 6}, "Left", false},
                      KnockCase{"final boss shot, walking toward the ledge", {6, 4}, "Right", false},
                      KnockCase{"walker, on landing", {7, 4}, nullptr, true},
                      KnockCase{"blade, on landing walking toward it", {8, 6}, "Left", true}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(CharacterTest, RidesAMovingPlatform) {
  GameObject* plat = nullptr;
  Body2D* body = nullptr;
  engine.Build([&] {
    plat = engine.CreateObject("Platform");
    plat->SetPosition({20.0f, 8.0f});  // top at 8.25
    auto* c = plat->AddComponent<Collider2D>();
    // The height 0.5 around a centre at 8 puts the top at 8.25, where the character is then
    // placed.
    c->size = {3.0f, 0.5f};
    body = plat->AddComponent<Body2D>();
    body->order = -10;
    body->velocity = {2.0f, 0};
  });
  Place(20.0f, 8.25f);
  ASSERT_TRUE(TickUntilGrounded());
  EXPECT_EQ(ctrl->state().standingOn, plat->GetComponent<Collider2D>());
  // The offset is taken after the landing, and the platform moves about 2 units during the next 60
  // ticks. An unchanged offset means that the character was carried the same way.
  float dx0 = Pos().x - plat->position().x;
  Ticks(60);
  EXPECT_TRUE(ctrl->state().isGrounded);
  EXPECT_NEAR(Pos().x - plat->position().x, dx0, 1e-3f);
  EXPECT_NEAR(Feet(), 8.25f, 1e-3f);
  EXPECT_EQ(ch->movementState(), MovementState::Idle) << "own speed is 0 while carried";
  // The platform goes away: the character falls, and nothing dangles.
  engine.Destroy(plat);
  Ticks(5);
  EXPECT_FALSE(ctrl->state().isGrounded);
}

TEST_F(CharacterTest, FreezeStopsMovementAndInputUntilUnFreeze) {
  Hold("Right");
  Ticks(20);
  ch->Freeze();
  EXPECT_EQ(ch->condition(), CharacterCondition::Frozen);
  Vec2 p = Pos();
  Place(p.x, 6.0f);  // in the air: no gravity either
  // The position is read again after the move, since the frozen character has to stay at the new
  // place and not the old one.
  p = Pos();
  engine.input().Tap("Jump");
  Ticks(30);
  // Exact equality is meant: neither gravity, nor the held Right, nor the tap may move it at all.
  EXPECT_EQ(Pos(), p);
  ch->UnFreeze();
  EXPECT_EQ(ch->condition(), CharacterCondition::Normal);
  EXPECT_TRUE(ctrl->gravityActive);
  Ticks(10);
  // Right was never released, so walking resumes by itself after UnFreeze, and the lower height
  // shows that gravity is back.
  EXPECT_GT(Pos().x, p.x);
  EXPECT_LT(Pos().y, p.y);
}

TEST_F(CharacterTest, RespawnPutsItBackNormalIdleFacingTheGivenWay) {
  Hold("Right");
  // Running, a jump and a freeze are piled up so that the respawn has several kinds of state to
  // clear at once.
  engine.input().Tap("Jump");
  Ticks(10);
  ch->Freeze();
  // Right is released before the respawn, or the character would walk away from the point that is
  // checked later.
  Hold("Right", false);
  ch->RespawnAt({30.5f, kFloorTop + kHalfHeight + 1.0f}, FacingDirection::Left);
  // No tick has run since RespawnAt, so this and the checks after it require the reset to be
  // complete when the call returns.
  EXPECT_EQ(ch->condition(), CharacterCondition::Normal);
  EXPECT_EQ(ch->movementState(), MovementState::Idle);
  EXPECT_FALSE(ch->isFacingRight());
  EXPECT_EQ(ctrl->speed(), Vec2(0, 0));
  EXPECT_TRUE(ctrl->gravityActive);
  EXPECT_EQ(jump->NumberOfJumpsLeft, jump->NumberOfJumps);
  ASSERT_TRUE(TickUntilGrounded());
  Ticks(3);
  // The respawn point is 1 unit above standing height, and the character must drop straight down
  // from it without any leftover sideways speed.
  EXPECT_NEAR(Pos().x, 30.5f, 1e-4f);
  EXPECT_EQ(ch->movementState(), MovementState::Idle);

  // Also after Disable: the body stops and the character comes back on.
  ch->Disable();
  // Disable switches off the character and its controller, so the respawn has to bring back both.
  EXPECT_FALSE(ch->enabled());
  EXPECT_FALSE(ctrl->enabled());
  ch->RespawnAt({10.5f, kFloorTop + kHalfHeight}, FacingDirection::Right);
  EXPECT_TRUE(ch->enabled());
  EXPECT_TRUE(ctrl->enabled());
  Hold("Right");
  Ticks(10);
  EXPECT_GT(Pos().x, 10.5f);
}

TEST_F(CharacterTest, DashCoversItsDistanceWithoutGravityThenCoolsDown) {
  // Eight units of air below leave room for the whole dash without touching the floor.
  Place(5.5f, 10.0f);  // in the air
  Ticks(1);
  float x0 = Pos().x;
  engine.input().Tap("Dash");
  Ticks(2);
  EXPECT_EQ(ch->movementState(), MovementState::Dashing);
  EXPECT_FALSE(ctrl->gravityActive);
  // The height is taken once the dash is under way, so the slight fall before it does not count
  // against the check below.
  float y = Pos().y;
  // Starts at 2 for the ticks already run, and the loop adds one for each further tick, so it ends
  // as the full count since the tap.
  int ticks = 2;
  while (ch->movementState() == MovementState::Dashing && ticks++ < 60) engine.Tick();
  // A dash of 0.15 s is 9 ticks, and the allowed range is 9 to 11.
  EXPECT_NEAR(ticks, 10, 1);  // 0.15 s
  EXPECT_NEAR(Pos().x - x0, dash->DashDistance, 0.15f);
  EXPECT_NEAR(Pos().y, y, 0.05f);
  EXPECT_TRUE(ctrl->gravityActive);
  Ticks(4);
  float x1 = Pos().x;
  engine.input().Tap("Dash");  // 0.23 s after the start: still cooling down
  Ticks(4);
  EXPECT_NE(ch->movementState(), MovementState::Dashing);
  // A dash covers far more than this in the same time, so a small distance confirms that the
  // second tap did nothing.
  EXPECT_LT(Pos().x - x1, 0.5f);
}

// A cast's traits decide what it holds off and whether moving ends it.
TEST_F(CharacterTest, CastsFollowTheirTraits) {
  auto& casts = engine.Get<CastTable>();
  // The fields are the name, the flags for what the cast holds off, and whether moving ends it.
  casts.Define({"Hold", kCastBlocksDash, false});
  casts.Define({"Brief", 0, true});
  EXPECT_EQ(casts.Define({"Hold", kCastBlocksDash, false}), casts.Id("Hold")) << "a name again keeps its id";
  struct Case {
    const char* cast;
    bool dashes;      // the dash starts during the cast
    bool stillCasting;  // after a few ticks in the air
  } cases[] = {
      {"Hold", false, true},
      {"Brief", true, false},
      {"Unknown", false, true},  // a name the game never defined holds off everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cast);
    Place(5.5f, 10.0f);
    Ticks(30);  // any earlier dash has cooled down
    ch->StartCast(c.cast);
    EXPECT_EQ(ch->movementState(), MovementState::Casting);
    // An undefined name has id 0, so IsCasting must answer false for it even though the state is
    // Casting.
    EXPECT_EQ(ch->IsCasting(c.cast), casts.Id(c.cast) != 0);
    EXPECT_EQ(ch->CastBlocks(kCastBlocksDash), !c.dashes);
    if (!c.dashes) {
      Ticks(3);
      EXPECT_EQ(ch->movementState() == MovementState::Casting, c.stillCasting);
      engine.input().Tap("Dash");
      Ticks(2);
      EXPECT_NE(ch->movementState(), MovementState::Dashing);
    } else {
      Ticks(3);
      EXPECT_EQ(ch->movementState() == MovementState::Casting, c.stillCasting) << "falling ends it";
    }
    // Leaving the Casting state has to clear the cast as well, so that its blocks do not outlast
    // it into the next case.
    ch->ChangeMovementState(MovementState::Idle);
    EXPECT_EQ(ch->cast(), nullptr);
    EXPECT_FALSE(ch->CastBlocks(kCastBlocksAll));
  }
}

TEST_F(CharacterTest, CrouchForbidsWalking) {
  Ticks(2);
  Hold("Down");
  // Right is held together with Down, so a speed of exactly 0 means that the crouch overrules the
  // walk.
  Hold("Right");
  Ticks(10);
  EXPECT_EQ(ch->movementState(), MovementState::Crouching);
  EXPECT_EQ(ctrl->speed().x, 0.0f);
  EXPECT_TRUE(ch->animator()->GetBool("Crouching"));
  Hold("Down", false);
  Ticks(10);
  EXPECT_NE(ch->movementState(), MovementState::Crouching);
  // Right is still down, so walking starts again once Down is released.
  EXPECT_GT(ctrl->speed().x, 0.0f);
}

// Uses its own small engine with no floor and no input, since just the link between the character
// and its health matters.
TEST(CharacterHealthTest, RespawnRevivesTheHealth) {
  Engine engine;
  Character* ch = nullptr;
  Health* health = nullptr;
  engine.Build([&] {
    auto* o = engine.CreateObject("Player");
    o->AddComponent<Collider2D>();
    o->AddComponent<CharacterController>();
    ch = o->AddComponent<Character>();
    health = o->AddComponent<Health>();
  });
  engine.Tick();
  ASSERT_EQ(ch->health(), health);
  // Lowered by hand and not by damage, so no death handling is involved. RespawnAt must bring it
  // back to InitialHealth.
  health->CurrentHealth = 1;
  ch->RespawnAt({3, 3}, FacingDirection::Right);
  EXPECT_EQ(health->CurrentHealth, health->InitialHealth);
}

// --- input layer ---

TEST(InputManagerTest, ReadsButtonsMovementAndCanBeSwitchedOff) {
  Engine engine;
  InputManager* in = nullptr;
  engine.Build([&] { in = engine.CreateObject("Input")->AddComponent<InputManager>(); });
  engine.input().SetButton("Jump", true);
  engine.input().SetButton("Left", true);
  engine.input().SetButton("Up", true);
  // Button changes become visible to the manager when the engine ticks, so each group of changes
  // is followed by a tick.
  engine.Tick();
  EXPECT_TRUE(in->Down("Jump"));
  EXPECT_TRUE(in->Held("Jump"));
  EXPECT_EQ(in->PrimaryMovement(), Vec2(-1, 1));
  engine.input().SetButton("Right", true);  // both sides cancel out
  engine.Tick();
  // On the second tick with the button still down, the state moves on from the first press to
  // Held.
  EXPECT_EQ(in->Get("Jump"), ButtonState::Held);
  EXPECT_EQ(in->PrimaryMovement(), Vec2(0, 1));
  in->InputDetectionActive = false;
  // The switch acts on reads at once, without a tick, although Jump is still physically held.
  EXPECT_EQ(in->Get("Jump"), ButtonState::Off);
  EXPECT_EQ(in->PrimaryMovement(), Vec2(0, 0));
  in->InputDetectionActive = true;
  engine.input().SetButton("Jump", false);
  engine.Tick();
  EXPECT_TRUE(in->Up("Jump"));
  // With no list of the game's buttons every id counts; with one, a stray id is logged.
  LogCapture log;
  EXPECT_EQ(in->Get("NoSuchButton"), ButtonState::Off);
  EXPECT_FALSE(log.Contains("NoSuchButton"));
  engine.Get<KnownButtons>().names = {"Jump", "Left", "Right", "Up", "Down"};
  EXPECT_EQ(in->Get("NoSuchButton"), ButtonState::Off);
  EXPECT_TRUE(log.Contains("NoSuchButton"));
  EXPECT_TRUE(in->IsKnownButton("Jump"));
  // Button names are compared with their case, so "jump" is not the known "Jump".
  EXPECT_FALSE(in->IsKnownButton("jump"));
}

TEST(InputManagerTest, CharacterFindsTheSceneInputManager) {
  Engine engine;
  InputManager* in = nullptr;
  Character* ch = nullptr;
  engine.Build([&] {
    in = engine.CreateObject("Input")->AddComponent<InputManager>();
    auto* o = engine.CreateObject("Player");
    o->AddComponent<Collider2D>();
    o->AddComponent<CharacterController>();
    ch = o->AddComponent<Character>();
  });
  // The manager sits on another object and no tick has run, so the link must be made by the time
  // Build returns.
  EXPECT_EQ(ch->inputManager(), in);
}

class TouchControlsTest : public ::testing::Test {
 protected:
  Engine engine;
  TouchControls* touch = nullptr;
  GameObject* left = nullptr;
  GameObject* jumpBtn = nullptr;

  // The buttons are registered after Build has returned, when their objects and images are
  // complete.
  void SetUp() override {
    engine.Build([&] {
      auto* canvas = engine.CreateObject("Canvas");
      canvas->AddComponent<Canvas>();
      touch = canvas->AddComponent<TouchControls>();
      left = MakeButton(canvas, "Left", {10, 200});
      jumpBtn = MakeButton(canvas, "Jump", {300, 200});
    });
    touch->AddButton(left, "Left");
    touch->AddButton(jumpBtn, "Jump");
    touch->AddButton(nullptr, "Dash");  // a missing object: logged, never held
  }
  // The 40 by 40 image is the only size a button has. The fingers in the tests land 10 to 15 units
  // from the button's position on either axis.
  GameObject* MakeButton(GameObject* parent, const char* name, Vec2 at) {
    auto* o = engine.CreateObject(name, parent);
    o->SetLocalPosition({at.x, at.y});
    auto* img = o->AddComponent<Image>();
    img->size = {40, 40};
    return o;
  }
  // The id ties the phases of one finger together, so a later Move or Up must use the id of its
  // Down.
  void Finger(int id, float x, float y, PointerPhase ph) { engine.input().PushPointer({id, x, y, ph}); }
};

TEST_F(TouchControlsTest, TwoFingersHoldTwoButtonsAndReleaseOnLift) {
  LogCapture log;
  Finger(1, 20, 210, PointerPhase::Down);
  Finger(2, 310, 215, PointerPhase::Down);
  engine.Tick();  // the controls see the fingers and write the buttons
  EXPECT_TRUE(touch->IsHeld("Left"));
  EXPECT_TRUE(touch->IsHeld("Jump"));
  EXPECT_FALSE(touch->IsHeld("Dash"));
  engine.Tick();  // the input latches them
  EXPECT_TRUE(engine.input().GetButton("Left"));
  EXPECT_TRUE(engine.input().GetButton("Jump"));
  EXPECT_TRUE(log.Contains("Dash"));

  Finger(2, 310, 215, PointerPhase::Up);
  // The lift takes the same two ticks as the press: one for the controls to write the button and
  // one for the input to latch it.
  engine.Tick();
  engine.Tick();
  // Finger 1 has not moved, so lifting finger 2 must leave its button alone.
  EXPECT_TRUE(engine.input().GetButton("Left"));
  EXPECT_FALSE(engine.input().GetButton("Jump"));

  // A finger sliding off the button releases it.
  Finger(1, 150, 100, PointerPhase::Move);
  engine.Tick();
  engine.Tick();
  EXPECT_FALSE(engine.input().GetButton("Left"));
}

TEST_F(TouchControlsTest, DoesNotFightTheKeyboardAndInactiveButtonsRelease) {
  // The keyboard holds Jump; the touch controls, not touched, leave it alone.
  engine.input().SetButton("Jump", true);
  // Two ticks pass, so a release written by the touch controls would have reached the input by
  // now.
  engine.Tick();
  engine.Tick();
  EXPECT_TRUE(engine.input().GetButton("Jump"));

  engine.input().SetButton("Jump", false);
  Finger(1, 20, 210, PointerPhase::Down);
  engine.Tick();
  engine.Tick();
  ASSERT_TRUE(engine.input().GetButton("Left"));
  // Finger 1 is still down on this spot, so the release can come only from hiding the button.
  left->SetActive(false);  // a hidden button counts as released
  engine.Tick();
  engine.Tick();
  EXPECT_FALSE(engine.input().GetButton("Left"));
  EXPECT_FALSE(touch->IsHeld("Left"));
}

}  // namespace
}  // namespace tz
