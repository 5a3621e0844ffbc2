/*
 * Carries one save through the export and import commands: coins from store a go to a JSON file
 * and arrive in store b, then a copy marked with a higher version must be refused. The steps build
 * on what the earlier ones left on disk, so their order matters.
 */
#include "app/SaveCli.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/Prefs.h"

namespace fs = std::filesystem;

namespace {

struct CliResult {
  int code;
  std::string out, err;
};

CliResult Save(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), "save");
  std::ostringstream out, err;
  auto* oldOut = std::cout.rdbuf(out.rdbuf());
  auto* oldErr = std::cerr.rdbuf(err.rdbuf());
  int code = tazu::RunSaveCommand(dir, args);
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return {code, out.str(), err.str()};
}

// The command line: export, import, a refused newer file (exit 1, the reason
// on stderr, the save unchanged) and usage errors (exit 2).
TEST(SaveCli, ExportImportAndRefusal) {
  std::string tmpl = ::testing::TempDir() + "tazu_savecli_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string a = tmpl + "/a", b = tmpl + "/b", file = tmpl + "/s.json", newer = tmpl + "/newer.json";
  {
    // The block closes this store before the command opens the same directory.
    tz::SqlitePrefStore p(a);
    p.SetInt("Coins", 77);
  }
  CliResult r = Save(a, {"export", file});
  ASSERT_EQ(r.code, 0) << r.err;
  r = Save(b, {"import", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("imported"), std::string::npos);
  {
    tz::SqlitePrefStore p(b);
    EXPECT_EQ(p.GetInt("Coins"), 77);
    // Differs from the exported 77, so an import that went through by mistake would show.
    p.SetInt("Coins", 5);
  }
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // The searched text is 12 characters long, so just the digit changes. If it were absent, find
  // would give npos and replace would throw.
  text.replace(text.find("\"version\": 1"), 12, "\"version\": 9");
  std::ofstream(newer) << text;
  r = Save(b, {"import", newer});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("newer version"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("unchanged"), std::string::npos) << r.err;
  {
    tz::SqlitePrefStore p(b);
    EXPECT_EQ(p.GetInt("Coins"), 5);
  }
  // First a missing file name, then an unknown verb.
  EXPECT_EQ(Save(b, {"import"}).code, 2);
  EXPECT_EQ(Save(b, {"send", file}).code, 2);
  std::error_code ec;
  fs::remove_all(tmpl, ec);
}

}  // namespace
