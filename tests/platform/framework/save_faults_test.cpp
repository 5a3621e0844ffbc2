// The profile and the level progress under SIGKILL with one injected I/O
// error: after a kill at any moment, both reopen readable and hold the last
// state the game knew to be saved, or a newer one, never an older one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "../FaultVfs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/framework/Events.h"
#include "platform/framework/ProgressManager.h"

using namespace tz;
namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 18;

// The save number is written in binary into the levels' complete flags, and
// its parity into every unlocked flag, so a torn or mixed save shows.
void Encode(ProgressManager& pm, int n) {
  for (int i = 0; i < kLevels; ++i) {
    pm.Levels[static_cast<size_t>(i)].LevelComplete = (n >> i) & 1;
    pm.Levels[static_cast<size_t>(i)].LevelUnlocked = n % 2 == 1;
  }
}

// The save number in the progress file; -1 when there is none; -2 when it is
// unreadable or inconsistent.
int DecodeFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return -1;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("levels") || j["levels"].size() != kLevels) return -2;
  int n = 0;
  for (int i = 0; i < kLevels; ++i) n |= (j["levels"][static_cast<size_t>(i)]["complete"].get<bool>() ? 1 : 0) << i;
  for (auto& lv : j["levels"])
    if (lv["unlocked"].get<bool>() != (n % 2 == 1)) return -2;
  return n;
}

int g_progressWrites = 0;
int g_failProgressAt = -1;
ssize_t CountingWrite(int fd, const void* data, size_t size) {
  if (++g_progressWrites == g_failProgressAt) return errno = ENOSPC, -1;
  return ::write(fd, data, size);
}
int g_progressRenames = 0;
int g_failRenameAt = -1;
int CountingRename(const char* a, const char* b) {
  if (++g_progressRenames == g_failRenameAt) return errno = EIO, -1;
  return std::rename(a, b);
}

bool ReadInt(int fd, int& v) {
  char* p = reinterpret_cast<char*>(&v);
  size_t n = sizeof v;
  while (n > 0) {
    ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

TEST(SaveFaults, KilledWithOneInjectedErrorNeverGoesBackOrBreaks) {
  char tmpl[] = "/tmp/tazu-savefaults-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  std::random_device rd;
  unsigned seed = rd();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  int confirmed = -1;  // the newest save number both stores reported durable
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // One error per child: in the profile's files (at its Nth write or sync)
    // or in the progress file (its Nth write or rename).
    const int target = static_cast<int>(rng() % 4);
    const int at = 1 + static_cast<int>(rng() % 40);
    const int code = rng() % 2 ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      FaultVfs vfs;
      int calls = 0;
      vfs.hook = [&](const FaultVfs::Call& c) {
        bool counted = (target == 0 && c.op == FaultVfs::Op::Write) || (target == 1 && c.op == FaultVfs::Op::Sync);
        return counted && ++calls == at ? (target == 0 ? code : SQLITE_IOERR_FSYNC) : SQLITE_OK;
      };
      if (target == 2) g_failProgressAt = at;
      if (target == 3) g_failRenameAt = at;
      ProgressManager::Ops = {CountingWrite, ::fsync, CountingRename};
      SqlitePrefStore prefs(dir);
      Engine engine;
      ProgressManager::DataDir() = dir;
      ProgressManager* pm = nullptr;
      engine.Build([&] {
        pm = engine.CreateObject("Progress")->AddComponent<ProgressManager>();
        pm->Levels = ProgressManager::DefaultLevels(kLevels);
      });
      int start = std::max(prefs.GetInt("counter", 0), DecodeFile(dir + "/progress.json")) + 1;
      for (int n = start; n < (1 << kLevels); ++n) {
        prefs.SetInt("counter", n);
        prefs.SetString("check", "save " + std::to_string(n));
        prefs.Save();
        Encode(*pm, n);
        pm->SaveProgress();
        if (prefs.Persistent() && prefs.DirtyCount() == 0 && !ProgressManager::HasUnsaved()) {
          if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
        }
      }
      _exit(0);
    }
    close(fds[1]);
    int first = 0;
    ASSERT_TRUE(ReadInt(fds[0], first)) << "the child confirmed no save";
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
    for (int v = first; ; ) {
      confirmed = std::max(confirmed, v);
      if (!ReadInt(fds[0], v)) break;
    }
    close(fds[0]);

    LogCapture log;
    SqlitePrefStore prefs(dir);
    for (auto& l : log.Lines()) EXPECT_NE(l.rfind("error: ", 0), 0u) << l;
    int counter = prefs.GetInt("counter", -1);
    EXPECT_GE(counter, confirmed);
    EXPECT_EQ(prefs.GetString("check"), "save " + std::to_string(counter));
    int progress = DecodeFile(dir + "/progress.json");
    EXPECT_GE(progress, confirmed);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
