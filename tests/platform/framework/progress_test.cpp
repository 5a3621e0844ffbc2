#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Events.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"

using namespace tz;
namespace fs = std::filesystem;

namespace {

using LP = ProgressManager::LevelProgress;

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tazu-progress-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ProgressManager::DataDir() = dir;
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up cannot end the test run
    // from TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string File() const { return dir + "/progress.json"; }
  void Write(const std::string& text) { std::ofstream(File()) << text; }
  int BrokenFiles() const {
    int n = 0;
    // Only the prefix is compared, because the rest of the name depends on when the file was moved
    // aside.
    for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().starts_with("progress.json.broken-");
    return n;
  }
  LivesManager* Lives(int max, int current) {
    LivesManager* lm = nullptr;
    engine->Build([&] {
      lm = engine->CreateObject("Lives")->AddComponent<LivesManager>();
      lm->MaximumLives = max;
      lm->CurrentLives = current;
    });
    return lm;
  }
  // A fresh progress manager over 18 default levels (as a level scene builds it).
  ProgressManager* Make() {
    ProgressManager* pm = nullptr;
    engine->Build([&] {
      pm = engine->CreateObject("Progress")->AddComponent<ProgressManager>();
      // Set inside the Build callback so the list is in place before the file is merged into it.
      // Loading is finished when Build returns; the tests read the result without a tick.
      pm->Levels = ProgressManager::DefaultLevels(18);
    });
    return pm;
  }
  // A new launch on the same data directory (the app sets it on every engine).
  void NewEngine() {
    // The new engine is constructed before the assignment destroys the old one, so for a moment
    // both exist. The directory is set again after both steps.
    engine = std::make_unique<Engine>();
    ProgressManager::DataDir() = dir;
  }
  std::string dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

// Scene names count from 1 and indexes from 0, so "Level 9" is at 8. Only the first level starts
// unlocked, and an unknown name gives -1 or null, not a new entry.
TEST_F(ProgressTest, DefaultLevelsAndLookups) {
  auto levels = ProgressManager::DefaultLevels(18);
  ASSERT_EQ(levels.size(), 18u);
  EXPECT_EQ(levels[0].SceneName, "Level 1");
  EXPECT_EQ(levels[17].SceneName, "Level 18");
  EXPECT_TRUE(levels[0].LevelUnlocked);
  EXPECT_FALSE(levels[1].LevelUnlocked);
  EXPECT_EQ(levels[5].CollectedStars, (std::vector<bool>{false, false, false}));
  ProgressManager* pm = Make();
  EXPECT_EQ(pm->IndexOf("Level 9"), 8);
  EXPECT_EQ(pm->IndexOf("Nope"), -1);
  EXPECT_EQ(pm->Find("Nope"), nullptr);
  EXPECT_EQ(ProgressManager::Instance.Get(), pm);
}

TEST_F(ProgressTest, MissingFileKeepsSceneListAndTakesKeeperLives) {
  Lives(4, 2);
  ProgressManager* pm = Make();
  EXPECT_EQ(pm->InitialMaximumLives, 4);
  EXPECT_EQ(pm->InitialCurrentLives, 2);
  EXPECT_TRUE(pm->Levels[0].LevelUnlocked);
  // Loading alone must not create a file; only a save does.
  EXPECT_FALSE(fs::exists(File()));
}

// Saves with lives 5/4 after a start at 3/3, then reloads beside a keeper that starts at 1/1. The
// keeper must end at 5/4, while the initial lives stay 3/3 from the file and are not replaced by
// the new scene's 1/1.
TEST_F(ProgressTest, SaveLoadRoundTrip) {
  LivesManager* lives = Lives(3, 3);
  ProgressManager* pm = Make();
  pm->Find("Level 2")->LevelComplete = true;
  pm->Find("Level 2")->CollectedStars = {true, false, true};
  pm->Find("Level 3")->LevelUnlocked = true;
  lives->SetLives(5, 4);
  pm->SaveProgress();
  EXPECT_FALSE(fs::exists(File() + ".tmp"));

  // A new session: the keeper starts at scene values, the file wins.
  NewEngine();
  lives = Lives(1, 1);
  pm = Make();
  EXPECT_TRUE(pm->Find("Level 2")->LevelComplete);
  EXPECT_EQ(pm->Find("Level 2")->CollectedStars, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(pm->Find("Level 3")->LevelUnlocked);
  EXPECT_FALSE(pm->Find("Level 4")->LevelUnlocked);
  EXPECT_EQ(lives->MaximumLives, 5);
  EXPECT_EQ(lives->CurrentLives, 4);
  EXPECT_EQ(pm->InitialMaximumLives, 3);  // the first session's initial lives
  EXPECT_EQ(pm->InitialCurrentLives, 3);
}

TEST_F(ProgressTest, BadFilesAreMovedAsideWithOneErrorLine) {
  const char* cases[] = {
      "{not json",
      "",
      "[1,2,3]",
      R"({"levels":{},"maximumLives":1,"currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1})",
      R"({"levels":[{"scene":"Level 1","complete":1,"unlocked":true,"stars":[]}],"maximumLives":1,)"
      R"("currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1})",
      R"({"levels":[{"scene":"Level 2","complete":true,"unlocked":true,"stars":[true,"x"]}],"maximumLives":1,)"
      R"("currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1})",
  };
  int n = 0;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Write(text);
    LogCapture log;
    ProgressManager* pm = Make();
    ++n;
    int errors = 0;
    for (auto& l : log.Lines()) errors += l.starts_with("error: ");
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains("unreadable save file"));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(pm->Find("Level 2")->LevelComplete);  // nothing half-applied
    EXPECT_TRUE(pm->Find("Level 1")->LevelUnlocked);
    // The broken-<unix time> name may collide within one second; a later one replaces it.
    EXPECT_GE(BrokenFiles(), 1);
  }
}

