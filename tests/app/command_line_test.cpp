/*
 * Checks the soak and recording options, and the flags line a script may carry as its first line.
 * Parse calls the command-line parser directly, while FlagsOf goes through a temporary script file
 * and returns the flags as separate words, with a refusal reported in the error string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

tazu::Options Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tazu");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return tazu::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The flags line of a script holding `first` as its first line; `error` as reported.
std::vector<std::string> FlagsOf(const std::string& first, std::string& error) {
  std::string path = (std::filesystem::temp_directory_path() / "tazu-flags-test.tzs").string();
  std::ofstream(path) << first << "\nwait 1\n";
  // The caller reuses one string, so a message from an earlier script must not pass for this
  // one's.
  error.clear();
  auto flags = tazu::ScriptFlags(path, error);
  std::filesystem::remove(path);
  return flags;
}

}  // namespace

TEST(CommandLineTest, SoakAndRecordingOptions) {
  tazu::Options o = Parse({"--monkey", "90", "--seed", "7", "--record", "out.tzs"});
  EXPECT_EQ(o.error, "");
  // The command line does not spell out --headless; the other options bring it about.
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.monkey, 90);
  EXPECT_EQ(o.record, "out.tzs");
  // Zero is refused like a negative number, and nan because it can parse as a number without being
  // a usable length.
  for (const char* bad : {"0", "-5", "nan", "ten"}) EXPECT_NE(Parse({"--monkey", bad}).error, "") << bad;
  EXPECT_NE(Parse({"--record"}).error, "");
  EXPECT_TRUE(Parse({"--script", "x.tzs", "--check"}).check);
}

TEST(CommandLineTest, AScriptsFlagsLineShapesTheGameOnly) {
  std::string error;
  // The quoted scene name comes back as one word without its quotes.
  EXPECT_EQ(FlagsOf("#! flags --seed 42 --scene \"Level 1\" --ads skip --ad-cards --check", error),
            (std::vector<std::string>{"--seed", "42", "--scene", "Level 1", "--ads", "skip", "--ad-cards", "--check"}));
  EXPECT_EQ(error, "");
  EXPECT_TRUE(FlagsOf("# a comment first", error).empty());
  EXPECT_EQ(error, "");
  // The first three would choose where data, logs or recordings go, which a script may not do; the
  // last has an unclosed quote.
  for (const char* bad : {"#! flags --data-dir /home/someone", "#! flags --log /etc/x", "#! flags --record a.tzs",
                          "#! flags --scene \"Level 1"}) {
    FlagsOf(bad, error);
    EXPECT_NE(error, "") << bad;
  }
}
