#pragma once
// Runs a line-based automation script against the real game, headless:
//   wait SECONDS | press BUTTON | hold BUTTON SECONDS | release BUTTON | key KEY
//   tap UI/PATH | load SCENE | expect-log TEXT | expect-pref KEY VALUE
//   expect-scene NAME | expect-label UI/PATH TEXT | screenshot FILE.png | quit
//   expect-progress complete|unlocked yes|no SCENE | expect-progress stars N SCENE
//   expect-position X Y PATH (within half a tile)
//   print-position PATH, print-label PATH (debugging aids for writing scripts)
//   expect-button enabled|disabled UI/PATH (can the button be pressed now)
//   date YYYY-MM-DD (today's date in the player's calendar from then on)
// The last argument that is a name or a text takes the rest of the line. The
// first failed expectation prints its line number and what was seen.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tazu {

class ScriptRunner {
 public:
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

 private:
  struct Line {
    int number;
    std::string command, rest;
  };
  bool Fail(const Line& l, const std::string& what);
  bool Exec(const Line& l, bool& quit);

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
};

}  // namespace tazu
