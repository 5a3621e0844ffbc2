#pragma once
// Records every input the game receives from outside as an automation script
// that replays the same game: `tazu --headless --script FILE`.
//
// The first line carries the flags that shape the run (seed, starting scene,
// ad network mode, ad cards, today's date); then, tick by tick, the feeds in
// the order they came: buttons and keys held and released ("down", "release", "press"),
// pointer events ("pointer"), UI taps by path ("tap") and scene loads
// ("load"), the app leaving and coming back ("background", "foreground"), days set by a script ("date"), with "wait-ticks" between them. The last line is an "expect-state"
// with the fingerprint of the end state, so the replay checks itself.
//
// Lines are written as they happen and the last wait is kept up to date after
// every tick, so a run that crashes still leaves its inputs.
#include <fstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tazu {

class Recorder final : public tz::InputObserver {
 public:
  struct Header {
    uint64_t seed = 0;
    std::string scene;       // starting scene
    std::string ads;         // simulated ad network mode
    std::string date;        // the day the run takes as today (YYYY-MM-DD), if fixed
    bool adCards = false;
    bool check = false;      // replay with the soak's checks on every tick
    std::string note;        // comment lines written under the flags
  };
  // Starts recording into `path`; ok() tells whether the file could be written.
  Recorder(tz::Engine& engine, const std::string& path, const Header& header);
  ~Recorder() override;
  bool ok() const { return _ok; }
  // Writes the waits up to now, a comment, the end-state check (unless the run
  // ended on a fault the replay is to show) and stops recording.
  void Finish(const std::string& comment = {}, bool expectState = true);
  // Called by the loop that runs the game around every tick.
  void BeforeTick();
  void AfterTick();

  void OnButton(std::string_view name, bool held) override;
  void OnTap(std::string_view name) override;
  void OnPointer(const tz::PointerEvent& e) override;
  void OnClick(std::string_view uiPath) override;
  void OnLoadScene(std::string_view name) override;
  void OnAppActive(bool active) override;

 private:
  // Brings the script up to the tick now being fed (waits), then writes `line`.
  void Line(const std::string& line, bool ticks);
  void FlushWait();
  void WriteWait();
  // Writes a "date" line when a script has changed the day since the last one.
  void NoteDate();

  tz::Engine& _engine;
  std::ofstream _out;
  tz::LogCapture _log;
  bool _ok = false;
  bool _finished = false;
  uint64_t _cursor = 0;  // frame count the script has reached
  std::streampos _waitAt;  // where the wait after the last line goes
  std::string _date;       // the day last written
};

}  // namespace tazu
