#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/EndState.h"
#include "core/GameButtons.h"
#include "platform/engine/Ui.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/DailyRewards.h"
#include "scenes/ScreenLayout.h"

namespace tazu {

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits off the first word.
std::pair<std::string, std::string> Word(const std::string& s) {
  std::string t = Trim(s);
  size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, {}};
  return {t.substr(0, sp), Trim(t.substr(sp + 1))};
}

// A finite decimal number and nothing else ("nan", "inf", "1x" are refused).
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

std::string LineText(const ScriptLine& l) { return l.command + (l.rest.empty() ? "" : " " + l.rest); }

// Seconds to ticks at 60 per second; empty when not a number in 0..kMaxSeconds.
std::string ParseTicks(const std::string& s, uint64_t& ticks) {
  double secs;
  if (!ParseNumber(s, secs)) return "expected seconds, got \"" + s + "\"";
  if (secs < 0 || secs > ScriptRunner::kMaxSeconds)
    return "seconds must be within 0.." + std::to_string(static_cast<int>(ScriptRunner::kMaxSeconds));
  ticks = static_cast<uint64_t>(std::llround(secs * 60.0));
  return {};
}

std::string CheckButton(const std::string& name) {
  if (name.empty()) return "expected a button name";
  if (!IsGameButton(name)) {
    std::string known;
    for (std::string_view k : kGameButtons) known += (known.empty() ? "" : ", ") + std::string(k);
    return "unknown button \"" + name + "\" (buttons: " + known + ")";
  }
  return {};
}

// Key names as the keyboard backend reports them.
std::string CheckKey(const std::string& name) {
  if (name.empty()) return "expected a key name";
  bool letterOrDigit = name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'));
  bool function = name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string::npos &&
                  std::stoi(name.substr(1)) >= 1 && std::stoi(name.substr(1)) <= 12;
  for (const char* k : {"Space", "Escape", "Return", "Tab", "Backspace"})
    if (name == k) return {};
  if (letterOrDigit || function) return {};
  return "unknown key \"" + name + "\" (keys: A..Z, 0..9, F1..F12, Space, Escape, Return, Tab, Backspace)";
}