// A read that fails says nothing of the file: it is left in place, this run's
// saves never replace it while it cannot be read, and once it reads again
// every level it held is kept beside this run's.
TEST_F(ProgressTest, AFileThatCannotBeReadIsKeptAndMergedOnceItReads) {
  const std::string saved =
      R"({"levels":[{"scene":"Level 5","complete":true,"unlocked":true,"stars":[true,true,false]}],)"
      R"("maximumLives":1,"currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1})";
  fs::create_symlink("/proc/self/mem", File());  // every read of it fails with EIO
  LogCapture log;
  ProgressManager* pm = Make();
  EXPECT_TRUE(log.Contains("Input/output error")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  EXPECT_EQ(BrokenFiles(), 0);
  pm->Find("Level 1")->CollectedStars = {true, false, false};
  pm->Find("Level 1")->LevelComplete = true;
  pm->SaveProgress();
  EXPECT_TRUE(fs::is_symlink(File())) << "a file that could not be read was replaced";
  EXPECT_TRUE(ProgressManager::HasUnsaved());
  // The disk recovers: the next save reads the file and keeps what it held.
  fs::remove(File());
  Write(saved);
  pm->SaveProgress();
  EXPECT_FALSE(ProgressManager::HasUnsaved());
  NewEngine();
  pm = Make();
  EXPECT_TRUE(pm->Find("Level 5")->LevelComplete);
  EXPECT_EQ(pm->Find("Level 5")->CollectedStars, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(pm->Find("Level 1")->LevelComplete);
  EXPECT_EQ(pm->Find("Level 1")->CollectedStars, (std::vector<bool>{true, false, false}));
}

TEST_F(ProgressTest, LeftoverTempFileIsIgnored) {
  ProgressManager* pm = Make();
  pm->Find("Level 1")->LevelComplete = true;
  pm->SaveProgress();
  // Stands for a process that stopped halfway through writing. The loader must read only the real
  // file, which still holds the last full save.
  std::ofstream(File() + ".tmp") << "{\"levels\": [ {\"scene\": \"Lev";  // an interrupted write
  LogCapture log;
  pm = Make();
  EXPECT_TRUE(pm->Find("Level 1")->LevelComplete);
  EXPECT_FALSE(log.Contains("error"));
  pm->SaveProgress();  // the next save replaces the leftover
  EXPECT_FALSE(fs::exists(File() + ".tmp"));
}

TEST_F(ProgressTest, SurvivesKillsDuringSaves) {
  ProgressManager* pm = Make();
  pm->SaveProgress();
  // A fixed seed gives the same series of delays on each run, between 2 and just under 22 ms, so
  // the kills land at different points of the save.
  std::mt19937 rng(7);
  for (int round = 0; round < 6; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        // The first 18 saves mark the levels complete one by one and the next 18 clear them again,
        // so successive saves differ in content. The child never leaves this loop, and so never
        // reaches the parent's TearDown and its removal of the directory.
        pm->Levels[static_cast<size_t>(i % 18)].LevelComplete = (i / 18) % 2 == 0;
        pm->SaveProgress();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so nothing writes to the file while the parent loads it, and
    // no zombie process is left behind.
    waitpid(child, &status, 0);
    LogCapture log;
    ProgressManager* check = Make();
    EXPECT_FALSE(log.Contains("unreadable")) << "round " << round;
    EXPECT_EQ(check->Levels.size(), 18u);
    EXPECT_TRUE(fs::exists(File()));
  }
}

// Lives outside their range are neither wrapped nor kept: the keeper's lives
// are used (one log line), the level list still loads, and the next save
// writes numbers in range.
// A lives field out of range, mistyped or missing costs the lives, never the
// levels: the starting lives are used, with one log line.
TEST_F(ProgressTest, OutOfRangeLivesFallBackToTheKeeper) {
  const char* cases[] = {
      R"("maximumLives":"3","currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1)",
      R"("maximumLives":3,"currentLives":1e308,"initialMaximumLives":1,"initialCurrentLives":1)",
      R"("maximumLives":3,"currentLives":[1],"initialMaximumLives":null,"initialCurrentLives":1)",
      R"("maximumLives":3,"currentLives":1,"initialCurrentLives":1)",
      R"("maximumLives":5,"currentLives":99999999999,"initialMaximumLives":1,"initialCurrentLives":1)",
      R"("maximumLives":4294967297,"currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1)",
      R"("maximumLives":2147483647,"currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1)",
      R"("maximumLives":-3,"currentLives":-1,"initialMaximumLives":1,"initialCurrentLives":1)",
      R"("maximumLives":3,"currentLives":1,"initialMaximumLives":18446744073709551615,"initialCurrentLives":1)",
  };
  for (const char* lives : cases) {
    SCOPED_TRACE(lives);
    NewEngine();
    LivesManager* keeper = Lives(2, 2);
    Write(std::string(R"({"levels":[{"scene":"Level 2","complete":true,"unlocked":true,"stars":[true,false,false]}],)") +
          lives + "}");
    LogCapture log;
    ProgressManager* pm = Make();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("using the starting lives"));
    EXPECT_EQ(keeper->MaximumLives, 2);
    EXPECT_EQ(keeper->CurrentLives, 2);
    EXPECT_EQ(pm->InitialMaximumLives, 2);
    EXPECT_TRUE(pm->Find("Level 2")->LevelComplete);
    EXPECT_EQ(BrokenFiles(), 0);
    pm->SaveProgress();
    std::ifstream in(File());
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["maximumLives"], 2);
    EXPECT_EQ(j["currentLives"], 2);
  }
}

