/*
 * Records a scripted run in a small level, replays the recording on a new engine and compares the
 * two end states. Play sets up the engine, scenes, log capture, optional recorder and runner for a
 * single run, and the recorder is called after each tick. The recording closes with an
 * expect-state line, so a replay checks itself. The level uses random numbers, which makes the
 * result depend on the seed as well as on the input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/EndState.h"
#include "app/Recorder.h"
#include "app/ScriptRunner.h"
#include "platform/engine/Ui.h"
#include "platform/services/DailyRewards.h"

namespace {

namespace fs = std::filesystem;

// Walks the player with Left/Right, with a seeded stumble, and counts jumps.
class Walker : public tz::Component {
 public:
  void Update() override {
    auto& in = engine().input();
    float dx = (in.GetButton("Right") ? 0.1f : 0) - (in.GetButton("Left") ? 0.1f : 0);
    // A number is drawn only on ticks that move the player, so a replay that holds a key for one
    // tick more or less also shifts the later draws and ends elsewhere.
    if (dx != 0) dx += engine().random().Range(-0.01f, 0.01f);
    gameObject()->Translate({dx, 0, 0});
    if (in.GetButtonDown("Jump")) tz::Debug::Log("jump");
    // Puts the raw key press into the log, which is part of the captured end state.
    if (in.GetKeyDown("Q")) tz::Debug::Log("debug key");
  }
};

// A level: a player and a HUD whose button pays a coin.
void BuildLevel(tz::Engine& e) {
  tz::GameObject* player = e.CreateObject("Hero");
  player->SetTag("Player");
  player->AddComponent<Walker>();
  tz::GameObject* hud = e.CreateObject("HUD");
  hud->AddComponent<tz::Canvas>();
  tz::GameObject* coin = e.CreateObject("Coin", hud);
  coin->SetLocalPosition({100, 100});
  auto* b = coin->AddComponent<tz::Button>();
  b->size = {20, 20};
  b->AddListener([&e] {
    e.prefs().SetInt("Coins", e.prefs().GetInt("Coins") + 1);
    tz::Debug::Log("coin");
  });
}

// rc is the result of Run, or 2 when the script is refused at load; end then keeps its defaults.
struct Outcome {
  int rc = -1;
  std::string error;
  tazu::EndState end;
};

// Runs `script` on a fresh engine seeded `seed`, recording into `recording` when given.
Outcome Play(const std::string& script, uint64_t seed, const std::string& recording = {}) {
  tz::EngineConfig cfg;
  cfg.seed = seed;
  tz::Engine engine(cfg);
  engine.scenes().Register("Level", BuildLevel);
  engine.scenes().Register("Menu", [](tz::Engine&) {});
  engine.LoadSceneNow("Menu");
  // Starts after Menu has loaded, so the log lines compared come from the script's run.
  tz::LogCapture log;
  std::unique_ptr<tazu::Recorder> rec;
  if (!recording.empty())
    rec = std::make_unique<tazu::Recorder>(engine, recording,
                                           tazu::Recorder::Header{seed, "Menu", "complete", "", false, false, {}});
  tazu::ScriptRunner runner(engine, nullptr);
  Outcome r;
  if (!runner.LoadText(script, "test.tzs")) {
    r.rc = 2;  // refused when the script loads
    r.error = runner.error();
    return r;
  }
  // The hook refers to rec, which outlives the call to Run.
  if (rec) runner.onTick = [&] { rec->AfterTick(); };
  r.rc = runner.Run();
  r.error = runner.error();
  // Finish comes while the engine still holds the state in which the run ended, and before that
  // state is captured for the comparison.
  if (rec) rec->Finish();
  r.end = tazu::CaptureEndState(engine, log.Lines());
  return r;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Mixes timed holds, button presses, a date change, a tap, a raw pointer, a raw key and separate
// down and release commands. The pointer comes up one unit away from where it went down and must
// still count as a click.
const char* kPlay =
    "load Level\n"
    "wait 0.2\n"
    "hold Right 0.5\n"
    "press Jump\n"
    "wait 0.3\n"
    "date 2026-12-20\n"
    "tap HUD/Coin\n"
    "pointer down 1 105 105\n"
    "wait-ticks 3\n"
    "pointer up 1 106 104\n"
    "key Q\n"
    "down Left\n"
    "wait 0.25\n"
    "release Left\n"
    "wait 0.1\n";

}  // namespace

TEST(RecorderTest, ARecordingReplaysToTheSameEndState) {
  std::string path = (fs::temp_directory_path() / "tazu-recorder-test.tzs").string();
  Outcome played = Play(kPlay, 7, path);
  ASSERT_EQ(played.rc, 0) << played.error;
  std::string text = Read(path);
  EXPECT_EQ(text.rfind("#! flags --seed 7 --scene Menu --ads complete\n", 0), 0u) << text;
  // The leading newline ties each text to the start of a line. The recording breaks commands into
  // their edges: "hold Right 0.5" becomes a down and a release, and "key Q" becomes "down key:Q"
  // and "release key:Q".
  for (const char* line : {"\nload Level\n", "\ndown Right\n", "\npress Jump\n", "\ndate 2026-12-20\ntap HUD/Coin\n",
                           "\npointer down 1 105 105\n", "\npointer up 1 106 104\n", "\ndown key:Q\n",
                           "\nrelease key:Q\n", "\nrelease Right\n", "\nexpect-state "})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

  // The recording checks itself: it ends where the run ended, coins, position and log alike.
  std::string script = text.substr(text.find('\n') + 1);  // the flags line is the app's business
  Outcome replayed = Play(script, 7);
  EXPECT_EQ(replayed.rc, 0) << replayed.error;
  EXPECT_EQ(replayed.end.hash, played.end.hash);
  // One coin comes from the tap and one from the pointer click.
  EXPECT_NE(played.end.summary.find("Coins 2"), std::string::npos) << played.end.summary;

  // Another seed stumbles differently, and the replay says where it ended instead.
  Outcome other = Play(script, 8);
  // 1 means that the script loaded and its expectation failed; a refused script would give 2.
  EXPECT_EQ(other.rc, 1);
  EXPECT_NE(other.error.find("expect-state " + tazu::HashText(played.end.hash) + ": saw "), std::string::npos)
      << other.error;
  fs::remove(path);
}

TEST(RecorderTest, TheReplayCommandsRefuseBadLines) {
  for (const char* bad : {"wait-ticks -1", "wait-ticks 2.5", "pointer press 1 2 3", "pointer down 1 2",
                          "pointer down 1 nan 3", "down", "expect-state 0123456789abcdef"}) {
    // Any non-zero result will do: Play gives 2 for a line refused at load, and Run gives 1 for an
    // expectation that does not hold.
    Outcome r = Play(bad, 1);
    EXPECT_NE(r.rc, 0) << bad;
  }
}