// Fills the parsed fields of one line; the problem, or empty when it is fine.
std::string CheckLine(ScriptLine& l) {
  const std::string& c = l.command;
  auto needRest = [&](const char* what) -> std::string { return l.rest.empty() ? std::string("expected ") + what : ""; };
  if (c == "wait") return ParseTicks(l.rest, l.ticks);
  if (c == "press") {
    l.arg = l.rest;
    return CheckButton(l.arg);
  }
  if (c == "release" || c == "down") {
    // Recordings hold and release keys too, as the buttons "key:NAME".
    l.arg = l.rest;
    return l.arg.rfind("key:", 0) == 0 ? CheckKey(l.arg.substr(4)) : CheckButton(l.arg);
  }
  if (c == "wait-ticks") {
    long n = -1;
    auto r = std::from_chars(l.rest.data(), l.rest.data() + l.rest.size(), n);
    bool whole = r.ec == std::errc() && r.ptr == l.rest.data() + l.rest.size();
    return whole && n >= 0 && n <= 60L * 60 * 60 * 24 ? "" : "expected a number of ticks (0 up to a day)";
  }
  if (c == "pointer") {
    std::istringstream in(l.rest);
    std::string phase, extra;
    int id;
    float x, y;
    bool ok = (in >> phase >> id >> x >> y) && !(in >> extra) && std::isfinite(x) && std::isfinite(y) &&
              (phase == "down" || phase == "move" || phase == "up");
    return ok ? "" : "expected down|move|up ID X Y";
  }
  if (c == "expect-state")
    return l.rest.size() == 16 && l.rest.find_first_not_of("0123456789abcdef") == std::string::npos
               ? ""
               : "expected a state hash of 16 hex digits";
  if (c == "hold") {
    auto [button, secs] = Word(l.rest);
    l.arg = button;
    if (std::string e = CheckButton(button); !e.empty()) return e;
    return ParseTicks(secs, l.ticks);
  }
  if (c == "key") {
    l.arg = l.rest;
    return CheckKey(l.arg);
  }
  if (c == "auto-tap") {
    l.arg = l.rest;
    return needRest("an object path or off");
  }
  if (c == "tap" || c == "print-position" || c == "print-label" || c == "expect-scene" || c == "load" ||
      c == "screenshot" || c == "expect-log" || c == "expect-no-pref" || c == "expect-screen") {
    l.arg = l.rest;
    return needRest(c == "load" || c == "expect-scene" ? "a scene name"
                    : c == "expect-screen"              ? "a layout name or none"
                    : c == "screenshot"                 ? "a file name"
                    : c == "expect-log"                 ? "a text"
                    : c == "expect-no-pref"             ? "a key"
                                                        : "an object path");
  }
  if (c == "expect-pref" || c == "expect-label" || c == "expect-image" || c == "wait-label") {
    auto [first, second] = Word(l.rest);
    l.arg = first;
    l.arg2 = second;
    if (c == "expect-image" && second.empty()) return "expected PATH SPRITE";
    return first.empty() ? (c == "expect-pref" ? "expected KEY VALUE" : "expected PATH TEXT") : "";
  }
  if (c == "expect-progress") {
    auto [field, rest] = Word(l.rest);
    auto [value, scene] = Word(rest);
    l.arg = field;
    l.arg2 = value;
    l.arg3 = scene;
    if (field != "complete" && field != "unlocked" && field != "stars")
      return "the field must be complete, unlocked or stars";
    if (field == "stars") {
      double n;
      if (!ParseNumber(value, n) || n < 0 || n != std::floor(n)) return "expected a star count";
    } else if (value != "yes" && value != "no") {
      return "expected yes or no";
    }
    return scene.empty() ? "expected a scene name" : "";
  }
  if (c == "set-progress") {
    auto [field, rest] = Word(l.rest);
    auto [value, scene] = Word(rest);
    l.arg = value;
    l.arg3 = scene;
    double n;
    if (field != "stars" || !ParseNumber(value, n) || n < 0 || n > 3 || n != std::floor(n))
      return "expected stars N SCENE with N from 0 to 3";
    return scene.empty() ? "expected a scene name" : "";
  }
  if (c == "expect-position") {
    auto [xs, rest] = Word(l.rest);
    auto [ys, path] = Word(rest);
    l.arg = path;
    if (!ParseNumber(xs, l.x) || !ParseNumber(ys, l.y)) return "expected X Y PATH with finite numbers";
    return path.empty() ? "expected X Y PATH" : "";
  }
  if (c == "drag") {
    auto [a, r1] = Word(l.rest);
    auto [b, r2] = Word(r1);
    auto [cc, d] = Word(r2);
    bool ok = ParseNumber(a, l.x) && ParseNumber(b, l.y) && ParseNumber(cc, l.x2) && ParseNumber(d, l.y2);
    if (!ok || l.x < 0 || l.x > 480 || l.x2 < 0 || l.x2 > 480 || l.y < 0 || l.y > 270 || l.y2 < 0 || l.y2 > 270)
      return "expected X1 Y1 X2 Y2 within the 480x270 screen";
    return "";
  }
  if (c == "expect-button") {
    auto [state, path] = Word(l.rest);
    l.arg = state;
    l.arg2 = path;
    if (state != "enabled" && state != "disabled") return "expected enabled or disabled, then a path";
    return path.empty() ? "expected a path" : "";
  }  if (c == "expect-active") {
    auto [state, path] = Word(l.rest);
    l.arg = state;
    l.arg2 = path;
    if (state != "yes" && state != "no") return "expected yes or no, then a path";
    return path.empty() ? "expected a path" : "";
  }

  if (c == "set-pref" || c == "set-pref-int") {
    auto [key, value] = Word(l.rest);
    l.arg = key;
    l.arg2 = value;
    if (key.empty() || value.empty()) return "expected KEY VALUE";
    double n;
    if (c == "set-pref-int" && (!ParseNumber(value, n) || n != std::floor(n))) return "expected an integer";
    return "";
  }
  if (c == "wait-x" || c == "wait-y") {
    auto [vs, path] = Word(l.rest);
    l.arg = path;
    if (!ParseNumber(vs, l.x)) return "expected a finite coordinate, then a path";
    return path.empty() ? "expected a path" : "";
  }
  if (c == "expect-no-object") {
    l.arg = l.rest;
    return needRest("an object path");
  }
  if (c == "date") return tz::ParseDate(l.rest) ? "" : "expected a date YYYY-MM-DD";
  if (c == "quit" || c == "background" || c == "foreground" || c == "kill")
    return l.rest.empty() ? "" : c + " takes no argument";
  return "unknown command";
}

}  // namespace