// Pushes the lives past both ends, where plain int arithmetic would overflow, which is undefined
// behaviour in C++. Values stop at plus and minus kMaxLives. The last steps show that ordinary
// sums are untouched: 3/1 loses one to 3/0, then gains one to 4/1.
TEST_F(ProgressTest, LivesArithmeticSaturates) {
  LivesManager* lives = Lives(1, 1);
  lives->SetLives(2147483647, 2147483647);
  EXPECT_EQ(lives->MaximumLives, LivesManager::kMaxLives);
  lives->AddLives(1);  // a revive at the top
  EXPECT_EQ(lives->MaximumLives, LivesManager::kMaxLives);
  EXPECT_EQ(lives->CurrentLives, LivesManager::kMaxLives);
  lives->AddLives(2147483647);
  EXPECT_EQ(lives->CurrentLives, LivesManager::kMaxLives);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
  // negated literal would have a wider type.
  lives->SetLives(1, -2147483647 - 1);
  lives->LoseLife();
  EXPECT_EQ(lives->CurrentLives, -LivesManager::kMaxLives);
  lives->SetLives(3, 1);
  lives->LoseLife();
  lives->AddLives(1);
  EXPECT_EQ(lives->MaximumLives, 4);
  EXPECT_EQ(lives->CurrentLives, 1);
}

