#include "app/Recorder.h"

#include <algorithm>
#include <charconv>

#include "app/EndState.h"
#include "platform/services/DailyRewards.h"

namespace tazu {

namespace {

// Shortest text that reads back as the same float.
std::string FloatText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

const char* PhaseName(tz::PointerPhase p) {
  switch (p) {
    case tz::PointerPhase::Down: return "down";
    case tz::PointerPhase::Move: return "move";
    case tz::PointerPhase::Up: return "up";
  }
  return "up";
}

}  // namespace

Recorder::Recorder(tz::Engine& engine, const std::string& path, const Header& h)
    : _engine(engine), _out(path, std::ios::trunc) {
  _ok = static_cast<bool>(_out);
  if (!_ok) return;
  _out << "#! flags --seed " << h.seed;
  // A name with spaces ("Level 1") is quoted.
  if (!h.scene.empty())
    _out << " --scene " << (h.scene.find(' ') != std::string::npos ? "\"" + h.scene + "\"" : h.scene);
  if (!h.ads.empty()) _out << " --ads " << h.ads;
  if (h.adCards) _out << " --ad-cards";
  if (!h.date.empty()) _out << " --date " << h.date;
  _date = h.date;
  if (h.check) _out << " --check";
  _out << "\n# Recorded by tazu; replay it with: tazu --headless --script FILE\n";
  if (!h.note.empty()) {
    size_t start = 0;
    while (start < h.note.size()) {
      size_t end = h.note.find('\n', start);
      if (end == std::string::npos) end = h.note.size();
      std::string line = h.note.substr(start, end - start);
      _out << (line.rfind("#!", 0) == 0 ? "" : "# ") << line << "\n";
      start = end + 1;
    }
  }
  _out.flush();
  // A script runner plays the first tick before the first line; every loop
  // that records plays it with no input too.
  _cursor = engine.time().frameCount + 1;
  _waitAt = _out.tellp();
  engine.input().SetObserver(this);
}

Recorder::~Recorder() {
  if (!_finished) Finish();
}

void Recorder::WriteWait() {
  // Fixed width, so that the line can be rewritten in place as ticks go by.
  std::string line = "wait-ticks " + std::to_string(_engine.time().frameCount - _cursor);
  line.resize(std::max<size_t>(line.size(), 22), ' ');
  _out.seekp(_waitAt);
  _out << line << "\n";
}

void Recorder::FlushWait() {
  if (_engine.time().frameCount <= _cursor) return;
  WriteWait();
  _cursor = _engine.time().frameCount;
  _waitAt = _out.tellp();
}

void Recorder::NoteDate() {
  std::string date = tz::DailyRewards::fixedToday() ? tz::FormatDate(*tz::DailyRewards::fixedToday()) : "";
  if (date == _date || date.empty()) return;
  _date = date;
  FlushWait();
  _out << "date " << date << "\n";
  _waitAt = _out.tellp();
}

void Recorder::BeforeTick() {
  if (_finished || !_ok) return;
  NoteDate();
}

void Recorder::Line(const std::string& line, bool ticks) {
  if (_finished || !_ok) return;
  NoteDate();
  FlushWait();
  _out << line << "\n";
  _waitAt = _out.tellp();
  // "press", "tap" and "load" run one tick themselves, as they did in the run.
  if (ticks) ++_cursor;
  _out.flush();
}

void Recorder::AfterTick() {
  // The file always ends with the wait up to now: a run that crashes leaves a
  // recording that replays to the tick of the crash.
  if (_finished || !_ok || _engine.time().frameCount <= _cursor) return;
  WriteWait();
  _out.flush();
}

void Recorder::Finish(const std::string& comment, bool expectState) {
  if (_finished) return;
  _finished = true;
  _engine.input().SetObserver(nullptr);
  if (!_ok) return;
  FlushWait();
  if (!comment.empty()) _out << "# " << comment << "\n";
  EndState s = CaptureEndState(_engine, _log.Lines());
  _out << "# End: " << s.summary << "\n";
  if (expectState) _out << "expect-state " << HashText(s.hash) << "\n";
  _out.flush();
}

void Recorder::OnButton(std::string_view name, bool held) {
  Line(std::string(held ? "down " : "release ") + std::string(name), false);
}

void Recorder::OnTap(std::string_view name) { Line("press " + std::string(name), true); }

void Recorder::OnPointer(const tz::PointerEvent& e) {
  Line(std::string("pointer ") + PhaseName(e.phase) + " " + std::to_string(e.id) + " " + FloatText(e.x) + " " +
           FloatText(e.y),
       false);
}

void Recorder::OnClick(std::string_view uiPath) { Line("tap " + std::string(uiPath), true); }

void Recorder::OnLoadScene(std::string_view name) { Line("load " + std::string(name), true); }

void Recorder::OnAppActive(bool active) { Line(active ? "foreground" : "background", false); }

}  // namespace tazu
