/*
 * Feeds argument lists to the command-line parser and compares the options it returns. One table
 * holds command lines that must parse without an error and checks the data directory and the prefs
 * words that remain. The other holds bad ones and compares the whole error text, so a reworded
 * message fails here.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

tazu::Options Parse(std::vector<std::string> args) {
  // The program name takes slot 0, as in a real argv. It goes in before any pointer is taken,
  // because an insert moves the strings and would leave earlier pointers dangling.
  args.insert(args.begin(), "tazu");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return tazu::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Global options work before the prefs subcommand as well as after it.
TEST(CommandLine, GlobalOptionsBeforeOrAfterPrefs) {
  struct Case {
    std::vector<std::string> args;
    std::string dataDir;
    std::vector<std::string> command;
  } cases[] = {
      {{"prefs", "get", "Coins"}, "", {"prefs", "get", "Coins"}},
      {{"--data-dir", "D", "prefs", "get", "Coins"}, "D", {"prefs", "get", "Coins"}},
      {{"prefs", "get", "Coins", "--data-dir", "D"}, "D", {"prefs", "get", "Coins"}},
      {{"--log", "L", "--data-dir", "D", "prefs", "list"}, "D", {"prefs", "list"}},
      {{"--data-dir", "A", "prefs", "list", "--data-dir", "B"}, "B", {"prefs", "list"}},
      // A value that reads "prefs" is the option's value, not the subcommand.
      {{"--scene", "prefs"}, "", {}},
  };
  for (const Case& c : cases) {
    tazu::Options o = Parse(c.args);
    EXPECT_EQ(o.error, "") << c.args.front();
    // The later --data-dir wins: A before the subcommand and B after it give B.
    EXPECT_EQ(o.dataDir, c.dataDir) << c.args.front();
    EXPECT_EQ(o.prefsCommand, c.command) << c.args.front();
  }
}

TEST(CommandLine, BadCommandLinesNameTheFault) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option: --frobnicate"},
      {{"--data-dir"}, "--data-dir needs a value"},
      {{"--seed", "x1"}, "--seed: not a number: x1"},
      {{"--seed", "12abc"}, "--seed: not a number: 12abc"},
      {{"--ticks", "5s"}, "--ticks: not a number: 5s"},
      {{"--scale"}, "--scale needs a value"},
      {{"--ads", "sometimes"}, "--ads must be complete, skip, fail or off"},
      {{"--headless", "extra"}, "unknown option: extra"},
      {{"--bogus", "prefs", "list"}, "unknown option: --bogus"},
  };
  // x1 fails at its first character and 12abc only after a valid prefix, so a partly numeric value
  // is refused too.
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args.front();
}

}  // namespace
