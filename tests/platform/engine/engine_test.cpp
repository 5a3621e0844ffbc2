/*
 * Drives a whole engine tick by tick and checks what its users can observe: callback order, the
 * lifetime of objects and handles, delayed calls, routines, scenes, physics, input and button
 * clicks. Most tests share a fixture that owns the engine and an event list, which recording
 * components reach through a global pointer set for the length of one test. A test builds objects,
 * advances ticks and compares the list or the objects' state. Ticks stand for time, sixty to the
 * second. Requested destruction and scene switches take effect at the end of a tick, so many
 * checks depend on which side of a Tick they stand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

using namespace tz;

namespace {

// Global because the engine constructs the components and may call Awake before AddComponent
// returns, too early to hand them a list. Null outside an EngineTest body.
std::vector<std::string>* g_events = nullptr;

// Records every callback it receives.
class Probe : public Component {
 public:
  // Prefix of each recorded event. An id assigned after AddComponent on an active object comes too
  // late for Awake and OnEnable, which are then logged under "p"; inside Build it is in time.
  std::string id = "p";
  int updates = 0;
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override {
    // Only the first Update is logged, so expected lists stay the same length however many ticks
    // run; `updates` still counts them all.
    if (updates++ == 0) Rec("Update");
  }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  void OnTriggerEnter2D(Collider2D* other) override { Rec("Enter:" + other->gameObject()->name()); }
  void OnTriggerExit2D(Collider2D* other) override { Rec("Exit:" + other->gameObject()->name()); }
  void Rec(const std::string& e) {
    // The check matters at the end of a test: TearDown clears the pointer before the fixture's
    // engine is destroyed, and the OnDestroy calls of that teardown still arrive here.
    if (g_events) g_events->push_back(id + "." + e);
  }
};

class Counter : public Component {
 public:
  int calls = 0;
  int steps = 0;
  // Invoke and CancelInvoke take a method by its string, so Hit has to be bound under that name
  // first.
  Counter() { Bind<&Counter::Hit>("Hit"); }
  void Hit() { ++calls; }
  // Counts before it waits, so `steps` is one ahead of the waits completed. It has no end of its
  // own: deactivating or destroying the object stops it.
  Routine Steps(double wait) {
    for (;;) {
      ++steps;
      co_await WaitSeconds(wait);
    }
  }
  Routine Frames() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override { g_events = nullptr; }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
  std::vector<std::string> events;
  // Declared after `events`, so it is destroyed first.
  Engine engine;
};

TEST_F(EngineTest, CallbackOrderAndStartBeforeFirstUpdate) {
  GameObject* o = engine.CreateObject("o");
  o->AddComponent<Probe>();
  // On an active object both callbacks have run by the time AddComponent returns; Start is left
  // for the next tick.
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  engine.Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
  o->SetActive(false);
  o->SetActive(true);
  engine.Destroy(o);
  EXPECT_EQ(events.back(), "p.OnEnable");  // destruction waits for the end of the frame
  engine.Tick();
  // The last four events are the off and on toggle, reported at once and with no second Start,
  // then the pair that destruction adds at the end of the tick.
  std::vector<std::string> tail(events.end() - 4, events.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(EngineTest, BuildDefersAwakeUntilFieldsAreSet) {
  Probe* p = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("o");
    p = o->AddComponent<Probe>();
    EXPECT_TRUE(events.empty());
    p->id = "configured";
  });
  // Awake ran when the Build callback returned, so it already saw the id set inside it.
  EXPECT_EQ(events.front(), "configured.Awake");
}

TEST_F(EngineTest, InactiveObjectWakesOnActivationAndSkipsUpdates) {
  GameObject* o = engine.CreateObject("o");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  // Added to an inactive object, the component gets no callback at all, not even Awake, until the
  // object is activated.
  Ticks(3);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(p->updates, 0);
  o->SetActive(true);
  engine.Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
  // A child of an inactive parent is inactive in the hierarchy.
  GameObject* child = engine.CreateObject("c", o);
  o->SetActive(false);
  // Switching off the parent leaves the child's own flag alone; only the answer that takes its
  // ancestors into account changes.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(EngineTest, DestroyedHandlesReadAbsent) {
  GameObject* o = engine.CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  // Unlike the raw pointers `o` and `c`, which must not be used after the tick that destroys them,
  // a Ref can still be asked and then reads as empty.
  Ref<Counter> rc(c);
  Ref<GameObject> ro(o);
  engine.Destroy(o);
  EXPECT_TRUE(rc);  // still there until the end of the frame
  engine.Tick();
  EXPECT_FALSE(rc);
  EXPECT_FALSE(ro);
  EXPECT_EQ(rc.Get(), nullptr);
  // A new object reusing the slot does not revive the old handle.
  GameObject* o2 = engine.CreateObject("o2");
  o2->AddComponent<Counter>();
  EXPECT_FALSE(rc);
  EXPECT_FALSE(ro);
}

TEST_F(EngineTest, DelayedCallsFireOnTimeAndDieWithTheirComponent) {
  GameObject* o = engine.CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  c->Invoke("Hit", 0.5f);
  // 29 ticks are 0.483 s, just short of the delay.
  Ticks(29);
  EXPECT_EQ(c->calls, 0);
  engine.Tick();  // 30 ticks = 0.5 s
  EXPECT_EQ(c->calls, 1);

  c->Invoke("Hit", 0.1f);
  c->Invoke("Hit", 0.2f);
  // Cancels both waiting calls of that name, not just the nearest. The 20 ticks that follow (0.333
  // s) run past both due times.
  c->CancelInvoke("Hit");
  Ticks(20);
  EXPECT_EQ(c->calls, 1);

  LogCapture log;
  // An unbound name is reported by Invoke itself, not when the delay runs out.
  c->Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(log.Contains("NoSuchMethod"));

  c->Invoke("Hit", 0.2f);
  engine.Destroy(c);
  Ticks(30);
  // Looks at the engine's queue because `c` no longer exists and its counter can't be read.
  EXPECT_EQ(engine.PendingInvokes(), 0u);
}

// Delayed calls differ here from routines, which deactivation ends.
TEST_F(EngineTest, DelayedCallsKeepRunningOnInactiveObjects) {
  GameObject* o = engine.CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  c->Invoke("Hit", 0.1f);
  o->SetActive(false);
  Ticks(10);
  EXPECT_EQ(c->calls, 1);
}

TEST_F(EngineTest, RoutinesWaitAndStopWithDeactivationOrDestruction) {
  GameObject* o = engine.CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  c->StartRoutine(c->Steps(0.25));
  EXPECT_EQ(c->steps, 1);  // runs at once up to its first wait
  Ticks(15);
  EXPECT_EQ(c->steps, 2);
  o->SetActive(false);
  // One second, time for four more steps if the routine were still alive.
  Ticks(60);
  EXPECT_EQ(c->steps, 2);
  EXPECT_EQ(engine.RunningRoutines(), 0u);
  // Deactivation ended the old routine rather than pausing it, so a new one has to be started.
  o->SetActive(true);
  c->StartRoutine(c->Frames());
  Ticks(3);
  // 2 steps from before, 1 as Frames starts, then 1 on each of 3 ticks.
  EXPECT_EQ(c->steps, 6);
  engine.Destroy(o);
  engine.Tick();
  EXPECT_EQ(engine.RunningRoutines(), 0u);
}

TEST_F(EngineTest, TimeScaleZeroHoldsGameTime) {
  GameObject* o = engine.CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  c->Invoke("Hit", 0.1f);
  c->StartRoutine(c->Steps(0.1));
  engine.time().timeScale = 0;
  double t0 = engine.time().time;
  // Two seconds of unscaled time; the 1.9 below leaves room for rounding.
  Ticks(120);
  EXPECT_EQ(engine.time().time, t0);
  EXPECT_GT(engine.time().unscaledTime, 1.9);
  EXPECT_EQ(c->calls, 0);
  EXPECT_EQ(c->steps, 1);
  engine.time().timeScale = 1;
  // 0.1 s of game time. None of either delay was used up while time stood still, so both come due
  // only now.
  Ticks(6);
  EXPECT_EQ(c->calls, 1);
  EXPECT_EQ(c->steps, 2);
}

TEST_F(EngineTest, ScenesLoadByNameKeepPersistentObjectsAndRefuseUnknownNames) {
  int built = 0;
  engine.scenes().Register("A", [&](Engine& e) {
    ++built;
    e.CreateObject("fromA");
  });
  // Switches at once, whereas LoadScene only asks for a switch and answers whether the name is
  // known.
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  GameObject* keep = engine.CreateObject("keeper");
  engine.DontDestroyOnLoad(keep);
  LogCapture log;
  // A scene name is looked up among the registered ones; an unknown one returns false, leaves a
  // log line and keeps the active scene.
  EXPECT_FALSE(engine.LoadScene("../etc/passwd"));
  EXPECT_TRUE(log.Contains("not registered"));
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "A");
  EXPECT_TRUE(engine.LoadScene("A"));
  EXPECT_NE(engine.Find("fromA"), nullptr);  // the switch happens at the end of the frame
  engine.Tick();
  EXPECT_EQ(built, 2);
  EXPECT_NE(engine.Find("keeper"), nullptr);
  int count = 0;
  for (GameObject* r : engine.roots()) count += r->name() == "fromA";
  // The reload destroyed the first "fromA" before or while building the second, so they don't pile
  // up.
  EXPECT_EQ(count, 1);
}

TEST_F(EngineTest, ParentingKeepsOrResetsWorldPosition) {
  GameObject* p = engine.CreateObject("p");
  p->SetPosition({10, 5});
  GameObject* a = engine.CreateObject("a");
  a->SetPosition({12, 5});
  // True keeps the world position and works out the local one: (12, 5) - (10, 5) = (2, 0).
  a->SetParent(p, true);
  EXPECT_EQ(a->localPosition(), Vec3(2, 0));
  EXPECT_EQ(a->position(), Vec3(12, 5));
  GameObject* b = engine.CreateObject("b");
  b->SetPosition({1, 1});
  // False keeps the local numbers, which now count from the parent: (1, 1) + (10, 5) = (11, 6).
  b->SetParent(p, false);
  EXPECT_EQ(b->position(), Vec3(11, 6));
  EXPECT_EQ(engine.FindPath("p/b"), b);
  EXPECT_EQ(p->GetChild(5), nullptr);  // logged, no crash
}

TEST_F(EngineTest, TimedLinesCarryTheGameTimeWhateverTheirLength) {
  // 3 / 60 s, hence the [0.050] in both lines.
  Ticks(3);
  LogCapture log;
  Debug::TimedLog("short");
  // Long enough to show that the text is not cut to some short length on its way to the log.
  const std::string longLine(400, 'x');
  Debug::TimedLog(longLine);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "[0.050] short");
  EXPECT_EQ(log.Lines()[1], "[0.050] " + longLine);
}

TEST_F(EngineTest, TriggersReportBothSidesOnceThenExit) {
  GameObject* a = engine.CreateObject("a");
  auto* ca = a->AddComponent<Collider2D>();
  // One trigger in the pair is enough for both objects to be told; b's collider stays an ordinary
  // one.
  ca->isTrigger = true;
  a->AddComponent<Probe>()->id = "a";
  GameObject* b = engine.CreateObject("b");
  b->SetPosition({5, 0});
  b->AddComponent<Collider2D>();
  b->AddComponent<Probe>()->id = "b";
  engine.Tick();
  // Drops the start-up callbacks, so that only trigger events are compared.
  events.clear();
  b->SetPosition({0.5f, 0});
  // Three ticks of unbroken overlap still give one Enter for each side.
  Ticks(3);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Enter:b", "b.Enter:a"}));
  events.clear();
  // The boxes have not moved: forbidding layer 0 to meet itself is enough to end the contact on
  // the next tick.
  engine.physics().SetLayerCollision(0, 0, false);
  engine.Tick();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Exit:b", "b.Exit:a"}));
}

TEST_F(EngineTest, BodiesStopAtSolidTilesAndLandOnOneWayOnlyFromAbove) {
  engine.physics().tiles.Resize(10, 10);
  for (int x = 0; x < 10; ++x) engine.physics().tiles.Set(x, 0, TileKind::Solid);
  engine.physics().tiles.Set(3, 4, TileKind::OneWay);
  GameObject* o = engine.CreateObject("body");
  o->SetPosition({3.5f, 6});
  o->AddComponent<Collider2D>()->size = {0.8f, 0.8f};
  auto* body = o->AddComponent<Body2D>();
  // Free fall would cover 5 units in the 30 ticks, from 6 down to 1. The tile in cell (3, 4) has
  // its top at 5, and half the body's height, 0.4, puts its centre at 5.4.
  body->velocity = {0, -10};
  Ticks(30);
  EXPECT_NEAR(o->position().y, 5.4f, 0.01f);  // resting on the one-way tile's top at y = 5
  EXPECT_TRUE(body->lastMove().below);
  o->SetPosition({3.5f, 3});
  body->velocity = {0, 10};
  Ticks(6);
  EXPECT_GT(o->position().y, 3.5f);  // passed up through the one-way tile
  // Column 1 has no one-way tile, so the body falls to the floor row: top at 1, plus 0.4.
  o->SetPosition({1.5f, 3});
  body->velocity = {0, -10};
  Ticks(30);
  EXPECT_NEAR(o->position().y, 1.4f, 0.01f);  // solid ground
}

TEST_F(EngineTest, FarAwayAndNonFiniteBodiesFinishTheirStep) {
  engine.physics().tiles.Resize(50, 20);
  for (int x = 0; x < 50; ++x) engine.physics().tiles.Set(x, 0, TileKind::Solid);
  // 4e10 art pixels up (2.5e9 units), far left and right, and NaN.
  const Vec3 places[] = {{3, 2.5e9f, 0}, {-3e9f, 5, 0}, {3e9f, -3e9f, 0}, {std::nanf(""), 1, 0}};
  std::vector<Body2D*> bodies;
  for (const Vec3& at : places) {
    GameObject* o = engine.CreateObject("far");
    o->SetPosition(at);
    o->AddComponent<Collider2D>()->size = {0.8f, 0.8f};
    auto* b = o->AddComponent<Body2D>();
    b->velocity = {-2e9f, -4e9f};
    bodies.push_back(b);
  }
  GameObject* wall = engine.CreateObject("wall");
  wall->SetPosition({3, 1e9f});
  wall->AddComponent<Collider2D>()->size = {1e6f, 2};
  // Getting past this line is part of the test: ten steps must come to an end whatever the
  // distance, the speed or the width of the wall.
  Ticks(10);
  EXPECT_FALSE(engine.physics().OverlapSolid(Rect{1e9f, 1e9f, 1e8f, 1e8f}, 0));
  // Points outside the 50 by 20 grid read as Empty instead of indexing into it.
  EXPECT_EQ(engine.physics().TileAt({1e30f, -1e30f}), TileKind::Empty);
  EXPECT_EQ(engine.physics().TileAt({3.5f, 0.5f}), TileKind::Solid);
  // Cells are held within 2^30 either way, because converting a float beyond int's range is
  // undefined in C++. NaN goes to the low end.
  EXPECT_EQ(CellFloor(1e20f), 1 << 30);
  EXPECT_EQ(CellFloor(-1e20f), -(1 << 30));
  EXPECT_EQ(CellFloor(std::nanf("")), -(1 << 30));
  // 1073741760 is 2^30 - 64, the largest float below the limit, so the clamp must leave it and its
  // negative exact.
  for (float v : {-2.5f, -1.0f, -0.999f, -0.0f, 0.0f, 0.999f, 1.0f, 7.5f, 1073741760.0f, -1073741760.0f})
    EXPECT_EQ(CellFloor(v), static_cast<int>(std::floor(v))) << v;
  // A plain cast would give 0; cells left of or below the origin need rounding down.
  EXPECT_EQ(CellFloor(-0.5f), -1);
}

TEST_F(EngineTest, MovesMeetStillAndMovingSolidsInListOrder) {
  // A row of boxes, one wide slab, and a platform body carrying a solid child.
  for (int i = 0; i < 40; ++i) {
    GameObject* box = engine.CreateObject("box" + std::to_string(i));
    box->SetPosition({i * 2.0f, 0});
    box->AddComponent<Collider2D>();
  }
  GameObject* slab = engine.CreateObject("slab");
  slab->SetPosition({200, 0});
  auto* slabCol = slab->AddComponent<Collider2D>();
  slabCol->size = {40, 1};
  GameObject* lift = engine.CreateObject("lift");
  lift->SetPosition({300, 0});
  // Only the lift has a velocity; the deck is a solid that moves because its parent does.
  lift->AddComponent<Body2D>()->velocity = {0, -3};
  GameObject* deck = engine.CreateObject("deck", lift);
  deck->SetLocalPosition({0, 0});
  auto* deckCol = deck->AddComponent<Collider2D>();
  deckCol->size = {2, 1};
  // Fallers onto box5, the slab and the sinking deck.
  std::vector<Body2D*> bodies;
  // Box 5 stands at x = 5 * 2 = 10; the slab spans 180 to 220, so 205 meets it well away from its
  // centre.
  for (float x : {10.2f, 205.0f, 300.0f}) {
    GameObject* o = engine.CreateObject("faller");
    o->SetPosition({x, 1.5f});
    o->AddComponent<Collider2D>()->size = {0.8f, 0.8f};
    auto* b = o->AddComponent<Body2D>();
    b->velocity = {0, -6};
    b->order = 1;  // after the lift
    bodies.push_back(b);
  }
  Ticks(40);
  const Collider2D* box5 = engine.Find("box5")->GetComponent<Collider2D>();
  EXPECT_EQ(bodies[0]->lastMove().ground, box5);
  // Half the box (0.5) plus half the faller (0.4).
  EXPECT_NEAR(bodies[0]->gameObject()->position().y, 0.9f, 0.01f);
  EXPECT_EQ(bodies[1]->lastMove().ground, slabCol);
  EXPECT_NEAR(bodies[1]->gameObject()->position().y, 0.9f, 0.01f);
  // The deck sank 2 units in 40 ticks; the faller rests on where it is now,
  // not where it was when the step began.
  EXPECT_EQ(bodies[2]->lastMove().ground, deckCol);
  EXPECT_NEAR(bodies[2]->gameObject()->position().y, deck->position().y + 0.9f, 0.01f);
  EXPECT_LT(deck->position().y, -1.9f);
  // Outside the step, moves see solids moved since: the slab goes away.
  slab->SetPosition({200, -50});
  // The slab was moved by hand with no tick since, and the row of boxes ends near x = 78, so
  // nothing is left under the faller.
  MoveResult r = engine.physics().Move(bodies[1]->gameObject()->GetComponent<Collider2D>(), {0, -1});
  EXPECT_FALSE(r.below);
}

TEST_F(EngineTest, SceneTeardownKeepsItsOrderAndFreesAsItGoes) {
  struct Witness : Component {
    std::string id;
    Ref<GameObject> watched;
    std::vector<std::string>* log = nullptr;
    void OnDestroy() override {
      // IsSet stays true after the target has gone while Get turns null; that tells "+gone" from a
      // handle that was never set.
      log->push_back(id + (watched.IsSet() ? (watched.Get() ? "+seen" : "+gone") : ""));
    }
  };
  std::vector<std::string> log;
  auto make = [&](const std::string& id, GameObject* parent) {
    GameObject* o = engine.CreateObject(id, parent);
    auto* w = o->AddComponent<Witness>();
    w->id = id;
    w->log = &log;
    return std::pair{o, w};
  };
  auto [a, wa] = make("a", nullptr);
  auto [a1, wa1] = make("a1", a);
  auto [a2, wa2] = make("a2", a);
  make("b", nullptr);
  auto [c, wc] = make("c", nullptr);
  wa2->watched = a1;  // a1 is gone by the time a2 goes
  wc->watched = a;    // a is still there when c goes
  for (int i = 0; i < 200; ++i) make("many" + std::to_string(i), nullptr);
  const size_t before = engine.ObjectCount();
  engine.scenes().Register("empty", [](Engine&) {});
  engine.LoadSceneNow("empty");
  // 205 is a, a1, a2, b and c plus the 200 fillers.
  EXPECT_EQ(engine.ObjectCount(), before - 205);
  ASSERT_GE(log.size(), 205u);
  const std::vector<std::string> tail(log.end() - 5, log.end());
  // Roots go newest first, but inside a tree the parent goes before its children and the children
  // in creation order. Each object is freed before the next one's OnDestroy, which is why a2 finds
  // a1 gone.
  EXPECT_EQ(tail, (std::vector<std::string>{"c+seen", "b", "a", "a1", "a2+gone"}));
  EXPECT_EQ(log.front(), "many199");
}

TEST_F(EngineTest, InputStatesDownHeldUp) {
  Input& in = engine.input();
  // Only notes the new position of the button; the state moves on in Tick, so Down and Up last one
  // tick each.
  in.SetButton("Jump", true);
  engine.Tick();
  EXPECT_EQ(in.GetState("Jump"), ButtonState::Down);
  engine.Tick();
  EXPECT_EQ(in.GetState("Jump"), ButtonState::Held);
  in.SetButton("Jump", false);
  engine.Tick();
  EXPECT_EQ(in.GetState("Jump"), ButtonState::Up);
  engine.Tick();
  EXPECT_EQ(in.GetState("Jump"), ButtonState::Off);
  in.SetKey("P", true);
  engine.Tick();
  EXPECT_TRUE(in.GetKeyDown("P"));
  // Keys and buttons are separate sets of names.
  EXPECT_FALSE(in.GetButtonDown("P"));
}

TEST_F(EngineTest, ButtonsClickOnPressAndReleaseInside) {
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bo = engine.CreateObject("Play", canvas);
  bo->SetLocalPosition({100, 100});
  auto* b = bo->AddComponent<Button>();
  b->size = {40, 20};
  int clicks = 0;
  b->AddListener([&] { ++clicks; });
  engine.input().PushPointer({1, 110, 105, PointerPhase::Down});
  engine.Tick();
  EXPECT_TRUE(b->pressed());
  engine.input().PushPointer({1, 111, 106, PointerPhase::Up});
  engine.Tick();
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  engine.input().PushPointer({2, 110, 105, PointerPhase::Down});
  // Press and release arrive within one tick, and the disabled button ignores them both.
  engine.input().PushPointer({2, 110, 105, PointerPhase::Up});
  engine.Tick();
  EXPECT_EQ(clicks, 1);
}

// Waiting components start on the tick after whatever made them active:
// enabling, activating, moving under an active parent, waking in a build.
// Between those the engine does not look at them again, so each way in counts.
TEST_F(EngineTest, EveryWayOfBecomingActiveStartsTheComponent) {
  GameObject* hidden = engine.CreateObject("hidden");
  hidden->SetActive(false);
  GameObject* a = engine.CreateObject("a");
  auto* pa = a->AddComponent<Probe>();
  pa->id = "a";
  // Awake and OnEnable have already run; disabling it before the first tick holds back only Start.
  pa->SetEnabled(false);
  GameObject* b = engine.CreateObject("b");
  b->SetActive(false);
  b->AddComponent<Probe>()->id = "b";
  // Its own flag is on; just the inactive parent keeps it from waking.
  GameObject* c = engine.CreateObject("c", hidden);
  c->AddComponent<Probe>()->id = "c";
  GameObject* e = engine.CreateObject("e");  // awake, then put away before its Start
  e->AddComponent<Probe>()->id = "e";
  e->SetActive(false);
  Ticks(5);
  // Counts the events rather than looking for one, so a second Start would show as well.
  auto started = [&](const std::string& id) { return std::count(events.begin(), events.end(), id + ".Start"); };
  EXPECT_EQ(started("a") + started("b") + started("c") + started("e"), 0);
  pa->SetEnabled(true);
  engine.Tick();
  EXPECT_EQ(started("a"), 1);
  Ticks(3);
  b->SetActive(true);
  engine.Tick();
  EXPECT_EQ(started("b"), 1);
  Ticks(3);
  // Leaving the inactive parent makes it active with no call to SetActive.
  c->SetParent(nullptr);
  engine.Tick();
  EXPECT_EQ(started("c"), 1);
  Ticks(3);
  EXPECT_EQ(started("e"), 0);
  e->SetActive(true);
  engine.Tick();
  EXPECT_EQ(started("e"), 1);
  // A component made by another's Start waits for its own Start next tick.
  class Spawner : public Component {
   public:
    void Start() override { engine().CreateObject("spawned")->AddComponent<Probe>()->id = "d"; }
  };
  engine.CreateObject("spawner")->AddComponent<Spawner>();
  engine.Tick();
  EXPECT_EQ(started("d"), 0);
  engine.Tick();
  EXPECT_EQ(started("d"), 1);
  EXPECT_EQ(started("a") + started("b") + started("c"), 3);
}

// Components without an Update of their own leave the update list; the rest
// keep being called in creation order, also after others are destroyed.
TEST_F(EngineTest, UpdatesKeepCreationOrderWithoutTheQuietOnes) {
  std::vector<int> order;
  class Numbered : public Component {
   public:
    std::vector<int>* out = nullptr;
    int n = 0;
    void Update() override { out->push_back(n); }
  };
  class Quiet : public Component {};
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    GameObject* o = engine.CreateObject("o" + std::to_string(i));
    o->AddComponent<Quiet>();
    auto* c = o->AddComponent<Numbered>();
    c->out = &order;
    c->n = i;
    objects.push_back(o);
  }
  Ticks(2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));
  order.clear();
  engine.Destroy(objects[1]);
  // Removes one component and leaves its object and the Quiet beside it, where the line above
  // takes the whole object.
  engine.Destroy(objects[4]->GetComponent<Numbered>());
  engine.Tick();  // destruction happens at the end of the tick
  // Throws away the calls of the tick that did the destroying, in which 1 and 4 could still take
  // part.
  order.clear();
  objects[2]->SetActive(false);
  GameObject* late = engine.CreateObject("late");
  late->AddComponent<Numbered>()->out = &order;
  late->GetComponent<Numbered>()->n = 9;
  Ticks(2);
  EXPECT_EQ(order, (std::vector<int>{0, 3, 5, 9, 0, 3, 5, 9}));
  order.clear();
  objects[2]->SetActive(true);
  engine.Tick();
  // Number 2 returns to its old place by creation, not to the end of the list behind 9.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 5, 9}));
}

// GetComponent through the remembered casts: bases, the class itself and
// unrelated classes, the first match in component order, on many objects.
TEST_F(EngineTest, GetComponentFindsBasesAndTheFirstMatch) {
  class Base : public Component {};
  class Left : public Base {};
  class Right : public Base {};
  class Mixin {
   public:
    virtual ~Mixin() = default;
    int tag = 7;
  };
  // Mixin is no Component, so finding it takes a cast across to the other base, and the pointer
  // that comes back has to be adjusted to that part of the object.
  class Both : public Component, public Mixin {};
  // Later rounds repeat the same questions on new objects, when the answers for these classes can
  // come from memory.
  for (int round = 0; round < 3; ++round) {
    GameObject* o = engine.CreateObject("o");
    auto* probe = o->AddComponent<Probe>();
    auto* right = o->AddComponent<Right>();
    auto* left = o->AddComponent<Left>();
    auto* both = o->AddComponent<Both>();
    // Right was added before Left, and both are a Base.
    EXPECT_EQ(o->GetComponent<Base>(), right);
    EXPECT_EQ(o->GetComponent<Left>(), left);
    EXPECT_EQ(o->GetComponent<Right>(), right);
    EXPECT_EQ(o->GetComponent<Probe>(), probe);
    EXPECT_EQ(o->GetComponent<Component>(), probe);
    EXPECT_EQ(o->GetComponent<Collider2D>(), nullptr);
    Mixin* m = o->GetComponent<Mixin>();
    ASSERT_EQ(m, static_cast<Mixin*>(both));
    EXPECT_EQ(m->tag, 7);
    std::vector<Base*> bases;
    o->GetComponents(bases);
    EXPECT_EQ(bases, (std::vector<Base*>{right, left}));
    GameObject* other = engine.CreateObject("other");
    auto* lone = other->AddComponent<Left>();
    EXPECT_EQ(other->GetComponent<Base>(), lone);
    // What is remembered must belong to the component's class, not to the question: Right was
    // found on the first object but there is none here.
    EXPECT_EQ(other->GetComponent<Right>(), nullptr);
  }
}

TEST(RandomTest, RangesAndSeeds) {
  Random a(7), b(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int x = a.Range(0, 3);
    EXPECT_EQ(x, b.Range(0, 3));
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 3);
    sawLow |= x == 0;
    float f = a.Range(-1.0f, 2.0f);
    // The second generator must make the same draws, or the two sequences would part at the next
    // integer.
    b.Range(-1.0f, 2.0f);
    ASSERT_GE(f, -1.0f);
    // The float range allows its upper bound; the integer range above stops short of it.
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(ExternalLinkTest, OnlyWebLinksReachTheOpener) {
  std::vector<std::string> opened;
  Engine engine;
  // Open is called without an engine and finds this one as the current engine, so its listener
  // hears the call.
  engine.Get<ExternalLink>().opener.Connect([&](const std::string& u) { opened.push_back(u); });
  ExternalLink::Open("https://example.org/app?id=x; rm -rf /");
  ExternalLink::Open("file:///etc/passwd");
  ASSERT_EQ(opened.size(), 1u);
  // The link arrives unchanged, spaces and semicolon included, as one string; a listener must
  // treat it as a single value.
  EXPECT_EQ(opened[0], "https://example.org/app?id=x; rm -rf /");
}

}  // namespace
