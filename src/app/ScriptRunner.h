#pragma once
// Runs a line-based automation script against the real game, headless. The
// commands are the table of ScriptCommands.h (README lists them). Every line
// is checked when the script loads (command, numbers, button names, limits);
// a bad line fails the run before it starts. The first failed expectation
// prints its line number and what was seen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ScriptCommands.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace tazu {

// One checked script line.
struct ScriptLine {
  int number = 0;
  std::string command, rest;
  const ScriptCommand* def = nullptr;  // the command's row of the table
  std::vector<ScriptArg> args;         // one per argument of the command
};

class ScriptRunner {
 public:
  // Longest wait or hold a line may ask for, and the largest script read.
  static constexpr double kMaxSeconds = 3600;
  static constexpr size_t kMaxScriptBytes = 1 << 20;

  // Checks every line of a script; false with a message naming the first bad
  // line ("NAME:LINE: TEXT: what is wrong") in `error`.
  static bool Parse(const std::string& text, const std::string& name, std::vector<ScriptLine>& lines,
                    std::string& error);

  using Screenshot = std::function<bool(const std::string& path)>;
  ScriptRunner(tz::Engine& engine, Screenshot screenshot);
  // Reads the script; false (with a message in error()) when it cannot be read.
  bool Load(const std::string& path);
  bool LoadText(const std::string& text, const std::string& name);
  // Runs every line; returns the process exit code (0 ok, 1 failed).
  int Run();
  const std::string& error() const { return _error; }
  // Runs one tick, releasing held buttons whose time is up.
  void Tick();
  // Runs after every tick; a text it returns fails the script at the current
  // line (the soak's checks while replaying a recording of it).
  std::function<std::string()> afterTick;
  // Run before and after every tick (the recorder's date check and flush).
  std::function<void()> beforeTick;
  std::function<void()> onTick;

  // --- what the commands use ---
  tz::Engine& engine() { return _engine; }
  const tz::LogCapture& log() const { return _log; }
  const std::string& name() const { return _name; }
  // Ends the script at a line: error() becomes "NAME:LINE: TEXT: what". Returns false.
  bool Fail(const ScriptLine& l, const std::string& what);
  // Holds a button down for `ticks` ticks from now (hold).
  void Hold(const std::string& button, uint64_t ticks);
  // Holds a button down until its release (down), or lets it go (release).
  void Down(const std::string& button);
  void Release(const std::string& button);
  // Writes the current frame; false when there is no renderer or it cannot write.
  bool WriteScreenshot(const std::string& path) { return _screenshot && _screenshot(path); }
  // The script ends after this line, passing.
  void Quit() { _quit = true; }
  // A check after a tick has failed (the current line fails with it).
  bool TickFailed() const { return !_tickFailure.empty(); }
  // auto-tap: from now on a button that shows at `path` is clicked right
  // after the tick it appears in, once per showing; empty: no more.
  void SetAutoTap(std::string path);

 private:
  tz::Engine& _engine;
  Screenshot _screenshot;
  tz::LogCapture _log;
  std::vector<ScriptLine> _lines;
  std::string _name;
  std::string _error;
  struct Held {
    std::string button;
    uint64_t releaseAt;
  };
  std::vector<Held> _held;
  std::string _tickFailure;
  bool _quit = false;
  void AutoTap();
  std::string _autoTap;             // auto-tap's path, empty: off
  tz::Ref<tz::Button> _autoTapped;  // the button it clicked last
};

}  // namespace tazu
