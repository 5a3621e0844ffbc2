// Signals: connections cut by either end, re-entrant emits, one set per engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

using namespace tz;

namespace {

struct Listener : Component {};

struct TestSignals {
  Signal<int> number;
};

TEST(Signal, ListenerIsCutWhenItsComponentDies) {
  Engine engine;
  Signal<int> s;
  std::vector<std::string> got;
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  Component* ca = a->AddComponent<Listener>();
  Component* cb = b->AddComponent<Listener>();
  s.Connect(ca, [&](int v) { got.push_back("a" + std::to_string(v)); });
  Connection cbConn = s.Connect(cb, [&](int v) { got.push_back("b" + std::to_string(v)); });
  EXPECT_EQ(s.Emit(1), 2);
  engine.Destroy(a);
  engine.Tick();
  EXPECT_EQ(s.ListenerCount(), 1);
  EXPECT_EQ(s.Emit(2), 1);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b1", "b2"}));
  // Cutting all of one owner's listeners; the handle then reads as cut.
  s.Disconnect(cb);
  EXPECT_FALSE(cbConn.Connected());
  EXPECT_EQ(s.Emit(3), 0);
  EXPECT_FALSE(s.HasListeners());
}

TEST(Signal, HandleOutlivesItsSignal) {
  Connection c;
  {
    auto s = std::make_unique<Signal<>>();
    c = s->Connect([] {});
    EXPECT_TRUE(c.Connected());
  }
  EXPECT_FALSE(c.Connected());
  c.Disconnect();  // harmless
  Connection never;
  never.Disconnect();
  EXPECT_FALSE(never.Connected());
}

TEST(Signal, HandlersMayConnectDisconnectAndEmitWhileItRuns) {
  Signal<int> s;
  std::vector<std::string> got;
  Connection first, second, late;
  first = s.Connect([&](int v) {
    got.push_back("first" + std::to_string(v));
    if (v == 1) {
      s.Emit(2);  // nested: every listener sees 2 before the rest see 1
      late = s.Connect([&](int w) { got.push_back("late" + std::to_string(w)); });
      second.Disconnect();
      first.Disconnect();
    }
  });
  second = s.Connect([&](int v) { got.push_back("second" + std::to_string(v)); });
  EXPECT_EQ(s.Emit(1), 1);  // second was cut before its turn; late waits for the next emit
  EXPECT_EQ(got, (std::vector<std::string>{"first1", "first2", "second2"}));
  got.clear();
  EXPECT_EQ(s.Emit(3), 1);
  EXPECT_EQ(got, (std::vector<std::string>{"late3"}));
  // A handler cutting every listener, itself included.
  got.clear();
  s.Connect([&](int) {
    got.push_back("all");
    s.DisconnectAll();
  });
  s.Emit(4);
  EXPECT_EQ(got, (std::vector<std::string>{"late4", "all"}));
  EXPECT_EQ(s.ListenerCount(), 0);
  EXPECT_EQ(s.Emit(5), 0);
}

TEST(Signal, EachEngineHasItsOwnListeners) {
  int calls = 0;
  Connection c;
  {
    Engine first;
    c = first.Get<TestSignals>().number.Connect([&](int) { ++calls; });
    first.Get<TestSignals>().number.Emit(1);
  }
  EXPECT_FALSE(c.Connected());  // cut with the engine that owned the signal
  Engine second;
  EXPECT_EQ(second.Get<TestSignals>().number.ListenerCount(), 0);
  EXPECT_EQ(second.Get<TestSignals>().number.Emit(2), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
