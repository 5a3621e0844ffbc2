#pragma once
// Runs a line-based automation script against the real game, headless:
//   wait SECONDS | press BUTTON | hold BUTTON SECONDS | release BUTTON | key KEY
//   tap UI/PATH | load SCENE | expect-log TEXT | expect-pref KEY VALUE | expect-no-pref KEY
//   expect-scene NAME | expect-label UI/PATH TEXT | screenshot FILE.png | quit
//   expect-image PATH SPRITE (the sprite an image or a world sprite shows)
//   expect-active yes|no PATH (the object and its parents are active)
//   expect-progress complete|unlocked yes|no SCENE | expect-progress stars N SCENE
//   expect-position X Y PATH (within half a tile)
//   print-position PATH, print-label PATH (debugging aids for writing scripts)
//   expect-button enabled|disabled UI/PATH (can the button be pressed now)
//   date YYYY-MM-DD (today's date in the player's calendar from then on)
//   wait-ticks N | down BUTTON | pointer down|move|up ID X Y | expect-state HASH
//   (exact replays of recordings: Recorder)
//   drag X1 Y1 X2 Y2 (a finger down at X1 Y1, moved to X2 Y2 and lifted; virtual px)
//   expect-screen LAYOUT|none (the screen on top of the screen stack)
//   background | foreground (the app loses focus or is sent away, and comes back)
//   kill (the process dies by SIGKILL on the spot, as a phone may kill an app)
//   wait-label UI/PATH TEXT (run until the label shows the text, a minute at most)
//   auto-tap UI/PATH | auto-tap off (from then on, a button that shows at that
//   path is clicked right after the tick it appears: a question answered the
//   same way every time it is asked)
// The last argument that is a name or a text takes the rest of the line. Every
// line is checked when the script loads (command, numbers, button names,
// limits); a bad line fails the run before it starts. The first failed
// expectation prints its line number and what was seen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"

namespace tazu {

// One checked script line.
struct ScriptLine {
  int number = 0;
  std::string command, rest;
  std::string arg;       // the button, path, scene, key or text the command names
  std::string arg2;      // a second text (expect-pref value, expect-label text, ...)
  std::string arg3;      // expect-progress: the scene
  double x = 0, y = 0;   // expect-position; drag: from
  double x2 = 0, y2 = 0; // drag: to
  uint64_t ticks = 0;    // wait, hold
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

 private:
  using Line = ScriptLine;
  bool Fail(const Line& l, const std::string& what);
  bool Exec(const Line& l, bool& quit);
  bool ExecReplay(const Line& l, bool& known);
  void AutoTap();

  tz::Engine& _engine;
  Screenshot _screenshot;
  tz::LogCapture _log;
  std::vector<Line> _lines;
  std::string _name;
  std::string _error;
  struct Held {
    std::string button;
    uint64_t releaseAt;
  };
  std::vector<Held> _held;
  std::string _tickFailure;
  std::string _autoTap;            // auto-tap's path, empty: off
  tz::Ref<tz::Button> _autoTapped;  // the button it clicked last (once per showing)
};

}  // namespace tazu