bool ScriptRunner::Parse(const std::string& text, const std::string& name, std::vector<ScriptLine>& lines,
                         std::string& error) {
  lines.clear();
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    std::string t = Trim(raw);
    if (t.empty() || t[0] == '#') continue;
    auto [cmd, rest] = Word(t);
    ScriptLine l;
    l.number = n;
    l.command = cmd;
    l.rest = rest;
    if (std::string why = CheckLine(l); !why.empty()) {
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
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    _error = "cannot read script " + path +
             (std::filesystem::is_directory(path, ec) ? ": it is a directory" : ": no such file");
    return false;
  }
  if (std::filesystem::file_size(path, ec) > kMaxScriptBytes) {
    _error = "cannot read script " + path + ": larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in || in.bad()) {
    _error = "cannot read script " + path;
    return false;
  }
  return LoadText(ss.str(), path);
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

bool ScriptRunner::Fail(const Line& l, const std::string& what) {
  _error = _name + ":" + std::to_string(l.number) + ": " + LineText(l) + ": " + what;
  return false;
}

void ScriptRunner::Tick() {
  uint64_t now = _engine.time().frameCount;
  for (auto it = _held.begin(); it != _held.end();) {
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
  if (afterTick && _tickFailure.empty()) _tickFailure = afterTick();
}

// auto-tap PATH: a player who always gives the same answer. Whenever a button
// shows at PATH it is clicked right after the tick it appeared in, once.
void ScriptRunner::AutoTap() {
  if (_autoTap.empty()) return;
  tz::GameObject* o = _engine.FindPath(_autoTap);
  auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
  if (!b || b == _autoTapped.Get() || !b->IsActiveAndEnabled()) return;
  _autoTapped = b;
  b->Click();
}

// Commands that replay a recording exactly (Recorder writes them).
bool ScriptRunner::ExecReplay(const Line& l, bool& known) {
  known = true;
  const std::string& c = l.command;
  if (c == "wait-ticks") {
    long n = -1;
    auto r = std::from_chars(l.rest.data(), l.rest.data() + l.rest.size(), n);
    if (r.ec != std::errc() || r.ptr != l.rest.data() + l.rest.size() || n < 0) return Fail(l, "expected ticks");
    for (long i = 0; i < n && _tickFailure.empty(); ++i) Tick();
    return true;
  }
  if (c == "down") {
    // Held until a release, with no tick.
    if (l.rest.empty()) return Fail(l, "expected a button name");
    _engine.input().SetButton(l.rest, true);
    std::erase_if(_held, [&](const Held& h) { return h.button == l.rest; });
    return true;
  }
  if (c == "pointer") {
    // pointer down|move|up ID X Y: queued for the next tick, in virtual pixels.
    std::istringstream in(l.rest);
    std::string phase, extra;
    tz::PointerEvent e;
    if (!(in >> phase >> e.id >> e.x >> e.y) || (in >> extra) || !std::isfinite(e.x) || !std::isfinite(e.y))
      return Fail(l, "expected down|move|up ID X Y");
    if (phase == "down") e.phase = tz::PointerPhase::Down;
    else if (phase == "move") e.phase = tz::PointerPhase::Move;
    else if (phase == "up") e.phase = tz::PointerPhase::Up;
    else return Fail(l, "expected down|move|up ID X Y");
    _engine.input().PushPointer(e);
    return true;
  }
  if (c == "expect-state") {
    EndState s = CaptureEndState(_engine, _log.Lines());
    if (HashText(s.hash) == l.rest) return true;
    return Fail(l, "saw " + HashText(s.hash) + " (" + s.summary + ")");
  }
  known = false;
  return true;
}

bool ScriptRunner::Exec(const Line& l, bool& quit) {
  const std::string& c = l.command;
  if (c == "wait") {
    for (uint64_t i = 0; i < l.ticks; ++i) Tick();
    return true;
  }
  if (c == "press") {
    _engine.input().Tap(l.arg);
    Tick();
    return true;
  }
  if (c == "hold") {
    _engine.input().SetButton(l.arg, true);
    _held.push_back({l.arg, _engine.time().frameCount + l.ticks});
    return true;
  }
  if (c == "release") {
    _engine.input().SetButton(l.arg, false);
    std::erase_if(_held, [&](const Held& h) { return h.button == l.arg; });
    return true;
  }
  if (c == "key") {
    _engine.input().SetKey(l.rest, true);
    Tick();
    _engine.input().SetKey(l.rest, false);
    return true;
  }
  if (c == "auto-tap") {
    _autoTap = l.arg == "off" ? std::string() : l.arg;
    _autoTapped = nullptr;
    return true;
  }
  if (c == "tap") {
    tz::GameObject* o = _engine.FindPath(l.rest);
    if (!o) return Fail(l, "no active object at that path");
    auto* b = o->GetComponent<tz::Button>();
    if (!b) return Fail(l, "the object has no button");
    if (!b->Click()) return Fail(l, "the button is not interactable");
    Tick();
    return true;
  }
  if (c == "load") {
    if (!_engine.LoadScene(l.rest)) return Fail(l, "scene is not registered");
    Tick();
    return true;
  }
  if (c == "expect-log") {
    if (_log.Contains(l.rest)) return true;
    std::string last = _log.Lines().empty() ? "(nothing)" : _log.Lines().back();
    return Fail(l, "no log line contains it; last line: " + last);
  }
  if (c == "expect-pref") {
    const std::string& key = l.arg;
    const std::string& value = l.arg2;
    auto& prefs = _engine.prefs();
    if (!prefs.HasKey(key)) return Fail(l, "saw no value");
    std::string seen;
    for (auto& [k, v] : prefs.List())
      if (k == key) seen = std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
    if (seen != value) return Fail(l, "saw " + seen);
    return true;
  }
  if (c == "set-pref" || c == "set-pref-int") {
    // Sets up a profile the way `tazu prefs set` would, before a scene loads.
    auto [key, value] = Word(l.rest);
    if (key.empty()) return Fail(l, "expected a key and a value");
    if (c == "set-pref") {
      _engine.prefs().SetString(key, value);
    } else {
      int n = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      if (ec != std::errc() || end != value.data() + value.size()) return Fail(l, "expected an integer");
      _engine.prefs().SetInt(key, n);
    }
    return true;
  }
  if (c == "expect-no-pref") {
    if (_engine.prefs().HasKey(l.rest)) return Fail(l, "saw a value");
    return true;
  }
  if (c == "expect-scene") {
    if (_engine.ActiveSceneName() == l.rest) return true;
    return Fail(l, "saw " + _engine.ActiveSceneName());
  }
  if (c == "drag") {
    // Finger 9: clear of the ids a test's own taps would use.
    auto at = [&](double x, double y, tz::PointerPhase ph) {
      _engine.input().PushPointer({9, static_cast<float>(x), static_cast<float>(y), ph});
      Tick();
    };
    at(l.x, l.y, tz::PointerPhase::Down);
    at((l.x + l.x2) / 2, (l.y + l.y2) / 2, tz::PointerPhase::Move);
    at(l.x2, l.y2, tz::PointerPhase::Move);
    at(l.x2, l.y2, tz::PointerPhase::Up);
    return true;
  }
  if (c == "expect-screen") {
    auto* stack = _engine.FindObjectOfType<ScreenStack>();
    std::string top = stack ? stack->Top() : "";
    if (top.empty()) top = "none";
    if (top == l.rest) return true;
    return Fail(l, "saw " + top);
  }
  if (c == "expect-label") {
    const std::string& path = l.arg;
    const std::string& text = l.arg2;
    tz::GameObject* o = _engine.FindPath(path, true);
    if (!o) return Fail(l, "no object at that path");
    auto* t = o->GetComponent<tz::Text>();
    if (!t) return Fail(l, "the object has no label");
    if (t->text != text) return Fail(l, "saw \"" + t->text + "\"");
    return true;
  }
  if (c == "expect-active") {
    // expect-active yes|no PATH: whether the object shows now (it and its parents active).
    tz::GameObject* o = _engine.FindPath(l.arg2, true);
    if (!o) return Fail(l, "no object at that path");
    bool shown = o->activeInHierarchy();
    if (shown != (l.arg == "yes")) return Fail(l, shown ? "saw it active" : "saw it inactive");
    return true;
  }
  if (c == "expect-image") {
    tz::GameObject* o = _engine.FindPath(l.arg, true);
    if (!o) return Fail(l, "no object at that path");
    // A UI image's sprite, or a world object's (a checkpoint's flag).
    const std::string* sprite = nullptr;
    if (auto* img = o->GetComponent<tz::Image>()) sprite = &img->sprite;
    else if (auto* sr = o->GetComponent<tz::SpriteRenderer>()) sprite = &sr->sprite;
    if (!sprite) return Fail(l, "the object has no image");
    if (*sprite != l.arg2) return Fail(l, "saw \"" + *sprite + "\"");
    return true;
  }
  if (c == "expect-button") {
    // expect-button enabled|disabled PATH: whether the button can be pressed now.
    auto [state, path] = Word(l.rest);
    if (state != "enabled" && state != "disabled") return Fail(l, "expected enabled or disabled, then a path");
    tz::GameObject* o = _engine.FindPath(path, true);
    auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
    if (!b) return Fail(l, "no button at that path");
    bool enabled = b->interactable && o->activeInHierarchy();
    if (enabled != (state == "enabled")) return Fail(l, enabled ? "saw enabled" : "saw disabled");
    return true;
  }
  if (c == "set-progress") {
    // set-progress stars N SCENE: the level finished with its first N star
    // flags taken (complete, unlocked, the next level unlocked), saved to the
    // progress file as a finished run would.
    tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
    if (!pm) return Fail(l, "no progress manager in this scene");
    const int index = pm->IndexOf(l.arg3);
    if (index < 0) return Fail(l, "no entry for that scene");
    auto& entry = pm->Levels[static_cast<size_t>(index)];
    const int stars = std::stoi(l.arg);
    for (int i = 0; i < stars && i < static_cast<int>(entry.CollectedStars.size()); ++i)
      entry.CollectedStars[static_cast<size_t>(i)] = true;
    entry.LevelComplete = entry.LevelUnlocked = true;
    if (static_cast<size_t>(index) + 1 < pm->Levels.size()) pm->Levels[static_cast<size_t>(index) + 1].LevelUnlocked = true;
    pm->SaveProgress();
    return true;
  }
  if (c == "expect-progress") {
    // expect-progress complete|unlocked yes|no SCENE, or expect-progress stars N SCENE:
    // read from the saved progress file, as the next launch would see it.
    const std::string& field = l.arg;
    const std::string& value = l.arg2;
    const std::string& scene = l.arg3;
    std::ifstream in(tz::ProgressManager::DataDir() + "/progress.json");
    if (!in) return Fail(l, "no saved progress file");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("levels")) return Fail(l, "the progress file cannot be read");
    for (auto& lv : j["levels"]) {
      if (lv.value("scene", "") != scene) continue;
      std::string seen;
      if (field == "complete" || field == "unlocked") {
        seen = lv.value(field, false) ? "yes" : "no";
      } else if (field == "stars") {
        int n = 0;
        for (auto& st : lv.value("stars", nlohmann::json::array())) n += st.is_boolean() && st.get<bool>();
        seen = std::to_string(n);
      } else {
        return Fail(l, "the field must be complete, unlocked or stars");
      }
      if (seen != value) return Fail(l, "saw " + seen);
      return true;
    }
    return Fail(l, "no entry for that scene");
  }
  if (c == "expect-no-object") {
    if (_engine.FindPath(l.rest, true)) return Fail(l, "the object is there");
    return true;
  }
  if (c == "expect-position") {
    // expect-position X Y PATH: the object is within half a tile of (X, Y).
    tz::GameObject* o = _engine.FindPath(l.arg, true);
    if (!o) return Fail(l, "no object at that path");
    auto p = o->position();
    // Written so that a NaN position fails too.
    if (!(std::fabs(p.x - l.x) <= 0.5 && std::fabs(p.y - l.y) <= 0.5))
      return Fail(l, "saw " + std::to_string(p.x) + ", " + std::to_string(p.y));
    return true;
  }
  if (c == "wait-label") {
    // wait-label PATH TEXT: ticks until the label shows the text (a lives
    // count, a countdown); fails after a minute or when the label goes away.
    for (int i = 0; i < 3600; ++i) {
      tz::GameObject* o = _engine.FindPath(l.arg, true);
      auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
      if (!t) return Fail(l, "no label at that path");
      if (t->text == l.arg2) return true;
      Tick();
    }
    return Fail(l, "not shown in a minute");
  }
  if (c == "wait-x" || c == "wait-y") {
    // wait-x X PATH: ticks until the object's x is X or more (walking right);
    // wait-y Y PATH: until its y is Y or less (falling). Inputs held meanwhile
    // keep acting; fails after a minute or when the object goes away.
    auto [vs, path] = Word(l.rest);
    double target = 0;
    try {
      target = std::stod(vs);
    } catch (...) {
      return Fail(l, "expected a coordinate and a path");
    }
    const bool x = c == "wait-x";
    for (int i = 0; i < 3600; ++i) {
      tz::GameObject* o = _engine.FindPath(path, true);
      if (!o) return Fail(l, "no object at that path");
      if (x ? o->position().x >= target : o->position().y <= target) return true;
      Tick();
    }
    return Fail(l, "not reached in a minute");
  }
  if (c == "screenshot") {
    if (!_screenshot || !_screenshot(l.rest)) return Fail(l, "could not write the screenshot");
    return true;
  }
  if (c == "print-position") {
    // Debugging aid while writing scripts: where an object is now.
    tz::GameObject* o = _engine.FindPath(l.rest, true);
    if (!o) return Fail(l, "no object at that path");
    auto p = o->position();
    std::cerr << _name << ":" << l.number << ": " << l.rest << " at " << p.x << ", " << p.y << " (t="
              << _engine.time().time << ")\n";
    return true;
  }
  if (c == "print-label") {
    tz::GameObject* o = _engine.FindPath(l.rest, true);
    auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
    if (!t) return Fail(l, "no label at that path");
    std::cerr << _name << ":" << l.number << ": " << l.rest << " says \"" << t->text << "\"\n";
    return true;
  }
  if (c == "date") {
    // date YYYY-MM-DD: the player's local calendar day from now on.
    auto d = tz::ParseDate(l.rest);
    if (!d) return Fail(l, "expected a date YYYY-MM-DD");
    tz::DailyRewards::fixedToday() = *d;
    return true;
  }
  if (c == "quit") {
    quit = true;
    return true;
  }
  if (c == "background" || c == "foreground") {
    _engine.SetAppActive(c == "foreground");
    return true;
  }
  if (c == "kill") {
    // Dies at once, as a phone's system kills an app in the background: no
    // destructor, no quit-time save.
    std::cout.flush();
    std::raise(SIGKILL);
    return true;
  }
  bool known = false;
  bool ok = ExecReplay(l, known);
  if (known) return ok;
  return Fail(l, "unknown command");
}

int ScriptRunner::Run() {
  // The first scene starts (and the consent scene, once answered, goes on to
  // the menu) before the first line, so a "load" on line one is not overtaken.
  Tick();
  bool quit = false;
  for (const Line& l : _lines) {
    if (!Exec(l, quit) || (!_tickFailure.empty() && !Fail(l, _tickFailure))) {
      std::cerr << _error << "\n";
      return 1;
    }
    // The game itself asked to end (its quit button).
    if (quit || _engine.QuitRequested()) break;
  }
  return 0;
}

}  // namespace tazu
