/*
 * Runs level objects inside a real Engine for a counted number of ticks, then compares positions,
 * flags and logs with values worked out by hand. A tick is 1/60 s, so tick counts double as times.
 * Objects are assembled in a Build callback and only then ticked. Table tests make a local Engine
 * per case so that no object or tile of one case can touch the next, while the other tests share
 * the fixture's engine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/AIWalk.h"
#include "platform/framework/BonusBlock.h"
#include "platform/framework/Bounce.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/MovingPlatform.h"

using namespace tz;
using C = MovingPlatform::CycleOptions;

namespace {

class LevelObjectTest : public ::testing::Test {
 protected:
  Engine engine;
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
};

// The platform covers 2/60 unit per tick, so a 2-unit side takes 60 ticks. After 90 ticks it has
// gone 3 units, 2 out and 1 back, hence x = 1. In the loop, 180 ticks are 6 units: 4 along two
// sides and 2 down the diagonal from (2,2), which takes the square root of 2 off both coordinates.
TEST_F(LevelObjectTest, MovingPlatformFollowsItsPathPerCycleOption) {
  struct Case {
    const char* name;
    C cycle;
    std::vector<Vec3> path;
    int ticks;
    Vec3 expect;
    bool ended;
  } cases[] = {
      {"back and forth, half way", C::BackAndForth, {{0, 0}, {2, 0}}, 30, {1, 0}, false},
      {"back and forth, on the way back", C::BackAndForth, {{0, 0}, {2, 0}}, 90, {1, 0}, false},
      {"back and forth, home", C::BackAndForth, {{0, 0}, {2, 0}}, 120, {0, 0}, false},
      {"loop, third corner", C::Loop, {{0, 0}, {2, 0}, {2, 2}}, 120, {2, 2}, false},
      {"loop, closing side", C::Loop, {{0, 0}, {2, 0}, {2, 2}}, 180, {2 - std::sqrt(2.0f), 2 - std::sqrt(2.0f)}, false},
      {"only once stops at the end", C::OnlyOnce, {{0, 0}, {2, 0}}, 180, {2, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    MovingPlatform* p = nullptr;
    local.Build([&] {
      GameObject* o = local.CreateObject("platform");
      // The start is not the origin, so the checks below also prove that path points are offsets
      // from where the platform was placed.
      o->SetPosition({10, 5});
      o->AddComponent<Collider2D>()->size = {2, 0.5f};
      p = o->AddComponent<MovingPlatform>();
      p->PathElements = c.path;
      p->CycleOption = c.cycle;
    });
    for (int t = 0; t < c.ticks; ++t) local.Tick();
    Vec3 pos = p->gameObject()->position();
    EXPECT_NEAR(pos.x, 10 + c.expect.x, 1e-3);
    EXPECT_NEAR(pos.y, 5 + c.expect.y, 1e-3);
    EXPECT_EQ(p->endReached(), c.ended);
  }
}

// No path is given, so the step of 2/60 along +x comes from the component's defaults; changing the
// default path or speed breaks this test.
TEST_F(LevelObjectTest, MovingPlatformWaitsUntilAllowedAndReportsItsStep) {
  MovingPlatform* p = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("platform");
    o->AddComponent<Collider2D>();
    p = o->AddComponent<MovingPlatform>();
    p->CanMove = false;
  });
  Ticks(30);
  EXPECT_EQ(p->gameObject()->position(), Vec3(0, 0, 0));
  EXPECT_EQ(p->lastDelta(), Vec2(0, 0));
  p->AuthorizeMovement();
  Ticks(1);
  EXPECT_NEAR(p->lastDelta().x, 2.0f / 60, 1e-5);
  EXPECT_NEAR(p->gameObject()->position().x, 2.0f / 60, 1e-5);
  // The step must drop to zero on the first tick after the ban; a stale lastDelta would still
  // report motion for a platform that stands still.
  p->ForbidMovement();
  Ticks(1);
  EXPECT_EQ(p->lastDelta(), Vec2(0, 0));
  EXPECT_EQ(p->order, -10);
}

// A block at (0, 5) and a "Player" body under it that jumps into it.
struct BlockRig {
  BonusBlock* block = nullptr;
  Body2D* player = nullptr;
};

// Builds without ticking, so a test can still change the block before its first tick. The Animator
// is there because the block's "Hit" flag is read back from it, and the prefab's empty builder
// leaves a coin with nothing but the name that Coins looks for.
BlockRig MakeBlock(Engine& e, int hits, bool animate) {
  BlockRig r;
  e.Build([&] {
    GameObject* b = e.CreateObject("block");
    b->SetPosition({0, 5});
    b->AddComponent<Collider2D>()->size = {1, 1};
    b->AddComponent<Animator>();
    r.block = b->AddComponent<BonusBlock>();
    r.block->NumberOfAllowedHits = hits;
    r.block->AnimateSpawn = animate;
    r.block->ItemToSpawn = MakePrefab("coin", [](GameObject&) {});
    GameObject* p = e.CreateObject("player");
    p->SetTag("Player");
    p->SetPosition({0, 2});
    p->AddComponent<Collider2D>()->size = {0.8f, 1};
    r.player = p->AddComponent<Body2D>();
  });
  return r;
}

// Looks at root objects only, so a coin parented to something else would not be counted.
int Coins(Engine& e) {
  int n = 0;
  for (GameObject* o : e.roots()) n += o->name() == "coin";
  return n;
}

TEST_F(LevelObjectTest, BonusBlockGivesOneItemPerBumpWhileHitsRemain) {
  BlockRig r = MakeBlock(engine, 2, true);
  Ticks(1);
  EXPECT_EQ(r.block->RemainingHits, 2);
  EXPECT_NEAR(r.block->boxSize().y, 1, 1e-5);
  // Three bumps meet two allowed hits: RemainingHits goes 2, 1, 0 and stays 0, and the third bump
  // yields no coin. Being pressed against the block for the rest of the 40 ticks must count as one
  // hit, so the player is moved away before the next rise.
  for (int bump = 0; bump < 3; ++bump) {
    r.player->gameObject()->SetPosition({0, 2});
    r.player->velocity = {0, 6};
    Ticks(40);  // rises, stays pressed against the block
    r.player->velocity = {0, 0};
    r.player->gameObject()->SetPosition({0, 0});
    Ticks(2);  // leaves the zone
  }
  EXPECT_EQ(Coins(engine), 2);
  EXPECT_EQ(r.block->RemainingHits, 0);
  EXPECT_TRUE(r.block->Hit);
  EXPECT_TRUE(r.block->gameObject()->GetComponent<Animator>()->GetBool("Hit"));
}

// Calls SpawnItem directly, without a bump. An animated item starts at the block's own y of 5 and
// has reached 7 within 40 ticks; without animation it is at 6 as soon as the call returns.
TEST_F(LevelObjectTest, SpawnedItemRisesAboveTheBlockOrAppearsAtOnce) {
  for (bool animate : {true, false}) {
    SCOPED_TRACE(animate ? "animated" : "at once");
    Engine local;
    BlockRig r = MakeBlock(local, 1, animate);
    local.Tick();
    GameObject* item = r.block->SpawnItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(r.block->RemainingHits, 1);  // SpawnItem does not count hits
    if (animate) {
      EXPECT_NEAR(item->position().y, 5, 1e-4);
      for (int t = 0; t < 40; ++t) local.Tick();
      EXPECT_NEAR(item->position().y, 5 + 1 + 1, 1e-4);
    } else {
      EXPECT_NEAR(item->position().y, 6, 1e-4);
    }
  }
}

TEST_F(LevelObjectTest, BonusBlockWithoutItemLogs) {
  LogCapture log;
  BlockRig r = MakeBlock(engine, 1, true);
  r.block->ItemToSpawn = nullptr;
  Ticks(1);
  EXPECT_EQ(r.block->HitFromBelow(), nullptr);
  EXPECT_TRUE(log.Contains("no item to spawn"));
}

// Drops a body from y = 3 onto a solid row for 240 ticks, or 4 s. The peak is taken over the whole
// run, so a bounce that gained height over the drop would fail the upper bound.
TEST_F(LevelObjectTest, BounceSendsALandedBodyUpAgainWeakerEachTime) {
  engine.physics().tiles.Resize(10, 10);
  for (int x = 0; x < 10; ++x) engine.physics().tiles.Set(x, 0, TileKind::Solid);
  Bounce* b = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("drop");
    o->SetPosition({5, 3});
    o->AddComponent<Collider2D>()->size = {0.5f, 0.5f};
    o->AddComponent<Body2D>();
    b = o->AddComponent<Bounce>();
  });
  float highest = 0;
  for (int t = 0; t < 240; ++t) {
    engine.Tick();
    highest = std::max(highest, b->gameObject()->position().y);
    EXPECT_GE(b->gameObject()->position().y, 1.0f);  // never through the floor
  }
  EXPECT_GE(b->bounces(), 2);
  EXPECT_LE(highest, 3.0f + 1e-3f);
}

// A walking AI on a floor of tiles.
AIWalk* MakeWalker(Engine& e, Vec3 pos) {
  AIWalk* w = nullptr;
  e.Build([&] {
    GameObject* o = e.CreateObject("walker");
    o->SetPosition(pos);
    o->AddComponent<Collider2D>()->size = {0.8f, 0.8f};
    o->AddComponent<CharacterController>();
    o->AddComponent<Character>()->characterType = CharacterType::AI;
    w = o->AddComponent<AIWalk>();
  });
  return w;
}

// The walker starts at x = 5.5 and has 5 s to meet the obstacle. The wall column begins at x = 9,
// so its position must stay below 9. In the ledge case the last floor tile is 8 and the floor ends
// at 9; the limit of 9.5 lets the position pass the edge by less than half a unit.
TEST_F(LevelObjectTest, WalkerTurnsAtAWallAndAtALedge) {
  struct Case {
    const char* name;
    int floorEnd;  // floor tiles x < floorEnd
    int wallX;     // -1: none
    float maxX;    // the walker never gets past this
  } cases[] = {
      {"wall", 30, 9, 9.0f},
      {"ledge", 9, -1, 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine local;
    local.physics().tiles.Resize(30, 10);
    for (int x = 0; x < c.floorEnd; ++x) local.physics().tiles.Set(x, 0, TileKind::Solid);
    if (c.wallX >= 0)
      for (int y = 1; y < 4; ++y) local.physics().tiles.Set(c.wallX, y, TileKind::Solid);
    AIWalk* w = MakeWalker(local, {5.5f, 1.45f});
    float maxX = 0;
    bool turned = false;
    for (int t = 0; t < 300; ++t) {
      local.Tick();
      maxX = std::max(maxX, w->gameObject()->position().x);
      // Latches, because by the last tick the walker may have turned round again.
      turned = turned || w->direction() < 0;
    }
    EXPECT_TRUE(turned);
    EXPECT_LT(maxX, c.maxX);
    EXPECT_GT(w->gameObject()->position().y, 1.0f);  // still on the floor
    EXPECT_FALSE(w->gameObject()->GetComponent<Character>()->isFacingRight() && w->direction() < 0);
  }
}

// With Range 1 around the start x of 10, the flyer must stay within 9 to 11 on all 120 ticks, with
// a little slack for float rounding, and must have faced left at least once.
TEST_F(LevelObjectTest, FlyerPatrolsWithinRangeAndFacesItsWay) {
  AIFly* f = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("bat");
    o->SetPosition({10, 5});
    f = o->AddComponent<AIFly>();
    f->Range = 1;
  });
  bool sawLeft = false;
  for (int t = 0; t < 120; ++t) {
    engine.Tick();
    float x = f->gameObject()->position().x;
    EXPECT_LE(x, 11 + 1e-4);
    EXPECT_GE(x, 9 - 1e-4);
    sawLeft = sawLeft || !f->facingRight;
  }
  EXPECT_TRUE(sawLeft);
}

}  // namespace
