/*
 * Checks the script runner in two stages: loading refuses a malformed script with a message, and
 * running returns 0 or 1 for a script that loaded. The bad lines are a table fed to one
 * parameterized test, which loads each inside an otherwise valid script. Other tests run short
 * scripts against a bare engine, with a null second argument to the runner, and look at object
 * positions and the frame count. The last group compares the command table with the README and
 * checks the table's own entries.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"

namespace {

// One case of the parameterized test: a script line, and a fragment its message must contain. A
// fragment leaves the rest of the wording free to change.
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
    {"set-pref-int lives 1.5", "expected an integer"},
    {"set-pref-int lives", "expected KEY VALUE"},
    {"set-pref name", "expected KEY VALUE"},
    {"set-progress stars 4 Level 1", "with N from 0 to 3"},
    {"set-progress stars 2", "expected a scene name"},
    {"pointer sideways 1 2 3", "expected down|move|up ID X Y"},
    {"pointer down 1 2 3 4", "expected down|move|up ID X Y"},
    {"drag 0 0 500 0", "within the 480x270 screen"},
    {"wait-ticks -1", "expected a number of ticks"},
    {"expect-state 12ab", "16 hex digits"},
    {"down key:Ctrl", "unknown key \"Ctrl\""},
    {"expect-image UI/Icon", "expected PATH SPRITE"},
    {"expect-label", "expected PATH TEXT"},
    {"wait-x far Player", "expected a finite coordinate, then a path"},
    {"wait-y 3", "expected a path"},
    {"expect-active maybe Player", "expected yes or no, then a path"},
};

class ScriptLinesTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptLinesTest, BadLineFailsTheRunNamingIt) {
  tz::Engine engine;
  tazu::ScriptRunner runner(engine, nullptr);
  // The bad line is always the third. The comment above it counts as a line, and the valid lines
  // around it mean that only this one can cause the refusal.
  std::string text = std::string("# a comment\nwait 0.1\n") + GetParam().line + "\nquit\n";
  EXPECT_FALSE(runner.LoadText(text, "t.tzs"));
  const std::string& e = runner.error();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. For
  // the line "press" the message must begin with "t.tzs:3: press: ".
  EXPECT_EQ(e.rfind(std::string("t.tzs:3: ") + GetParam().line + ": ", 0), 0u) << e;
  EXPECT_NE(e.find(GetParam().says), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(Script, ScriptLinesTest, ::testing::ValuesIn(kBadLines));

TEST(ScriptRunner, GoodLinesLoadAndPositionsCompare) {
  tz::Engine engine;
  tz::GameObject* hero = engine.CreateObject("Hero");
  hero->SetPosition({3, 4, 0});
  {
    tazu::ScriptRunner runner(engine, nullptr);
    // Hero stands at x 3 and the script asks for 3.2, so a difference of 0.2 still counts as a
    // match. The next block asks for 5, and a difference of 2 does not.
    ASSERT_TRUE(runner.LoadText("wait 0.05\nhold Right 0.1\nkey Q\nkey F12\npress Jump\nrelease Right\n"
                                "expect-position 3.2 4 Hero\n",
                                "ok.tzs"))
        << runner.error();
    EXPECT_EQ(runner.Run(), 0) << runner.error();
  }
  {
    tazu::ScriptRunner runner(engine, nullptr);
    // The line is well formed, so loading succeeds and the mismatch appears only in Run, with the
    // script name and line number in the error.
    ASSERT_TRUE(runner.LoadText("expect-position 5 4 Hero\n", "far.tzs"));
    EXPECT_EQ(runner.Run(), 1);
    EXPECT_NE(runner.error().find("far.tzs:1: "), std::string::npos) << runner.error();
  }
  // An object whose position is not a number never matches.
  hero->SetPosition({std::numeric_limits<float>::quiet_NaN(), 4, 0});
  tazu::ScriptRunner runner(engine, nullptr);
  ASSERT_TRUE(runner.LoadText("expect-position 0 4 Hero\n", "nan.tzs"));
  // Comparisons with NaN are false, so a check written as "fail if the distance is too large"
  // would let this object pass. The position must be shown to be near, not merely fail to be far.
  EXPECT_EQ(runner.Run(), 1);
}

// A long wait really runs that many ticks (the count used to wrap).
TEST(ScriptRunner, LongWaitRunsEveryTick) {
  tz::Engine engine;
  tazu::ScriptRunner runner(engine, nullptr);
  ASSERT_TRUE(runner.LoadText("wait 40\n", "w.tzs"));
  // The count is taken as a difference, so it does not matter where a new engine starts. At 60
  // ticks a second, 40 seconds make 2400 ticks.
  uint64_t before = engine.time().frameCount;
  EXPECT_EQ(runner.Run(), 0);
  EXPECT_EQ(engine.time().frameCount - before, 1u + 2400u);  // the run's start tick, then 40 s
}

TEST(ScriptRunner, ScriptThatIsNotAFileOrIsEmptyIsRefused) {
  tz::Engine engine;
  std::string dir = ::testing::TempDir() + "tazu_script_dir";
  std::filesystem::create_directories(dir);
  tazu::ScriptRunner runner(engine, nullptr);
  // The same runner is used for all three refusals, so error() has to report the latest failure
  // and not only the first.
  EXPECT_FALSE(runner.Load(dir));
  EXPECT_NE(runner.error().find("is a directory"), std::string::npos) << runner.error();
  EXPECT_FALSE(runner.Load(dir + "/missing.tzs"));
  EXPECT_NE(runner.error().find("no such file"), std::string::npos) << runner.error();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it. A comment and a blank line hold no command, so such a script is
  // refused instead of passing without checking anything.
  std::ofstream(dir + "/empty.tzs") << "# only a comment\n\n";
  EXPECT_FALSE(runner.Load(dir + "/empty.tzs"));
  EXPECT_NE(runner.error().find("no commands"), std::string::npos) << runner.error();
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// README's command list is the table's: the block under "### Automation scripts".
TEST(ScriptCommands, ReadmeListsEveryCommandAsTheTableDoes) {
  // If the README cannot be opened the text stays empty, and the heading search below fails the
  // test.
  std::ifstream in(std::string(TAZU_SOURCE_DIR) + "/README.md");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string readme = ss.str();
  size_t at = readme.find("### Automation scripts");
  ASSERT_NE(at, std::string::npos);
  // The opening fence must be three backquotes directly followed by a newline. With a language
  // name after them it would be passed over, and the closing fence would be taken as the start.
  size_t open = readme.find("```\n", at);
  ASSERT_NE(open, std::string::npos);
  open += 4;
  size_t close = readme.find("```\n", open);
  ASSERT_NE(close, std::string::npos);
  // The compared text runs up to the closing fence and so includes the newline after the last
  // command. The generated list must end with that newline too.
  EXPECT_EQ(readme.substr(open, close - open), tazu::ScriptCommandList())
      << "README.md's command list under \"### Automation scripts\" should read:\n"
      << tazu::ScriptCommandList();
}

// Each name once; each command that takes arguments names them.
TEST(ScriptCommands, NamesAreUniqueAndEveryCommandRuns) {
  std::set<std::string_view> names;
  for (const tazu::ScriptCommand& c : tazu::ScriptCommands()) {
    // Inserting a name that is already in the set reports false, which is how a duplicate shows
    // up.
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_NE(c.run, nullptr) << c.name;
    EXPECT_FALSE(c.help.empty()) << c.name;
    for (const tazu::ScriptArgSpec& a : c.args) EXPECT_FALSE(a.name.empty()) << c.name;
  }
}

}  // namespace
