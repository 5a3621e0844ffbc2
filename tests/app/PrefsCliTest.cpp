/*
 * Runs the prefs subcommand inside the test process, on a new temporary directory for each test,
 * and checks its exit code and printed text. A value set by one call is read back by a separate
 * call on the same directory.
 */
#include "app/PrefsCli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../platform/PrefsFixtures.h"
#include "platform/engine/Prefs.h"

namespace fs = std::filesystem;

namespace {

struct CliResult {
  int code;
  std::string out, err;
};

CliResult Cli(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "prefs");
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  int code = tazu::RunPrefsCommand(dir, args);
  // The old buffers go back before out and err are destroyed, or cout and cerr would keep pointing
  // at dead ones.
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {code, out.str(), err.str()};
}

class PrefsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "tazu_cli_XXXXXX";
    // mkdtemp overwrites the six X in place, so tmpl holds the real directory name afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    _dir = tmpl;
  }
  void TearDown() override { fs::remove_all(_dir); }
  std::string _dir;
};

TEST_F(PrefsCliTest, SetThenGet) {
  EXPECT_EQ(Cli(_dir, {"set-int", "Coins", "500"}).code, 0);
  EXPECT_EQ(Cli(_dir, {"set", "mensaje", "hola", "mundo"}).code, 0);
  EXPECT_EQ(Cli(_dir, {"get", "Coins"}).out, "500\n");
  EXPECT_EQ(Cli(_dir, {"get", "mensaje"}).out, "hola mundo\n");
}

// Nothing stored: non-zero exit and a line on stderr that says so.
TEST_F(PrefsCliTest, NothingStoredFailsWithAMessage) {
  // A regular file stands where a parent directory is needed, so creating file/tazu below it
  // cannot succeed.
  std::ofstream(_dir + "/file") << "x";
  for (auto args : {std::vector<std::string>{"set-int", "Coins", "500"}, std::vector<std::string>{"set", "a", "b"}}) {
    CliResult r = Cli(_dir + "/file/tazu", args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("nothing was stored"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot create"), std::string::npos) << r.err;
  }
}

// The store's file passes the quick check but its index is broken.
TEST_F(PrefsCliTest, SetIntOnADamagedStoreIsKept) {
  {
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 20);
    p.SetInt("nivelActual", 4);
  }
  BreakIndex(_dir + "/prefs.sqlite3");
  EXPECT_EQ(Cli(_dir, {"set-int", "Coins", "500"}).code, 0);
  EXPECT_EQ(Cli(_dir, {"get", "Coins"}).out, "500\n");
  // A key that the write did not touch must survive as well; starting over with an empty store
  // would fail here.
  EXPECT_EQ(Cli(_dir, {"get", "nivelActual"}).out, "4\n");
}

}  // namespace
