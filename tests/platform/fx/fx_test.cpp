/*
 * Drives tweens, feedback items and bullets through a real engine one tick at a time and checks
 * the state they leave on ordinary components, with no window opened here. A test builds objects,
 * starts an effect, advances time by a number of ticks and then reads colours, positions or
 * counters. The tick counts stand for seconds at 60 ticks each, chosen to land clearly before or
 * after the moment under test. Flash and shake are read through static calls, while particles
 * belong to the player that spawned them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/fx/BulletEmitter.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/ScreenFlash.h"
#include "platform/fx/Tween.h"

using namespace tz;

namespace {

// GoogleTest builds a new fixture for each test, so objects and time scale set on one engine do
// not carry over to the next test.
class FxTest : public ::testing::Test {
 protected:
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
  Engine engine;
};

// ---------------------------------------------------------------- tweens

TEST_F(FxTest, TweenEndValuesPerType) {
  struct Case {
    TweenType type;
    Ease ease;
  };
  for (Case c : {Case{TweenType::Fade, Ease::Linear}, Case{TweenType::Move, Ease::OutQuad},
                 Case{TweenType::Scale, Ease::OutBack}, Case{TweenType::Color, Ease::InOutSine}}) {
    // The cases share the same checks, so the type number is what tells a failing case apart.
    SCOPED_TRACE(static_cast<int>(c.type));
    GameObject* o = engine.CreateObject("T");
    auto* img = o->AddComponent<Image>();
    auto* tw = o->AddComponent<TweenAnimation>();
    tw->type = c.type;
    tw->ease = c.ease;
    tw->duration = 0.5f;
    // All three from/to pairs are filled in for every case; the switch below checks just the
    // property that the type drives.
    tw->fromAlpha = 1;
    tw->toAlpha = 0;
    tw->fromVec = {0, 0, 0};
    tw->toVec = {2, 3, 1};
    tw->fromColor = Tint::White();
    tw->toColor = {1, 0, 0, 0.5f};
    tw->Restart();
    EXPECT_TRUE(tw->IsPlaying());
    // 0.5 s is 30 ticks, so 40 leaves a margin. The tween has to stop on its target value, also
    // with OutBack, whose curve goes past the target on the way.
    Ticks(40);
    EXPECT_FALSE(tw->IsPlaying());
    switch (c.type) {
      case TweenType::Fade: EXPECT_FLOAT_EQ(img->color.a, 0); break;
      case TweenType::Move: EXPECT_EQ(o->localPosition(), Vec3(2, 3, 1)); break;
      case TweenType::Scale: EXPECT_EQ(o->localScale(), Vec3(2, 3, 1)); break;
      case TweenType::Color: EXPECT_EQ(img->color, (Tint{1, 0, 0, 0.5f})); break;
    }
  }
}

TEST_F(FxTest, FadeActsOnTextAndSpriteAndRunsOnUnscaledTime) {
  GameObject* o = engine.CreateObject("T");
  auto* txt = o->AddComponent<Text>();
  auto* sr = o->AddComponent<SpriteRenderer>();
  auto* tw = o->AddComponent<TweenAnimation>();
  tw->duration = 0.2f;
  tw->fromAlpha = 0;
  tw->toAlpha = 1;
  engine.time().timeScale = 0;  // paused game: UI tweens still run
  tw->Restart();
  // No tick has run yet, so Restart itself must have written the start value.
  EXPECT_FLOAT_EQ(txt->color.a, 0);
  // 6 ticks are 0.1 s, half of the 0.2 s duration. The bounds are wide because the test sets no
  // ease. Ten more ticks make 16, past the 12 needed.
  Ticks(6);
  EXPECT_GT(txt->color.a, 0.2f);
  EXPECT_LT(txt->color.a, 0.8f);
  Ticks(10);
  EXPECT_FLOAT_EQ(txt->color.a, 1);
  EXPECT_FLOAT_EQ(sr->color.a, 1);

  tw->unscaledTime = false;  // a game-time tween holds while paused
  tw->Restart();
  // 20 ticks would outlast the 12 tick duration, so alpha 0 while still playing means the tween
  // was held, not finished.
  Ticks(20);
  EXPECT_FLOAT_EQ(txt->color.a, 0);
  EXPECT_TRUE(tw->IsPlaying());
}

TEST_F(FxTest, RestartAndPlayByIdReachChildrenAndCountMatches) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* child = engine.CreateObject("Child", root);
  auto add = [](GameObject* o, const char* id) {
    o->AddComponent<Image>();
    auto* t = o->AddComponent<TweenAnimation>();
    t->id = id;
    t->duration = 0.1f;
    return t;
  };
  auto* a = add(root, "fade1");
  auto* b = add(root, "pulse");
  auto* c = add(child, "fade1");
  // The count is of tweens whose id matches, in the object and below it: a on the root and c on
  // the child. b sits on the root too, but has another id and must stay stopped.
  EXPECT_EQ(TweenAnimation::RestartById(root, "fade1"), 2);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(TweenAnimation::RestartById(root, "none"), 0);
  EXPECT_EQ(TweenAnimation::RestartById(nullptr, "fade1"), 0);

  // Play resumes a paused tween where it stood; Play after the end starts again.
  Ticks(3);
  // 3 ticks are half of the 0.1 s duration, so the pause catches the tween midway. b never runs,
  // so nothing else moves the root's alpha.
  a->Pause();
  float held = root->GetComponent<Image>()->color.a;
  Ticks(3);
  EXPECT_FLOAT_EQ(root->GetComponent<Image>()->color.a, held);
  // c was never paused and is counted all the same: the result tells how many matched, not how
  // many were resumed.
  EXPECT_EQ(TweenAnimation::PlayById(root, "fade1"), 2);
  Ticks(20);
  EXPECT_TRUE(a->IsComplete());
  a->Play();
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_FLOAT_EQ(root->GetComponent<Image>()->color.a, 0);
}

TEST_F(FxTest, OnCompleteDelayLoopsAndComplete) {
  GameObject* o = engine.CreateObject("T");
  auto* img = o->AddComponent<Image>();
  auto* tw = o->AddComponent<TweenAnimation>();
  // In ticks: 12 of delay, 6 forward, 6 back, so the end comes at 24. The checks fall at 11
  // (delay), 20 (2 ticks into the way back) and 40 (over).
  tw->duration = 0.1f;
  tw->delay = 0.2f;
  tw->loops = 1;
  tw->yoyo = true;
  int done = 0;
  tw->onComplete.push_back([&] { ++done; });
  tw->Restart();
  Ticks(11);  // still inside the delay
  EXPECT_FLOAT_EQ(img->color.a, 0);
  Ticks(9);   // first pass over, the yoyo pass runs back
  EXPECT_EQ(done, 0);
  Ticks(20);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(img->color.a, 0);  // a yoyo of two passes ends where it began

  tw->loops = -1;
  tw->Restart();
  // About 3.3 s, room for some thirty passes. An endless tween reports none of them as completion;
  // it takes the Complete call below to end it and notify.
  Ticks(200);
  EXPECT_TRUE(tw->IsPlaying());
  EXPECT_EQ(done, 1);
  tw->Complete();
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(tw->IsPlaying());
  tw->Complete();  // already complete: no second notification
  EXPECT_EQ(done, 2);
}

TEST_F(FxTest, AutoPlayRestartsWhenEnabled) {
  GameObject* o = nullptr;
  TweenAnimation* tw = nullptr;
  engine.Build([&] {
    o = engine.CreateObject("T");
    o->AddComponent<Image>();
    tw = o->AddComponent<TweenAnimation>();
    tw->autoPlay = true;
  });
  EXPECT_TRUE(tw->IsPlaying());
  // Finishing the tween first means that only switching the object off and on can set it playing
  // again.
  tw->Complete();
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(tw->IsPlaying());
}

// A tween can only start and end exactly on its from and to values if each curve maps 0 to 0 and 1
// to 1. In between a curve may leave that range, as OutBack does.
TEST(Ease, EndpointsFixed) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutSine}) {
    EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-5);
    EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-5);
  }
  EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1);  // overshoots
}

// ---------------------------------------------------------------- feedbacks

TEST_F(FxTest, FeedbackPlaysEveryItemKindHeadless) {
  LogCapture log;
  int spawned = 0;
  Prefab spark = MakePrefab("Spark", [&](GameObject&) { ++spawned; });
  GameObject* o = engine.CreateObject("Fx");
  o->SetPosition({4, 2, 0});
  auto* fb = o->AddComponent<FeedbackPlayer>();
  fb->items = {FeedbackSound{"hit", 0.5f},
               FeedbackFlash{{1, 0, 0, 0.8f}, 0.5f},
               FeedbackParticles{"spark", 6, 2, 0.5f},
               FeedbackCameraShake{0.3f, 0.5f},
               FeedbackSpawn{spark, {0, 1, 0}},
               FeedbackLog{"feedback played"}};
  fb->PlayFeedbacks();
  EXPECT_EQ(fb->playCount, 1);
  EXPECT_TRUE(log.Has("feedback played"));
  EXPECT_EQ(spawned, 1);
  GameObject* sp = engine.Find("Spark");
  ASSERT_NE(sp, nullptr);
  // The spawn offset is added to the player's position: (4, 2, 0) + (0, 1, 0) = (4, 3, 0).
  EXPECT_EQ(sp->position(), Vec3(4, 3, 0));
  EXPECT_TRUE(fb->IsPlaying());
  EXPECT_NEAR(ScreenFlash::Current().alpha, 0.8f, 1e-4);
  EXPECT_TRUE(CameraShake::Active());
  EXPECT_EQ(fb->particles().ActiveCount(), 6);

  Ticks(12);  // 0.2 s: the flash is decaying, particles fly outward from the position
  float a = ScreenFlash::Current().alpha;
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 0.8f);
  GameObject* p = engine.Find("Particle");
  ASSERT_NE(p, nullptr);
  // Measured as a distance, so it does not matter which of the six particles Find returned or
  // which way it flew.
  EXPECT_GT((p->position() - Vec3(4, 2, 0)).Length(), 0.2f);

  // 12 + 30 ticks are 0.7 s, past the 0.5 s of the flash, the shake and the particles. The shake
  // offset must return to exactly zero, or the view would stay displaced.
  Ticks(30);  // everything has run out
  EXPECT_FALSE(fb->IsPlaying());
  EXPECT_FLOAT_EQ(ScreenFlash::Current().alpha, 0);
  EXPECT_EQ(CameraShake::Offset(), Vec2());
  EXPECT_EQ(fb->particles().ActiveCount(), 0);
}

TEST_F(FxTest, FeedbackParticlePoolIsReusedAndPositionsHonoured) {
  GameObject* o = engine.CreateObject("Fx");
  auto* fb = o->AddComponent<FeedbackPlayer>();
  fb->items = {FeedbackParticles{"spark", 8, 2, 0.3f}};
  fb->PlayFeedbacks({10, 5, 0});
  // Taken after the first play, when the pool already holds its 8 particles; later plays must not
  // raise it.
  size_t objects = engine.ObjectCount();
  for (int i = 0; i < 5; ++i) {
    // 30 ticks are 0.5 s, longer than the 0.3 s the particles live, so all 8 are free again before
    // the next play. Shorter waits would make the pool grow.
    Ticks(30);
    fb->PlayFeedbacks({10, 5, 0});
  }
  EXPECT_EQ(engine.ObjectCount(), objects);  // no new objects after warm-up
  EXPECT_EQ(fb->particles().CreatedCount(), 8);

  fb->items = {FeedbackParticles{"spark", 1000, 2, 0.3f}};  // capped by the pool
  fb->PlayFeedbacks();
  EXPECT_EQ(fb->particles().CreatedCount(), ParticlePool::kCapacity);
  fb->StopFeedbacks();
  // No tick runs between the stop and this check, so StopFeedbacks must clear the live particles
  // itself.
  EXPECT_EQ(fb->particles().ActiveCount(), 0);
  EXPECT_FALSE(fb->IsPlaying());
}

TEST_F(FxTest, FeedbackBadItemsAreLoggedAndSkipped) {
  LogCapture log;
  GameObject* o = engine.CreateObject("Fx");
  auto* fb = o->AddComponent<FeedbackPlayer>();
  // The log item comes last on purpose: its line shows that the bad items before it did not end
  // the run, which still counts as one play.
  fb->items = {FeedbackSpawn{nullptr, {}}, FeedbackSound{"no-such-clip", 1}, FeedbackLog{"after"}};
  fb->PlayFeedbacks();
  EXPECT_TRUE(log.Contains("spawn item without a prefab"));
  EXPECT_TRUE(log.Has("after"));
  EXPECT_EQ(fb->playCount, 1);

  fb->items = {FeedbackFlash{{1, 1, 1, 1}, 1}, FeedbackCameraShake{0.5f, 1}};
  fb->PlayFeedbacks();
  fb->StopFeedbacks();
  EXPECT_FALSE(ScreenFlash::Active());
  EXPECT_FALSE(CameraShake::Active());
}

TEST_F(FxTest, WeakerShakeDoesNotReplaceStrongerOne) {
  CameraShake::Trigger(1.0f, 1.0f);
  CameraShake::Trigger(0.1f, 5.0f);
  // 66 ticks are 1.1 s. Had the second call taken over, its 5 s would still have 3.9 s to run.
  Ticks(66);  // the strong one (1 s) is over; the weak one never took its place
  EXPECT_FALSE(CameraShake::Active());
}


// ---------------------------------------------------------------- bullets

// A bullet is a body like any other: whatever reads it as a Body2D (riders,
// contact code, the physics step) sees the velocity the emitter aimed it with.
TEST_F(FxTest, EmittedBulletMovesByItsBodyVelocity) {
  GameObject* o = engine.CreateObject("Emitter");
  o->SetPosition({2, 3, 0});
  auto* em = o->AddComponent<BulletEmitter>();
  // A life of 5 s keeps the shot active well beyond the half second this test lets it fly.
  em->BulletTemplate = MakePrefab("Shot", [](GameObject& b) { b.AddComponent<Bullet>()->LifeTime = 5; });
  em->PoolSize = 2;
  em->Speed = 6;
  em->FacingRight = false;
  Ticks(1);
  ASSERT_EQ(em->Shoot(), 1);
  GameObject* shot = nullptr;
  // The pool may hold idle bullets beside the fired one, so the active one is picked out; a
  // reference may also yield null.
  for (auto& r : em->bullets())
    if (GameObject* b = r.Get(); b && b->activeSelf()) shot = b;
  ASSERT_NE(shot, nullptr);
  // This compiles because Bullet is itself a Body2D, so the velocity read here is the bullet's own
  // and not a copy beside it.
  Body2D* body = shot->GetComponent<Bullet>();
  EXPECT_FLOAT_EQ(body->velocity.x, -6);
  EXPECT_FLOAT_EQ(body->velocity.y, 0);

  body->velocity = {0, 3};  // a push through the body is what the bullet flies by
  // 30 ticks are 0.5 s, so y goes from 3 to 3 + 3 * 0.5 = 4.5. x staying at 2 shows that nothing
  // of the old -6 remains, and the exact height that no other force acts on the shot.
  Ticks(30);
  EXPECT_NEAR(shot->position().x, 2, 1e-3);
  EXPECT_NEAR(shot->position().y, 4.5f, 1e-3);
}

}  // namespace
