#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Ui.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/DailyRewards.h"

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

bool ParseSeconds(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0 && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

}  // namespace

ScriptRunner::ScriptRunner(tz::Engine& engine, Screenshot screenshot)
    : _engine(engine), _screenshot(std::move(screenshot)) {}

bool ScriptRunner::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    _error = "cannot read script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), path);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name) {
  _name = name;
  _lines.clear();
  std::istringstream in(text);
  std::string raw;
  int n = 0;
  while (std::getline(in, raw)) {
    ++n;
    std::string t = Trim(raw);
    if (t.empty() || t[0] == '#') continue;
    auto [cmd, rest] = Word(t);
    _lines.push_back({n, cmd, rest});
  }
  return true;
}

bool ScriptRunner::Fail(const Line& l, const std::string& what) {
  _error = _name + ":" + std::to_string(l.number) + ": " + l.command + (l.rest.empty() ? "" : " " + l.rest) +
           ": " + what;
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
  _engine.Tick();
}

bool ScriptRunner::Exec(const Line& l, bool& quit) {
  const std::string& c = l.command;
  if (c == "wait") {
    double s;
    if (!ParseSeconds(l.rest, s)) return Fail(l, "expected seconds");
    int ticks = static_cast<int>(std::lround(s * 60.0));
    for (int i = 0; i < ticks; ++i) Tick();
    return true;
  }
  if (c == "press") {
    if (l.rest.empty()) return Fail(l, "expected a button name");
    _engine.input().Tap(l.rest);
    Tick();
    return true;
  }
  if (c == "hold") {
    auto [button, secs] = Word(l.rest);
    double s;
    if (button.empty() || !ParseSeconds(secs, s)) return Fail(l, "expected a button and seconds");
    _engine.input().SetButton(button, true);
    _held.push_back({button, _engine.time().frameCount + static_cast<uint64_t>(std::lround(s * 60.0))});
    return true;
  }
  if (c == "release") {
    _engine.input().SetButton(l.rest, false);
    std::erase_if(_held, [&](const Held& h) { return h.button == l.rest; });
    return true;
  }
  if (c == "key") {
    if (l.rest.empty()) return Fail(l, "expected a key name");
    _engine.input().SetKey(l.rest, true);
    Tick();
    _engine.input().SetKey(l.rest, false);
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
    auto [key, value] = Word(l.rest);
    auto& prefs = _engine.prefs();
    if (!prefs.HasKey(key)) return Fail(l, "saw no value");
    std::string seen;
    for (auto& [k, v] : prefs.List())
      if (k == key) seen = std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
    if (seen != value) return Fail(l, "saw " + seen);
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
  if (c == "expect-label") {
    auto [path, text] = Word(l.rest);
    tz::GameObject* o = _engine.FindPath(path, true);
    if (!o) return Fail(l, "no object at that path");
    auto* t = o->GetComponent<tz::Text>();
    if (!t) return Fail(l, "the object has no label");
    if (t->text != text) return Fail(l, "saw \"" + t->text + "\"");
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
  if (c == "expect-progress") {
    // expect-progress complete|unlocked yes|no SCENE, or expect-progress stars N SCENE:
    // read from the saved progress file, as the next launch would see it.
    auto [field, rest] = Word(l.rest);
    auto [value, scene] = Word(rest);
    std::ifstream in(tz::ProgressManager::DataDir + "/progress.json");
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
  if (c == "expect-position") {
    // expect-position X Y PATH: the object is within half a tile of (X, Y).
    auto [xs, rest] = Word(l.rest);
    auto [ys, path] = Word(rest);
    double x, y;
    try {
      x = std::stod(xs);
      y = std::stod(ys);
    } catch (...) {
      return Fail(l, "expected X Y PATH");
    }
    tz::GameObject* o = _engine.FindPath(path, true);
    if (!o) return Fail(l, "no object at that path");
    auto p = o->position();
    if (std::fabs(p.x - x) > 0.5 || std::fabs(p.y - y) > 0.5)
      return Fail(l, "saw " + std::to_string(p.x) + ", " + std::to_string(p.y));
    return true;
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
    tz::DailyRewards::fixedToday = *d;
    return true;
  }
  if (c == "quit") {
    quit = true;
    return true;
  }
  return Fail(l, "unknown command");
}

int ScriptRunner::Run() {
  // The first scene starts (and the consent scene, once answered, goes on to
  // the menu) before the first line, so a "load" on line one is not overtaken.
  Tick();
  bool quit = false;
  for (const Line& l : _lines) {
    if (!Exec(l, quit)) {
      std::cerr << _error << "\n";
      return 1;
    }
    if (quit) break;
  }
  return 0;
}

}  // namespace tazu
