// The run's tunables file: values within their ranges are taken, anything
// else keeps the built-in value with a log line; the settings file's starting
// lives win over the file's.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Settings.h"
#include "scenes/RunTuning.h"

namespace {

using tazu::RunTuning;

// Feeds small documents to RunTuning::FromJson, then checks how StartingLives() combines the
// game's file with the global settings. Kept values are compared with a default-constructed
// RunTuning, so changing a built-in number does not break the table. The second test loads
// settings that are shared by the whole process, so it has to end with Reset().
TEST(RunTuningTest, ValuesInRangeAreTakenOthersKeptWithALogLine) {
  struct Case {
    const char* doc;
    int lives;
    float revive;
    bool logged;
  } cases[] = {
      {R"({"startingLives": 5, "reviveSeconds": 12})", 5, 12, false},
      {R"({})", RunTuning{}.startingLives, RunTuning{}.reviveSeconds, false},
      {R"({"startingLives": 0})", RunTuning{}.startingLives, RunTuning{}.reviveSeconds, true},
      {R"({"startingLives": 2.5})", RunTuning{}.startingLives, RunTuning{}.reviveSeconds, true},
      {R"({"reviveSeconds": 2})", RunTuning{}.startingLives, RunTuning{}.reviveSeconds, true},
      {R"({"reviveSeconds": "long"})", RunTuning{}.startingLives, RunTuning{}.reviveSeconds, true},
      {R"([3])", RunTuning{}.startingLives, RunTuning{}.reviveSeconds, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    // A fresh capture for each case keeps one document's log lines from counting for the next.
    tz::LogCapture log;
    RunTuning t = RunTuning::FromJson(nlohmann::json::parse(c.doc), "test");
    EXPECT_EQ(t.startingLives, c.lives);
    EXPECT_FLOAT_EQ(t.reviveSeconds, c.revive);
    EXPECT_EQ(!log.Lines().empty(), c.logged);
  }
}

TEST(RunTuningTest, TheGameStartsWithThreeLivesUnlessTheSettingsFileSaysOtherwise) {
  tz::Engine engine;
  const RunTuning& game = RunTuning::Game();
  EXPECT_EQ(game.startingLives, 3);
  EXPECT_GE(game.reviveSeconds, 5.0f);
  EXPECT_EQ(game.StartingLives(), 3);
  tz::Settings::LoadText(R"({"startingLives": 1})");
  // The reference taken earlier answers 1 without being fetched again, so the setting is consulted
  // at call time.
  EXPECT_EQ(game.StartingLives(), 1);
  tz::Settings::LoadText(R"({"startingLives": "many"})");
  EXPECT_EQ(game.StartingLives(), 3);
  tz::Settings::Reset();
}

}  // namespace
