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
