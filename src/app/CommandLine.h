#pragma once
// The command line: tazu [options], tazu [options] prefs list|get|set|set-int,
// tazu [options] save export|import.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tazu {

// The window's scale: 1 to 8 times the 480x270 view.
inline constexpr int kMinScale = 1, kMaxScale = 8;

struct Options {
  bool headless = false;
  std::string script;          // automation script (implies headless)
  std::string dataDir;         // saves and settings; empty = default
  std::optional<uint64_t> seed;
  std::string logFile;
  std::string scene;           // start in this scene instead of the first one
  std::string ads = "complete";  // simulated ad network: complete, skip, fail, off
  int ticks = 120;             // headless run without a script: ticks to run
  int scale = 3;               // initial window scale
  bool fullscreen = false;
  bool adCards = false;        // show the simulated ad cards even headless (screenshots)
  std::string date;            // YYYY-MM-DD: today for the daily rewards; empty = the clock
  std::string record;          // write every input as a replayable script here
  double monkey = 0;           // headless soak: seconds of game time of random play (0 = off)
  bool check = false;          // run the soak's checks on every tick of a script
  bool help = false;
  bool version = false;
  std::vector<std::string> prefsCommand;  // "prefs" or "save" and its arguments
  std::string error;           // set when the command line is wrong
};

Options ParseCommandLine(int argc, char** argv);
// The flags a script names on its first line "#! flags ...", empty when none.
// Only flags that shape the game (seed, scene, ads, ad cards, date, checks) are
// allowed; anything else, or an unclosed quote, sets `error`.
std::vector<std::string> ScriptFlags(const std::string& scriptPath, std::string& error);
const char* UsageText();

}  // namespace tazu
