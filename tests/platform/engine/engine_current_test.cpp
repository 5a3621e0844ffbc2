#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

// Engines may end in any order: the current one is always a live one.
TEST(EngineCurrent, FollowsTheNewestLiveEngine) {
  auto a = std::make_unique<tz::Engine>();
  auto b = std::make_unique<tz::Engine>();
  EXPECT_EQ(&tz::Engine::Current(), b.get());
  a.reset();
  EXPECT_EQ(&tz::Engine::Current(), b.get());
  auto c = std::make_unique<tz::Engine>();
  c.reset();
  EXPECT_EQ(&tz::Engine::Current(), b.get());
  b.reset();
  EXPECT_FALSE(tz::Engine::HasCurrent());
}

// With no engine, a stray call meets an empty stand-in and logs; it never
// reads through a null pointer.
TEST(EngineCurrent, NoEngineGivesAStandInAndALogLine) {
  ASSERT_FALSE(tz::Engine::HasCurrent());
  tz::LogCapture log;
  EXPECT_EQ(tz::PlayerPrefs::GetInt("Coins", 7), 7);
  tz::PlayerPrefs::SetInt("Coins", 3);
  EXPECT_TRUE(log.Contains("called with no engine"));
  EXPECT_FALSE(tz::Engine::HasCurrent());
  // A real engine takes over again at once.
  tz::Engine e;
  EXPECT_EQ(&tz::Engine::Current(), &e);
  EXPECT_EQ(tz::PlayerPrefs::GetInt("Coins", 7), 7);
}

}  // namespace

namespace {
struct Counter {
  int n = 0;
};
struct TeardownLog {
  std::vector<std::string>* log = nullptr;
  std::string name;
  ~TeardownLog() {
    if (log) log->push_back(name);
  }
};
struct First : TeardownLog {};
struct Second : TeardownLog {};
}  // namespace

TEST(EngineServices, OnePerEngineAndANewEngineStartsClean) {
  std::vector<std::string> log;
  {
    tz::Engine a;
    EXPECT_EQ(a.TryGet<Counter>(), nullptr);
    a.Get<Counter>().n = 5;
    EXPECT_EQ(&a.Get<Counter>(), a.TryGet<Counter>());
    EXPECT_EQ(a.Get<Counter>().n, 5);
    tz::Engine b;
    EXPECT_EQ(b.Get<Counter>().n, 0);
    a.Get<First>() = First{{&log, "first"}};
    a.Get<Second>() = Second{{&log, "second"}};
    log.clear();  // the temporaries above logged on assignment
  }
  // Torn down newest first, so a later service may use an earlier one.
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

#include "platform/engine/EngineRef.h"

namespace {

class Registered : public tz::Component {
 public:
  static inline tz::EngineRef<Registered> _instance;
  struct CountTag;
  static inline tz::EngineValue<int, CountTag, 5> count;
  void Awake() override { _instance = this; }
  void OnDestroy() override {
    if (_instance.Get() == this) _instance = nullptr;
    count = count + 1;
  }
};

Registered* Make(tz::Engine& e) {
  Registered* r = nullptr;
  e.Build([&] { r = e.CreateObject("R")->AddComponent<Registered>(); });
  return r;
}

// Class-wide references and values live in the current engine: a new engine
// starts with them empty or at their start value, and an engine being torn
// down (even under a newer one) changes only its own.
TEST(EngineCurrent, ClassWideStateBelongsToEachEngine) {
  auto a = std::make_unique<tz::Engine>();
  Registered* ra = Make(*a);
  EXPECT_EQ(Registered::_instance.Get(), ra);
  Registered::count = 9;
  auto b = std::make_unique<tz::Engine>();
  EXPECT_EQ(Registered::_instance.Get(), nullptr);
  EXPECT_FALSE(Registered::_instance.IsSet());
  EXPECT_EQ(Registered::count, 5);
  Registered* rb = Make(*b);
  a.reset();  // ra's OnDestroy runs under a, not b
  EXPECT_EQ(Registered::_instance.Get(), rb);
  EXPECT_EQ(Registered::count, 5);
  b.reset();
  // With no engine: an empty reference and no log line.
  tz::LogCapture log;
  EXPECT_EQ(Registered::_instance.Get(), nullptr);
  Registered::_instance = nullptr;
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