// Lists shorter than three are filled up with false, so code may index the first three flags.
// Longer lists are kept whole: four flags stay four.
TEST_F(ProgressTest, ShortStarListsGetThreeFlags) {
  Write(R"({"levels":[{"scene":"Level 2","complete":true,"unlocked":true,"stars":[]},)"
        R"({"scene":"Level 3","complete":false,"unlocked":true,"stars":[true]},)"
        R"({"scene":"Level 4","complete":false,"unlocked":true,"stars":[true,false,true,true]}],)"
        R"("maximumLives":1,"currentLives":1,"initialMaximumLives":1,"initialCurrentLives":1})");
  ProgressManager* pm = Make();
  EXPECT_EQ(pm->Find("Level 2")->CollectedStars, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(pm->Find("Level 3")->CollectedStars, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(pm->Find("Level 4")->CollectedStars, (std::vector<bool>{true, false, true, true}));
}

// ---------------------------------------------------------------------------
// I/O errors while saving

int g_failCalls = 0;  // calls still to fail
int g_failErrno = 0;

// Fails while the counter is above zero, then passes calls on to the system. The comma expression
// lowers the counter, sets errno and returns -1, the way a failing POSIX call reports an error.
ssize_t FailingWrite(int fd, const void* data, size_t n) {
  if (g_failCalls > 0) return --g_failCalls, errno = g_failErrno, -1;
  return ::write(fd, data, n);
}
int FailingFsync(int fd) {
  if (g_failCalls > 0) return --g_failCalls, errno = g_failErrno, -1;
  return ::fsync(fd);
}
int FailingRename(const char* a, const char* b) {
  if (g_failCalls > 0) return --g_failCalls, errno = g_failErrno, -1;
  return std::rename(a, b);
}

struct SaveFault {
  const char* name;
  ProgressManager::FileOps ops;
  int err;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const SaveFault& f, std::ostream* os) { *os << f.name; }

// Each row swaps in one failing operation and keeps the other two real, so the error strikes a
// different step of the save: writing, flushing or renaming.
const SaveFault kSaveFaults[] = {
    {"WriteNoSpace", {FailingWrite, ::fsync, std::rename}, ENOSPC},
    {"FsyncIoError", {::write, FailingFsync, std::rename}, EIO},
    {"RenameIoError", {::write, ::fsync, FailingRename}, EIO},
};

class ProgressFaultTest : public ProgressTest, public ::testing::WithParamInterface<SaveFault> {
 protected:
  // The faults are installed but not armed: g_failCalls is still 0, so calls succeed until a test
  // raises it.
  void SetUp() override {
    ProgressTest::SetUp();
    ProgressManager::Ops = GetParam().ops;
    g_failErrno = GetParam().err;
  }
  // The order matters. The real operations come back first, then a manager picks up progress still
  // held in static memory and resets it, and only then does the base class delete the directory
  // that this work needs.
  void TearDown() override {
    ProgressManager::Ops = ProgressManager::kSystemOps;
    g_failCalls = 0;
    ProgressManager* pm = Make();  // nothing may stay waiting for the next test
    pm->ResetProgress();
    ProgressTest::TearDown();
  }
  // Reads the file itself, since a new manager would also show progress that exists only in
  // memory. A missing file, broken JSON or an unknown scene counts as not saved.
  bool SavedComplete(const std::string& scene) {
    std::ifstream in(File());
    if (!in) return false;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    for (auto& lv : j["levels"])
      if (lv["scene"] == scene) return lv["complete"].get<bool>();
    return false;
  }
};

// A failed save keeps the old file whole, and the completion is written by
// the next save, by the next scene's manager, or at quit.
TEST_P(ProgressFaultTest, FailedSaveIsKeptAndRetried) {
  ProgressManager* pm = Make();
  pm->SaveProgress();
  // The rounds use Level 2, 3 and 4, so a completion found in the file cannot come from an earlier
  // round. One armed failure breaks the first save and leaves the retry to succeed.
  for (int when = 0; when < 3; ++when) {
    SCOPED_TRACE(when == 0 ? "next save" : when == 1 ? "next manager" : "quit");
    std::string scene = "Level " + std::to_string(2 + when);
    pm->Find(scene)->LevelComplete = true;
    g_failCalls = 1;
    LogCapture log;
    pm->SaveProgress();
    EXPECT_TRUE(ProgressManager::HasUnsaved());
    EXPECT_TRUE(log.Contains("progress kept in memory"));
    EXPECT_FALSE(SavedComplete(scene));  // the old file, still readable
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
    if (when == 0) {
      pm->SaveProgress();
    } else if (when == 1) {
      NewEngine();
      pm = Make();
      // The file did not hold this completion after the failed save, so it must have been carried
      // over from the old session.
      EXPECT_TRUE(pm->Find(scene)->LevelComplete);
    } else {
      // After this pm points to a destroyed object, so it may not be used until Make assigns it
      // again.
      engine.reset();  // quitting destroys the scene
      EXPECT_TRUE(SavedComplete(scene));
      NewEngine();
      pm = Make();
    }
    EXPECT_FALSE(ProgressManager::HasUnsaved());
    EXPECT_TRUE(SavedComplete(scene));
  }
}

INSTANTIATE_TEST_SUITE_P(Progress, ProgressFaultTest, ::testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// An unreadable file that cannot be renamed is copied aside, never deleted.
TEST_F(ProgressTest, UnreadableFileThatCannotMoveIsCopiedNotDeleted) {
  ProgressManager::Ops = {::write, ::fsync, FailingRename};
  g_failErrno = EBUSY;
  // Write uses a plain stream and not the replaced operations, so the single failure is left for
  // the manager's attempt to move the damaged file.
  g_failCalls = 1;
  Write("{damaged");
  LogCapture log;
  ProgressManager* pm = Make();
  ProgressManager::Ops = ProgressManager::kSystemOps;
  EXPECT_TRUE(log.Contains("copied to"));
  EXPECT_EQ(BrokenFiles(), 1);
  for (auto& e : fs::directory_iterator(dir)) {
    if (!e.path().filename().string().starts_with("progress.json.broken-")) continue;
    std::ifstream in(e.path());
    // Stream buffer iterators copy raw characters, white space included, so the copy is compared
    // exactly.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "{damaged");
  }
  // A damaged file that stayed in place must not block later saves; the next one replaces it.
  pm->Find("Level 2")->LevelComplete = true;
  pm->SaveProgress();
  EXPECT_FALSE(ProgressManager::HasUnsaved());
  EXPECT_TRUE(Make()->Find("Level 2")->LevelComplete);
}

// The event carries no level name; the manager goes by the active scene, so the scene is loaded
// before the manager is built. Completing Level 3 also unlocks Level 3 itself, which was still
// locked, and then Level 4, but not Level 5.
TEST_F(ProgressTest, LevelCompleteEventUnlocksNextAndSaves) {
  engine->scenes().Register("Level 3", [](Engine&) {});
  ASSERT_TRUE(engine->LoadSceneNow("Level 3"));
  ProgressManager* pm = Make();
  RaiseGameEvent(*engine, GameEventType::LevelComplete);
  EXPECT_TRUE(pm->Find("Level 3")->LevelComplete);
  EXPECT_TRUE(pm->Find("Level 3")->LevelUnlocked);
  EXPECT_TRUE(pm->Find("Level 4")->LevelUnlocked);
  EXPECT_FALSE(pm->Find("Level 5")->LevelUnlocked);
  ASSERT_TRUE(fs::exists(File()));

  // The last level has no successor to unlock.
  engine->scenes().Register("Level 18", [](Engine&) {});
  ASSERT_TRUE(engine->LoadSceneNow("Level 18"));
  // Built anew because the scene load above removes the objects of the previous scene, the old
  // manager with them.
  pm = Make();
  RaiseGameEvent(*engine, GameEventType::LevelComplete);
  EXPECT_TRUE(pm->Find("Level 18")->LevelComplete);
}

// The lives go from 2/2 to 6/0 before the game ends. Game over deletes the file and takes the
// keeper back to 2/2, so the next run begins like a first one.
TEST_F(ProgressTest, GameOverDeletesSaveAndResetsKeeperLives) {
  LivesManager* lives = Lives(2, 2);
  ProgressManager* pm = Make();
  lives->SetLives(6, 0);
  pm->SaveProgress();
  ASSERT_TRUE(fs::exists(File()));
  RaiseGameEvent(*engine, GameEventType::GameOver);
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_EQ(lives->MaximumLives, 2);
  EXPECT_EQ(lives->CurrentLives, 2);
  // A second reset finds nothing to delete and must accept that.
  pm->ResetProgress();  // no file: nothing to report
}

// The saved lives go into the keeper once, when it is new; the progress
// managers of later scenes leave the keeper's lives alone (an extra-life
// launch keeps its 3 lives into the level).
TEST_F(ProgressTest, SavedLivesAreRestoredOnceIntoANewKeeper) {
  LivesManager* lives = Lives(1, 1);
  ProgressManager* pm = Make();
  lives->SetLives(2, 2);
  pm->SaveProgress();

  NewEngine();
  lives = Lives(1, 1);
  Make();
  EXPECT_EQ(lives->CurrentLives, 2);  // a new keeper takes the saved lives
  lives->SetLives(3, 3);              // the level menu's extra-life launch
  // The file still says 2/2, so a manager that restored lives on each load would cut the 3 back to
  // 2.
  Make();                             // the level scene's own progress manager
  EXPECT_EQ(lives->CurrentLives, 3);
  EXPECT_EQ(lives->MaximumLives, 3);
}

// The keeper may come after the progress manager in a scene: the saved lives
// still reach it, and the manager takes the keeper's starting lives.
TEST_F(ProgressTest, KeeperCreatedAfterTheManagerGetsTheSavedLives) {
  Write(R"({"levels": [], "maximumLives": 4, "currentLives": 3, "initialMaximumLives": 2,
            "initialCurrentLives": 2})");
  ProgressManager* pm = Make();
  LivesManager* lives = Lives(1, 1);
  EXPECT_EQ(lives->CurrentLives, 3);
  EXPECT_EQ(lives->MaximumLives, 4);
  // The file's initial 2 is kept, not the 1 this scene's keeper started with, so a later reset
  // returns to the first session's values.
  EXPECT_EQ(pm->InitialCurrentLives, 2);
}

// A run that ended with no lives never saves or restores 0 lives: the file
// gets the starting lives, and a file holding 0 (written before) is ignored.
TEST_F(ProgressTest, NoLivesAreNeverSavedOrRestored) {
  LivesManager* lives = Lives(1, 1);
  ProgressManager* pm = Make();
  lives->SetLives(1, 0);  // the last life lost, revive panel open or game over
  pm->SaveProgress();
  std::ifstream in(File());
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searches the raw text, so it also relies on the writer putting a space after the colon. The
  // opening quote and small c keep "initialCurrentLives" from matching.
  EXPECT_NE(text.find("\"currentLives\": 1"), std::string::npos) << text;

  // All four numbers are 0 here, so both the current and the initial lives must fall back to the
  // keeper's 1/1.
  Write(R"({"levels": [], "maximumLives": 0, "currentLives": 0, "initialMaximumLives": 0,
            "initialCurrentLives": 0})");
  NewEngine();
  lives = Lives(1, 1);
  pm = Make();
  EXPECT_EQ(lives->CurrentLives, 1);
  EXPECT_EQ(pm->InitialCurrentLives, 1);
  EXPECT_EQ(pm->InitialMaximumLives, 1);
}

}  // namespace
