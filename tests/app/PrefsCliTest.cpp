/*
 * Runs the prefs and save commands in process and checks their exit codes and what they print.
 * Each test gets its own temporary directory, and the two helpers call a command with standard
 * output and standard error captured. Calls within a test are linked by the store directory they
 * are given, so a value set by one call is read back by a later get or list. The last test pairs
 * both commands: accepted profiles go through export and import, and refused values must leave the
 * store as it was.
 */
#include "app/PrefsCli.h"
#include "app/SaveCli.h"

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

// The arguments are taken by value, so putting the command name in front leaves the caller's list
// unchanged. The refusal loop passes its table entries this way.
CliResult Cli(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "prefs");
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  int code = tazu::RunPrefsCommand(dir, args);
  // The stream buffers belong to the whole process, while out and err die with this call. Without
  // putting the old ones back, later output would go to destroyed buffers.
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {code, out.str(), err.str()};
}

class PrefsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer, and tmpl holds the real directory name afterwards.
    std::string tmpl = ::testing::TempDir() + "tazu_cli_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    _dir = tmpl;
  }
  void TearDown() override { fs::remove_all(_dir); }
  std::string _dir;
};

TEST_F(PrefsCliTest, SetThenGet) {
  EXPECT_EQ(Cli(_dir, {"set-int", "Coins", "500"}).code, 0);
  // The words after the key are joined with one space into a single value, as the get below shows.
  EXPECT_EQ(Cli(_dir, {"set", "mensaje", "hola", "mundo"}).code, 0);
  EXPECT_EQ(Cli(_dir, {"get", "Coins"}).out, "500\n");
  EXPECT_EQ(Cli(_dir, {"get", "mensaje"}).out, "hola mundo\n");
}

// Nothing stored: non-zero exit and a line on stderr that says so.
TEST_F(PrefsCliTest, NothingStoredFailsWithAMessage) {
  // A regular file stands where a parent directory is needed, so creating file/tazu fails even for
  // root, which permission bits would not stop.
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
    // The inner scope destroys this store before the file is damaged and before the command opens
    // it.
    tz::SqlitePrefStore p(_dir);
    p.SetInt("Coins", 20);
    p.SetInt("nivelActual", 4);
  }
  BreakIndex(_dir + "/prefs.sqlite3");
  EXPECT_EQ(Cli(_dir, {"set-int", "Coins", "500"}).code, 0);
  EXPECT_EQ(Cli(_dir, {"get", "Coins"}).out, "500\n");
  // This key was written before the damage, so storing Coins must not cost the other entries.
  EXPECT_EQ(Cli(_dir, {"get", "nivelActual"}).out, "4\n");
}

CliResult SaveCmd(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "save");
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  int code = tazu::RunSaveCommand(dir, args);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {code, out.str(), err.str()};
}

