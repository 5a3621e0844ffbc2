#pragma once
// The automation script language as one table: every command once, with its
// arguments (how each reads, and the name README shows for it), a line saying
// what it does, and how it runs. The load-time check of a line, its execution
// and README's command list (ScriptCommandList; a test compares the two) all
// come from the table.
//
// A line is a command and its arguments separated by blanks; the last argument
// takes the rest of the line, so a name or a text may hold blanks. A command
// without arguments takes none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tazu {

class ScriptRunner;
struct ScriptLine;

// How an argument reads.
enum class ScriptArgKind : uint8_t {
  Seconds,        // 0..3600 seconds, kept in ticks as well
  TickCount,      // whole ticks, 0 up to a day
  Button,         // a game button
  HeldButton,     // a game button, or a key as "key:NAME" (recordings hold keys too)
  Key,            // a keyboard key: A..Z, 0..9, F1..F12, Space, Escape, Return, Tab, Backspace
  Choice,         // one of the words of the argument's name ("yes|no")
  Number,         // a finite decimal number
  Integer,        // a whole number that fits an int
  ScreenX,        // a virtual-screen x, 0..480
  ScreenY,        // a virtual-screen y, 0..270
  StarFlags,      // a whole number of star flags, 0..3
  ProgressValue,  // after "stars" a whole star count, else yes or no
  Date,           // YYYY-MM-DD
  StateHash,      // 16 lowercase hex digits
  Name,           // any text but an empty one: a scene, a path, a key, a file
  Text,           // any text, an empty one too
};

struct ScriptArgSpec {
  ScriptArgKind kind;
  std::string_view name;         // as README shows it: "SECONDS", "UI/PATH", "yes|no"
  std::string_view missing = {};  // the problem when it is not there (empty: the kind's own)
  std::string_view bad = {};      // the problem when it does not read (empty: `missing`, else the kind's own)
};

// One argument of a checked line.
struct ScriptArg {
  std::string text;    // as written
  double number = 0;   // what a number, a count or seconds read as
  uint64_t ticks = 0;  // seconds and tick counts, in ticks of 1/60 s
};

struct ScriptCommand {
  std::string_view name;
  std::vector<ScriptArgSpec> args;
  std::string_view help;  // what it does, one line of README
  // Runs a checked line; false (after ScriptRunner::Fail) ends the script.
  bool (*run)(ScriptRunner& runner, const ScriptLine& line);
};

// Every command, in README's order.
const std::vector<ScriptCommand>& ScriptCommands();
const ScriptCommand* FindScriptCommand(std::string_view name);

// Reads the arguments of `line` (its command and rest set) into line.args and
// line.def; the problem, or empty when the line is sound.
std::string CheckScriptLine(ScriptLine& line);

// README's list of the commands: one a line, "NAME ARGS" and what it does.
std::string ScriptCommandList();

}  // namespace tazu
