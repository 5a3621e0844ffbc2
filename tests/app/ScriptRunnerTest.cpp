/*
 * Gives the script runner good and bad scripts, as text or as files, and checks at which stage
 * each one fails. A malformed line or an unusable file makes loading return false, while an
 * expectation that does not hold shows up later, as exit code 1 from Run. In both cases error()
 * carries the reason.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "platform/engine/Engine.h"

namespace {

struct BadLine {
  const char* line;
  const char* says;  // part of the message
};

// Lines that must stop a script before it runs, each with a message that
// names the script, the line number and the line.
const BadLine kBadLines[] = {
    {"expect-position nan nan Hero", "finite numbers"},
    {"expect-position inf 0 Hero", "finite numbers"},
    {"expect-position 1 2", "expected X Y PATH"},
    {"wait 1e9", "seconds must be within 0..3600"},
    {"wait -1", "seconds must be within"},
    {"wait nan", "expected seconds"},
    {"wait 2s", "expected seconds"},
    {"hold Right 1e12", "seconds must be within"},
    {"hold Right", "expected seconds"},
    {"press Jmup", "unknown button \"Jmup\""},
    {"press", "expected a button name"},
    {"hold Bogus 1", "unknown button \"Bogus\""},
    {"release right", "unknown button \"right\""},
    {"key Ctrl", "unknown key \"Ctrl\""},
    {"key F13", "unknown key"},
    {"expect-progress stars x Level 1", "expected a star count"},
    {"expect-progress finished yes Level 1", "complete, unlocked or stars"},
    {"expect-progress complete maybe Level 1", "expected yes or no"},
    {"expect-progress complete yes", "expected a scene name"},
    {"load", "expected a scene name"},
    {"expect-no-pref", "expected a key"},
    {"expect-button pressed UI/Play", "expected enabled or disabled"},
    {"expect-button enabled", "expected a path"},
    {"date 2026-13-40", "expected a date YYYY-MM-DD"},
    {"tap", "expected an object path"},
    {"quit now", "takes no argument"},
    {"jump", "unknown command"},
};

class ScriptLinesTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptLinesTest, BadLineFailsTheRunNamingIt) {
  tz::Engine engine;
  tazu::ScriptRunner runner(engine, nullptr);
  std::string text = std::string("# a comment\nwait 0.1\n") + GetParam().line + "\nquit\n";
  EXPECT_FALSE(runner.LoadText(text, "t.tzs"));
  const std::string& e = runner.error();
  // rfind with start position 0 can match at the very beginning only, so this is a starts-with
  // test. For the last row the message must begin with "t.tzs:3: jump: ".
  EXPECT_EQ(e.rfind(std::string("t.tzs:3: ") + GetParam().line + ": ", 0), 0u) << e;
  EXPECT_NE(e.find(GetParam().says), std::string::npos) << e;
}

// Turns each row of kBadLines into a test case of its own, so one wrong message does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Script, ScriptLinesTest, ::testing::ValuesIn(kBadLines));

TEST(ScriptRunner, GoodLinesLoadAndPositionsCompare) {
  tz::Engine engine;
  tz::GameObject* hero = engine.CreateObject("Hero");
  // The hero stands at x 3 and gets no component that reads input, so holding Right leaves it
  // there. Expecting 3.2 is off by 0.2 and passes, while expecting 5 is off by 2 and fails:
  // positions compare with a tolerance.
  hero->SetPosition({3, 4, 0});
  {
    tazu::ScriptRunner runner(engine, nullptr);
    ASSERT_TRUE(runner.LoadText("wait 0.05\nhold Right 0.1\nkey Q\nkey F12\npress Jump\nrelease Right\n"
                                "expect-position 3.2 4 Hero\n",
                                "ok.tzs"))
        << runner.error();
    EXPECT_EQ(runner.Run(), 0) << runner.error();
  }
  {
    tazu::ScriptRunner runner(engine, nullptr);
    ASSERT_TRUE(runner.LoadText("expect-position 5 4 Hero\n", "far.tzs"));
    // The line is well formed, so it loads; the mismatch is found when the script runs, and the
    // message still names file and line.
    EXPECT_EQ(runner.Run(), 1);
    EXPECT_NE(runner.error().find("far.tzs:1: "), std::string::npos) << runner.error();
  }
  // An object whose position is not a number never matches.
  hero->SetPosition({std::numeric_limits<float>::quiet_NaN(), 4, 0});
  tazu::ScriptRunner runner(engine, nullptr);
  ASSERT_TRUE(runner.LoadText("expect-position 0 4 Hero\n", "nan.tzs"));
  // Ordered comparisons with NaN are false, so a check that fails only when the distance exceeds a
  // limit would let this object pass.
  EXPECT_EQ(runner.Run(), 1);
}

// A long wait really runs that many ticks (the count used to wrap).
TEST(ScriptRunner, LongWaitRunsEveryTick) {
  tz::Engine engine;
  tazu::ScriptRunner runner(engine, nullptr);
  // At 60 ticks a second, 40 s make 2400 ticks. The exact comparison below catches a wait that is
  // too short or too long.
  ASSERT_TRUE(runner.LoadText("wait 40\n", "w.tzs"));
  uint64_t before = engine.time().frameCount;
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(engine.time().frameCount - before, 1u + 2400u);  // the run's start tick, then 40 s
}

TEST(ScriptRunner, ScriptThatIsNotAFileOrIsEmptyIsRefused) {
  tz::Engine engine;
  std::string dir = ::testing::TempDir() + "tazu_script_dir";
  std::filesystem::create_directories(dir);
  tazu::ScriptRunner runner(engine, nullptr);
  // On Linux a directory can be opened for reading, so a successful open alone does not prove that
  // the path is a script.
  EXPECT_FALSE(runner.Load(dir));
  EXPECT_NE(runner.error().find("is a directory"), std::string::npos) << runner.error();
  // The same runner is used again, so each load has to replace the message of the one before.
  EXPECT_FALSE(runner.Load(dir + "/missing.tzs"));
  EXPECT_NE(runner.error().find("no such file"), std::string::npos) << runner.error();
  // The temporary stream closes at the end of the statement, so the file is complete before Load
  // reads it.
  std::ofstream(dir + "/empty.tzs") << "# only a comment\n\n";
  EXPECT_FALSE(runner.Load(dir + "/empty.tzs"));
  EXPECT_NE(runner.error().find("no commands"), std::string::npos) << runner.error();
  std::filesystem::remove_all(dir);
}

}  // namespace
