/*
 * Checks that pools hand out ready-made objects instead of creating new ones. The pool fills on
 * its first tick or on the first request, whichever comes first. GetPooledGameObject returns an
 * inactive object that the caller must activate, and switching it off gives it back, so the active
 * flag is the only record of what is in use. Poolable switches its object off when its lifetime
 * ends.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"

using namespace tz;

namespace {

// Shared by the counters on all pooled copies, so SetUp sets it back to zero before each test.
int g_awakes = 0;
class AwakeCounter : public Component {
 public:
  void Awake() override { ++g_awakes; }
};

// The lifetime is captured by value because the builder can run long after this function has
// returned.
Prefab Item(const char* name, float lifeTime = 0) {
  return MakePrefab(name, [lifeTime](GameObject& o) {
    o.AddComponent<Poolable>()->LifeTime = lifeTime;
    o.AddComponent<AwakeCounter>();
  });
}

class PoolTest : public ::testing::Test {
 protected:
  Engine engine;
  void SetUp() override { g_awakes = 0; }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
  SimpleObjectPooler* MakeSimple(int size, bool expand, float lifeTime = 0) {
    SimpleObjectPooler* p = nullptr;
    engine.Build([&] {
      p = engine.CreateObject("gun")->AddComponent<SimpleObjectPooler>();
      p->GameObjectToPool = Item("bullet", lifeTime);
      p->PoolSize = size;
      p->PoolCanExpand = expand;
    });
    return p;
  }
};

// The tick fills the pool and the explicit call after it must add nothing. The object count grows
// by 7: five copies, the holder and the staging object.
TEST_F(PoolTest, FillsOnceWithInactiveSleepingCopies) {
  SimpleObjectPooler* p = MakeSimple(5, false);
  const size_t before = engine.ObjectCount();
  Ticks(1);  // Start fills
  p->FillObjectPool();
  ASSERT_EQ(p->pooledObjects().size(), 5u);
  EXPECT_EQ(engine.ObjectCount(), before + 5 + 2);  // copies + holder + staging
  for (auto& r : p->pooledObjects()) EXPECT_FALSE(r->activeSelf());
  EXPECT_EQ(g_awakes, 0);  // nothing wakes before it is handed out
  EXPECT_EQ(p->waitingPool()->parent(), nullptr);
}

TEST_F(PoolTest, HandsOutFreeObjectsThenNothingWithoutAllocatingWhenExhausted) {
  SimpleObjectPooler* p = MakeSimple(3, false);
  std::set<GameObject*> seen;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = p->GetPooledGameObject();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf());
    // Activation marks the object as taken. Without it the pool would still see a free object and
    // could return the same one again.
    o->SetActive(true);
    seen.insert(o);
  }
  EXPECT_EQ(seen.size(), 3u);
  const size_t count = engine.ObjectCount();
  EXPECT_EQ(p->GetPooledGameObject(), nullptr);
  EXPECT_EQ(engine.ObjectCount(), count);
  // Deactivating returns an object to the pool.
  GameObject* back = *seen.begin();
  back->SetActive(false);
  EXPECT_EQ(p->GetPooledGameObject(), back);
}

TEST_F(PoolTest, ExpandablePoolGrowsByOneWhenFull) {
  SimpleObjectPooler* p = MakeSimple(1, true);
  p->GetPooledGameObject()->SetActive(true);
  GameObject* extra = p->GetPooledGameObject();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(p->pooledObjects().size(), 2u);
}

// A lifetime of 0.5 s is 30 ticks: still active after 20, off after 35. After reactivation 20 more
// ticks must not end it, which they would if the old count went on. Destroy only switches the
// object off, so the pool keeps it.
TEST_F(PoolTest, PoolableGoesBackAfterItsLifetimeOrWhenDestroyed) {
  SimpleObjectPooler* p = MakeSimple(2, false, 0.5f);
  GameObject* o = p->GetPooledGameObject();
  o->SetActive(true);
  Ticks(20);
  EXPECT_TRUE(o->activeSelf());
  Ticks(15);
  EXPECT_FALSE(o->activeSelf());
  // Its clock restarts on each activation.
  o->SetActive(true);
  Ticks(20);
  EXPECT_TRUE(o->activeSelf());
  o->GetComponent<Poolable>()->Destroy();
  EXPECT_FALSE(o->activeSelf());
  EXPECT_FALSE(o->IsDestroyed());
  // LifeTime 0 lives forever.
  o->GetComponent<Poolable>()->LifeTime = 0;
  o->SetActive(true);
  Ticks(400);
  EXPECT_TRUE(o->activeSelf());
}

TEST_F(PoolTest, SpawnCompleteListenersRun) {
  SimpleObjectPooler* p = MakeSimple(1, false);
  GameObject* o = p->GetPooledGameObject();
  int calls = 0;
  o->GetComponent<Poolable>()->AddOnSpawnComplete([&] { ++calls; });
  o->GetComponent<Poolable>()->TriggerOnSpawnComplete();
  EXPECT_EQ(calls, 1);
}

// Pool a has two objects, b has one, and c is disabled. The turns give a, b, then a; on the fourth
// request both enabled pools are used up, so nothing comes back. Pool c is still filled, and an
// index out of range gives an empty list.
TEST_F(PoolTest, MultiplePoolerHandsOutInSequenceSkippingDisabledAndExhaustedEntries) {
  MultipleObjectPooler* p = nullptr;
  engine.Build([&] {
    p = engine.CreateObject("gun")->AddComponent<MultipleObjectPooler>();
    p->Pool = {{Item("a"), 2, false, true}, {Item("b"), 1, false, true}, {Item("c"), 2, false, false}};
  });
  auto take = [&]() -> std::string {
    GameObject* o = p->GetPooledGameObject();
    if (!o) return "-";
    o->SetActive(true);
    return o->name();
  };
  std::string order;
  for (int i = 0; i < 4; ++i) order += take();
  EXPECT_EQ(order, "aba-");  // c disabled; b then a run out
  EXPECT_EQ(p->pooledObjects(2).size(), 2u);
  EXPECT_TRUE(p->pooledObjects(9).empty());
}

TEST_F(PoolTest, RandomMultiplePoolerStillReturnsPooledObjects) {
  MultipleObjectPooler* p = nullptr;
  engine.Build([&] {
    p = engine.CreateObject("gun")->AddComponent<MultipleObjectPooler>();
    p->Sequential = false;
    p->Pool = {{Item("a"), 3, false, true}, {Item("b"), 3, false, true}};
  });
  int got = 0;
  // Random picks must not give up when they hit an exhausted entry while the other still has
  // objects, so exactly 3 + 3 come out. The assertion ends the loop if the pool never runs dry.
  while (GameObject* o = p->GetPooledGameObject()) {
    o->SetActive(true);
    ++got;
    ASSERT_LE(got, 6);
  }
  EXPECT_EQ(got, 6);
}

TEST_F(PoolTest, MissingTemplateLogsAndHandsOutNothing) {
  LogCapture log;
  SimpleObjectPooler* p = MakeSimple(3, true);
  p->GameObjectToPool = nullptr;
  EXPECT_EQ(p->GetPooledGameObject(), nullptr);
  EXPECT_TRUE(log.Contains("no template"));
}

}  // namespace