// What `prefs` takes is what the game and `save import` take: every profile
// it stores exports and imports back unchanged, and a value it refuses exits 1
// naming what the key holds, storing nothing.
TEST_F(PrefsCliTest, EveryAcceptedProfileRoundTripsAndEveryRefusalSaysWhatIsAllowed) {
  using Args = std::vector<std::string>;
  struct Profile {
    const char* name;
    std::vector<Args> sets;
  };
  const Profile profiles[] = {
      {"fresh progress", {{"set-int", "Coins", "0"}, {"set", "dataPrivacy", "si"}}},
      {"rich", {{"set-int", "Coins", "2147483647"}, {"set-int", "nivelActual", "10"}, {"set-int", "expActual", "99"}}},
      {"skills", {{"set-int", "jumpmastery", "3"}, {"set-int", "windwalk", "5"}, {"set-int", "wallclimb", "1"},
                  {"set-int", "dash", "3"}, {"set-int", "firebolt", "5"}, {"set-int", "jupiter", "3"}}},
      {"items", {{"set", "armorStatus4", "unlocked"}, {"set", "Hat4", "unlocked"}, {"set", "Boss1", "defeated"},
                 {"set", "Candy12", "no"}, {"set", "Mision3", "claim"}, {"set", "armadura", "royal"}}},
      {"settings", {{"set-int", "settings.musicVolume", "0"}, {"set-int", "settings.extraLives", "9"},
                    {"set", "settings.language", "es"}, {"set", "settings.touchMoved", "Jump:-4,12;Left:0,3"}}},
      {"tester keys", {{"set", "mensaje", "hola mundo"}, {"set-int", "Idioma", "0"}, {"set-int", "calendarDay", "-7"},
                       {"set", "texto", "ñandú ☃"}, {"set", "dailyLastClaim", "2025-03-01"}}},
  };
  for (const Profile& p : profiles) {
    SCOPED_TRACE(p.name);
    // Side b is empty until the import, so what it lists can only come from the exported file. The
    // profile "rich" uses rich-a, rich-b and rich.json.
    const std::string a = _dir + "/" + p.name + "-a", b = _dir + "/" + p.name + "-b", file = _dir + "/" + p.name + ".json";
    for (const Args& args : p.sets) {
      CliResult r = Cli(a, args);
      ASSERT_EQ(r.code, 0) << args[1] << ": " << r.err;
    }
    CliResult r = SaveCmd(a, {"export", file});
    ASSERT_EQ(r.code, 0) << r.err;
    r = SaveCmd(b, {"import", file});
    ASSERT_EQ(r.code, 0) << r.err;
    // A list line holds key, type and value separated by tabs, so an integer that came back as a
    // text would also show up here.
    EXPECT_EQ(Cli(b, {"list"}).out, Cli(a, {"list"}).out);
  }

  struct Refusal {
    Args args;
    const char* says;
  };
  // Several entries sit just outside a limit or far beyond it: jumpmastery starts at 1, so 0 is
  // refused, a 100000-byte key exceeds 64, and a 5000-byte text exceeds 4096. The bytes ff and fe
  // never occur in UTF-8.
  const Refusal refused[] = {
      {{"set-int", "Coins", "-5"}, "Coins -5 is not within 0..2147483647 (Coins holds an integer within 0..2147483647)"},
      {{"set", "Coins", "lots"}, "Coins must be an integer"},
      {{"set-int", "jumpmastery", "0"}, "jumpmastery 0 is not within 1..3"},
      {{"set-int", "windwalk", "1000"}, "windwalk 1000 is not within 0..5"},
      {{"set-int", "settings.musicVolume", "400"}, "not within 0..100"},
      {{"set", "settings.language", "../x"}, "not an allowed value"},
      {{"set", "Hat2", "free"}, "must be \"locked\" or \"unlocked\", not \"free\""},
      {{"set-int", "Boss3", "1"}, "must be a text"},
      {{"set", "dataPrivacy", "yes"}, "must be \"si\" or \"no\""},
      {{"set", "ofertaTomada", "maybe"}, "must be \"si\" or \"no\""},
      {{"set", "dailyLastClaim", "tomorrow"}, "must be a date YYYY-MM-DD"},
      {{"set", "a key", "1"}, "bad key name"},
      {{"set-int", std::string(100000, 'k'), "1"}, "a key is at most 64 bytes long"},
      {{"set", "texto", std::string(5000, 'x')}, "a text is at most 4096 bytes long"},
      {{"set", "texto", "\xff\xfe"}, "valid UTF-8"},
  };
  const std::string c = _dir + "/refused";
  // The seeded value makes an overwrite visible: a refused Coins entry that got through would
  // change the 40.
  ASSERT_EQ(Cli(c, {"set-int", "Coins", "40"}).code, 0);
  for (const Refusal& f : refused) {
    CliResult r = Cli(c, f.args);
    EXPECT_EQ(r.code, 1) << f.says;
    EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was stored"), std::string::npos) << r.err;
  }
  // One look after the whole loop is enough, since any stored refusal would add a line or alter
  // this one.
  EXPECT_EQ(Cli(c, {"list"}).out, "Coins\tint\t40\n");
}

}  // namespace
