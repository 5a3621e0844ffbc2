/*
 * Turns script text into checked lines and plays them against the engine in order, until one fails
 * or an end is asked for. LoadText must succeed before Run, since Run calls each line's def
 * without testing it. Tick wraps the engine's own tick with button releases, the auto-tap and the
 * hooks. A failure found after a tick waits in _tickFailure until Run pins it on the current line.
 */
#include "app/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/Files.h"

namespace tazu {

namespace {

std::string Trim(const std::string& s) {
  // The set includes the carriage return, so CRLF text parses like any other. For "  load x" plus
  // a carriage return, a is 2 and b is 7, which keeps six characters.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string LineText(const ScriptLine& l) { return l.command + (l.rest.empty() ? "" : " " + l.rest); }

}  // namespace

bool ScriptRunner::Parse(const std::string& text, const std::string& name, std::vector<ScriptLine>& lines,
                         std::string& error) {
  lines.clear();
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and # lines are skipped, so that messages give the line's place in the
    // text.
    ++n;
    std::string t = Trim(raw);
    if (t.empty() || t[0] == '#') continue;
    const size_t sp = t.find_first_of(" \t");
    ScriptLine l;
    l.number = n;
    l.command = t.substr(0, sp);
    if (sp != std::string::npos) l.rest = Trim(t.substr(sp + 1));
    if (std::string why = CheckScriptLine(l); !why.empty()) {
      error = name + ":" + std::to_string(n) + ": " + LineText(l) + ": " + why;
      return false;
    }
    lines.push_back(std::move(l));
  }
  return true;
}

ScriptRunner::ScriptRunner(tz::Engine& engine, Screenshot screenshot)
    : _engine(engine), _screenshot(std::move(screenshot)) {}

bool ScriptRunner::Load(const std::string& path) {
  // A regular file only, read to at most its limit: a device or a pipe
  // (/dev/zero) is refused unread.
  tz::FileText f = tz::ReadWholeFile(path, kMaxScriptBytes);
  if (!f.ok) {
    _error = "cannot read script " + f.why;
    return false;
  }
  return LoadText(f.text, path);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
  _name = name;
  if (!Parse(text, name, _lines, _error)) return false;
  if (_lines.empty()) {
    _error = name + ": the script has no commands";
    return false;
  }
  return true;
}

bool ScriptRunner::Fail(const ScriptLine& l, const std::string& what) {
  _error = _name + ":" + std::to_string(l.number) + ": " + LineText(l) + ": " + what;
  return false;
}

void ScriptRunner::Tick() {
  uint64_t now = _engine.time().frameCount;
  for (auto it = _held.begin(); it != _held.end();) {
    // With frameCount at 100, a hold of 3 ticks gets releaseAt 103; the first Tick to find 103 or
    // more lets go before the engine ticks.
    if (it->releaseAt <= now) {
      _engine.input().SetButton(it->button, false);
      it = _held.erase(it);
    } else {
      ++it;
    }
  }
  if (beforeTick) beforeTick();
  _engine.Tick();
  AutoTap();
  if (onTick) onTick();
  // The first failure is kept: once one is set, afterTick is not called again.
  if (afterTick && _tickFailure.empty()) _tickFailure = afterTick();
}

void ScriptRunner::SetAutoTap(std::string path) {
  _autoTap = std::move(path);
  _autoTapped = nullptr;
}

void ScriptRunner::AutoTap() {
  if (_autoTap.empty()) return;
  tz::GameObject* o = _engine.FindPath(_autoTap);
  auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
  if (!b || b == _autoTapped.Get() || !b->IsActiveAndEnabled()) return;
  _autoTapped = b;
  b->Click();
}

void ScriptRunner::Hold(const std::string& button, uint64_t ticks) {
  _engine.input().SetButton(button, true);
  _held.push_back({button, _engine.time().frameCount + ticks});
}

void ScriptRunner::Down(const std::string& button) {
  _engine.input().SetButton(button, true);
  // Drops a pending timed hold, which would otherwise let the button go in a later Tick.
  std::erase_if(_held, [&](const Held& h) { return h.button == button; });
}

void ScriptRunner::Release(const std::string& button) {
  _engine.input().SetButton(button, false);
  std::erase_if(_held, [&](const Held& h) { return h.button == button; });
}

int ScriptRunner::Run() {
  // The first scene starts (and the consent scene, once answered, goes on to
  // the menu) before the first line, so a "load" on line one is not overtaken.
  Tick();
  _quit = false;
  for (const ScriptLine& l : _lines) {
    // A command's own failure comes first and keeps its message. Fail returns false, so a tick
    // failure sets _error and ends the run with 1, even on a line that asked to quit.
    if (!l.def->run(*this, l) || (!_tickFailure.empty() && !Fail(l, _tickFailure))) {
      std::cerr << _error << "\n";
      return 1;
    }
    // The script or the game itself (its quit button) asked to end.
    if (_quit || _engine.QuitRequested()) break;
  }
  return 0;
}

}  // namespace tazu
