/*
 * Turns the program's arguments into one Options value, and reads the extra flags that a script
 * carries on its first line. ParseCommandLine walks the arguments from left to right, lets an
 * option take its value from the next argument, and stops at the first problem. ScriptFlags splits
 * the script's line into words of the same form, without a program name in front, and refuses
 * options outside a short list. Neither prints or exits: both leave a message in an error string,
 * which a caller has to look at before using the rest.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

#include "app/ScriptRunner.h"
#include "platform/engine/Files.h"
#include "platform/services/DailyRewards.h"

namespace tazu {

// The defaults and limits in this text (120 ticks, scale 3, 1 to 8) are typed by hand, so a change
// to Options, kMinScale or kMaxScale has to be made here too.
const char* UsageText() {
  return "usage: tazu [options]\n"
         "       tazu [options] prefs list | get KEY | set KEY TEXT | set-int KEY N\n"
         "       tazu [options] save export FILE | import FILE\n"
         "\n"
         "options:\n"
         "  --headless          run without a window\n"
         "  --script FILE       run an automation script headless (exit 1 on a failed expectation)\n"
         "  --data-dir DIR      where saves and settings live (default $XDG_DATA_HOME/tazu)\n"
         "  --seed N            seed of the random source (same seed, same game)\n"
         "  --log FILE          append the debug log to FILE, one line per entry\n"
         "  --scene NAME        start in this scene\n"
         "  --ads MODE          simulated ads: complete, skip, fail or off (default complete)\n"
         "  --ticks N           headless run without a script: ticks to run (default 120)\n"
         "  --scale N           initial window scale, 1 to 8 (default 3)\n"
         "  --fullscreen        start in fullscreen\n"
         "  --ad-cards          show the simulated ad cards headless too (for screenshots)\n"
         "  --date YYYY-MM-DD   today's date for the daily rewards (default: the clock)\n"
         "  --record FILE       write every input as a script that replays the run exactly\n"
         "  --monkey SECONDS    headless: play randomly for SECONDS of game time, checking the\n"
         "                      game's invariants every tick (use --seed N; exit 1 on a fault)\n"
         "  --check             run those checks on every tick of a --script too\n"
         "  --help, --version\n";
}

// An option given twice keeps its last value, since it simply overwrites its field.
Options ParseCommandLine(int argc, char** argv) {
  Options o;
  // Takes i by reference and moves it on to the value, so the main loop does not read that value
  // as an option. With no argument left it sets the error and returns null, and the option's field
  // keeps its default.
  auto need = [&](int& i, const char* name) -> const char* {
    if (i + 1 >= argc) {
      o.error = std::string(name) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  // The type of `out` selects integer or floating-point parsing. The whole text must be used up:
  // "12x" stops at the x and is refused, as are an empty text, a number too big for the type, and
  // "-1" for the unsigned seed.
  auto number = [&](const char* text, const char* name, auto& out) {
    auto r = std::from_chars(text, text + std::strlen(text), out);
    if (r.ec != std::errc() || *r.ptr != 0) o.error = std::string(name) + ": not a number: " + text;
  };
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    std::string a = argv[i];
    if (a == "prefs" || a == "save") {
      // Global options may come before the subcommand; after it, only --data-dir.
      for (int j = i; j < argc; ++j) o.prefsCommand.push_back(argv[j]);
      // The pair is cut out so that the command sees only its own words: "prefs list --data-dir d"
      // leaves "prefs list" and sets dataDir to d, replacing one given before the subcommand.
      for (size_t k = 0; k + 1 < o.prefsCommand.size(); ++k)
        if (o.prefsCommand[k] == "--data-dir") {
          o.dataDir = o.prefsCommand[k + 1];
          o.prefsCommand.erase(o.prefsCommand.begin() + k, o.prefsCommand.begin() + k + 2);
          break;
        }
      return o;
    }
    if (a == "--headless") o.headless = true;
    else if (a == "--script") { if (auto v = need(i, "--script")) { o.script = v; o.headless = true; } }
    else if (a == "--data-dir") { if (auto v = need(i, "--data-dir")) o.dataDir = v; }
    else if (a == "--seed") { if (auto v = need(i, "--seed")) { uint64_t s = 0; number(v, "--seed", s); o.seed = s; } }
    else if (a == "--log") { if (auto v = need(i, "--log")) o.logFile = v; }
    else if (a == "--scene") { if (auto v = need(i, "--scene")) o.scene = v; }
    else if (a == "--ads") {
      if (auto v = need(i, "--ads")) {
        o.ads = v;
        if (o.ads != "complete" && o.ads != "skip" && o.ads != "fail" && o.ads != "off")
          o.error = "--ads must be complete, skip, fail or off";
      }
    }
    else if (a == "--ticks") {
      if (auto v = need(i, "--ticks")) {
        number(v, "--ticks", o.ticks);
        // The range is tested only when the number could be read; otherwise this message would
        // replace the one about the bad number.
        if (o.error.empty() && o.ticks < 0) o.error = "--ticks must be 0 or more, not " + std::string(v);
      }
    }
    else if (a == "--scale") {
      if (auto v = need(i, "--scale")) {
        number(v, "--scale", o.scale);
        if (o.error.empty() && (o.scale < kMinScale || o.scale > kMaxScale))
          o.error = "--scale must be within " + std::to_string(kMinScale) + ".." + std::to_string(kMaxScale) +
                    ", not " + std::string(v);
      }
    }
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--ad-cards") o.adCards = true;
    else if (a == "--date") {
      if (auto v = need(i, "--date")) {
        o.date = v;
        if (!tz::ParseDate(o.date)) o.error = "--date must be a date YYYY-MM-DD";
      }
    }
    else if (a == "--record") { if (auto v = need(i, "--record")) o.record = v; }
    else if (a == "--monkey") {
      if (auto v = need(i, "--monkey")) {
        number(v, "--monkey", o.monkey);
        // Written as a negated range so that NaN, which floating-point parsing accepts and which
        // fails every comparison, is refused too.
        if (o.error.empty() && !(o.monkey > 0 && o.monkey <= 1e7)) o.error = "--monkey needs seconds above 0";
        o.headless = true;
      }
    }
    else if (a == "--check") o.check = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else o.error = "unknown option: " + a;
  }
  return o;
}

// `error` must be empty on entry, because the check against the allowed list runs only while it
// is. The words are returned even when an error is set.
std::vector<std::string> ScriptFlags(const std::string& scriptPath, std::string& error) {
  std::vector<std::string> flags;
  // Only a regular file of a script's size is read (never a device or a pipe,
  // which could be read without end); the runner says why it cannot load one.
  tz::FileText file = tz::ReadWholeFile(scriptPath, ScriptRunner::kMaxScriptBytes);
  if (!file.ok) return flags;
  std::string first = file.text.substr(0, file.text.find('\n'));
  if (first.rfind("#! flags ", 0) != 0) return flags;
  // Without this, a file with CRLF line ends would leave the carriage return stuck to the last
  // word.
  if (!first.empty() && first.back() == '\r') first.pop_back();
  // Words split on spaces; "double quotes" keep a name with spaces ("Level 1") whole.
  std::string word;
  // `any` tells an empty quoted word from no word at all: two spaces in a row add nothing, while
  // "" adds an empty word. So --scene "Level 1" --seed 7 gives four words: --scene, Level 1,
  // --seed and 7.
  bool quoted = false, any = false;
  for (char c : first.substr(9)) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) flags.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) flags.push_back(word);
  if (quoted) error = scriptPath + ": unclosed quote in the flags line";
  // A script shapes the game it runs, never where files go.
  static const char* const allowed[] = {"--seed", "--scene", "--ads", "--ad-cards", "--date", "--check"};
  // Does not run after an unclosed quote, so that message is kept.
  for (size_t i = 0; i < flags.size() && error.empty(); ++i) {
    if (flags[i].rfind("--", 0) != 0) continue;
    bool ok = false;
    for (const char* a : allowed) ok = ok || flags[i] == a;
    if (!ok) error = scriptPath + ": a script may not set " + flags[i];
  }
  return flags;
}

}  // namespace tazu
