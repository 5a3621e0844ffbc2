/*
 * Parses and runs the automation script language from a single table of commands. CheckScriptLine
 * looks a line's command up in the table, cuts the rest of the line into one ScriptArg per spec
 * and has ReadArg validate and convert each. A command's run function then reads those arguments
 * by position, so checking has to come before running. The run functions act on the game through
 * the ScriptRunner's engine, input and tick, and report a problem through Fail. The same table
 * also yields the printed command list.
 */
#include "app/ScriptCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/EndState.h"
#include "app/ScriptRunner.h"
#include "core/GameButtons.h"
#include "platform/engine/Ui.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/DailyRewards.h"
#include "scenes/ScreenLayout.h"

namespace tazu {

namespace {

using K = ScriptArgKind;
using Runner = ScriptRunner;
using Line = ScriptLine;

// --- reading arguments ---

std::string Trim(const std::string& s) {
  // The set of blanks includes a carriage return, so a line from a file with Windows line endings
  // loses it here. For " a b \r", a is 1 and b is 3, and substr(1, 3) gives "a b" with the inner
  // blank kept.
  size_t a = s.find_first_not_of(" \t\r");
  // A string of nothing but blanks has no first character to keep. Without this return, substr
  // would be called with npos and throw.
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// A finite decimal number and nothing else ("nan", "inf", "1x" are refused).
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  // from_chars ignores the locale, skips no leading blanks and takes no leading plus sign, so " 1"
  // and "+1" are refused as well.
  auto r = std::from_chars(s.data(), end, out);
  // Three separate conditions: the error code catches text that is no number or is out of range,
  // the end pointer catches a tail as in "1x", and isfinite catches "nan" and "inf", which
  // from_chars itself accepts.
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Reads an integer in decimal with nothing after it. "1.0" is refused because reading stops at the
// point, and a value too large for Int is refused as out of range rather than wrapped. On failure
// `out` keeps what the caller put there.
template <class Int>
bool ParseWhole(const std::string& s, Int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Looser than ParseWhole: it goes by the value and not the spelling, so "2.0" passes and "1.5"
// does not. n is compared only once ParseNumber has set it.
bool IsWholeNumber(const std::string& s, double& n) { return ParseNumber(s, n) && n == std::floor(n); }

// Like the other checks, returns the problem as text, or an empty string when the name is good.
// The list in the message is built from kGameButtons, so a new button shows up in it by itself.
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
  // The order of these tests matters: the length limit and the digits-only test run before
  // std::stoi, which throws on text without digits or on a number too large. "F12" reads as 12 and
  // passes, "F13" is refused, and "Fx" never reaches stoi.
  bool function = name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string::npos &&
                  std::stoi(name.substr(1)) >= 1 && std::stoi(name.substr(1)) <= 12;
  for (const char* k : {"Space", "Escape", "Return", "Tab", "Backspace"})
    if (name == k) return {};
  if (letterOrDigit || function) return {};
  return "unknown key \"" + name + "\" (keys: A..Z, 0..9, F1..F12, Space, Escape, Return, Tab, Backspace)";
}

// Compares whole words between the bars, so a part of a word does not match. With options "yes|no"
// and word "no", the first pass compares "yes", drops four characters, and the second compares
// "no".
bool IsChoice(std::string_view options, std::string_view word) {
  while (!options.empty()) {
    size_t bar = options.find('|');
    if (options.substr(0, bar) == word) return true;
    // No bar left means the last word has just been compared. Going on would add 1 to npos, which
    // wraps to 0, and the loop would not end.
    if (bar == std::string_view::npos) break;
    options.remove_prefix(bar + 1);
  }
  return false;
}

// Reads one argument into `a`; the kind's own problem, or empty. `before`
// holds the arguments read so far (a progress value reads by its field).
std::string ReadArg(const ScriptArgSpec& spec, ScriptArg& a, const std::vector<ScriptArg>& before) {
  const std::string& t = a.text;
  switch (spec.kind) {
    case K::Seconds:
      if (!ParseNumber(t, a.number)) return "expected seconds, got \"" + t + "\"";
      if (a.number < 0 || a.number > ScriptRunner::kMaxSeconds)
        return "seconds must be within 0.." + std::to_string(static_cast<int>(ScriptRunner::kMaxSeconds));
      // Rounded to the nearest tick: 1.5 seconds is 90 ticks, 0.01 seconds (0.6 of a tick) becomes
      // 1, and 0.008 seconds (0.48) becomes 0.
      a.ticks = static_cast<uint64_t>(std::llround(a.number * 60.0));
      return {};
    case K::TickCount: {
      long n = -1;
      // The upper bound is 60 ticks a second over 24 hours, 5184000 ticks, and is itself allowed.
      if (!ParseWhole(t, n) || n < 0 || n > 60L * 60 * 60 * 24) return "expected a number of ticks (0 up to a day)";
      a.ticks = static_cast<uint64_t>(n);
      a.number = static_cast<double>(n);
      return {};
    }
    case K::Button: return CheckButton(t);
    // Only the check drops the four characters of "key:". The argument's text keeps them, so the
    // runner's Down and Release are handed "key:Space" and can tell a key from a button.
    case K::HeldButton: return t.rfind("key:", 0) == 0 ? CheckKey(t.substr(4)) : CheckButton(t);
    case K::Key: return CheckKey(t);
    case K::Choice:
      // The spec's name doubles as the list of accepted words, so changing the name shown in the
      // command list also changes what the argument accepts.
      return IsChoice(spec.name, t) ? "" : "expected " + std::string(spec.name);
    case K::Number:
      return ParseNumber(t, a.number) ? "" : "expected a finite number";
    case K::Integer: {
      // Read as an int first, so the value held in the double is exact and the run functions can
      // cast it back without loss.
      int n = 0;
      if (!ParseWhole(t, n)) return "expected an integer";
      a.number = n;
      return {};
    }
    case K::ScreenX:
    case K::ScreenY: {
      // Both edges count as on the screen: 0 and 480 across, 0 and 270 down.
      const double limit = spec.kind == K::ScreenX ? 480 : 270;
      return ParseNumber(t, a.number) && a.number >= 0 && a.number <= limit ? "" : "expected a point on the screen";
    }
    case K::StarFlags:
      return IsWholeNumber(t, a.number) && a.number >= 0 && a.number <= 3 ? "" : "expected 0 to 3 stars";
    case K::ProgressValue:
      // The meaning hangs on the line's first argument, so in the table the field has to stand
      // before the value.
      if (!before.empty() && before.front().text == "stars")
        return IsWholeNumber(t, a.number) && a.number >= 0 ? "" : "expected a star count";
      return t == "yes" || t == "no" ? "" : "expected yes or no";
    case K::Date: return tz::ParseDate(t) ? "" : "expected a date YYYY-MM-DD";
    case K::StateHash:
      // Capital digits are refused because expect-state compares the hash as text, not as a
      // number.
      return t.size() == 16 && t.find_first_not_of("0123456789abcdef") == std::string::npos
                 ? ""
                 : "expected a state hash of 16 hex digits";
    case K::Name: return t.empty() ? "expected " + std::string(spec.name) : "";
    // An empty text is valid: "expect-label" with a path and nothing more checks that the label is
    // empty.
    case K::Text: return {};
  }
  // Reached only by a kind that has no case above. A new ScriptArgKind needs its own case or each
  // line using it is refused.
  return "unknown argument kind";
}

// --- the commands' parts ---

tz::GameObject* Object(Runner& r, const std::string& path) { return r.engine().FindPath(path, true); }

// Returns true so that a command can end with this call.
bool RunTicks(Runner& r, uint64_t ticks) {
  for (uint64_t i = 0; i < ticks; ++i) r.Tick();
  return true;
}

// Runs until the object's x reaches X (walking right) or its y falls to Y;
// inputs held meanwhile keep acting. Fails after a minute or when it goes.
bool WaitFor(Runner& r, const Line& l, bool x) {
  const double target = l.args[0].number;
  const std::string& path = l.args[1].text;
  // 3600 ticks of 1/60 s make the minute. The object is looked up anew on each pass, since a tick
  // may remove or replace it, and its position is tested before the tick, so a condition that
  // already holds costs no game time.
  for (int i = 0; i < 3600; ++i) {
    tz::GameObject* o = Object(r, path);
    if (!o) return r.Fail(l, "no object at that path");
    if (x ? o->position().x >= target : o->position().y <= target) return true;
    r.Tick();
  }
  return r.Fail(l, "not reached in a minute");
}

bool ExpectPref(Runner& r, const Line& l) {
  const std::string& key = l.args[0].text;
  auto& prefs = r.engine().prefs();
  // Asked separately so that a key that is not saved fails with its own message and is not taken
  // for one saved with an empty text.
  if (!prefs.HasKey(key)) return r.Fail(l, "saw no value");
  std::string seen;
  // An int is turned into decimal text and the comparison is on text, so a saved 7 matches "7" but
  // not "07". Anything that is not an int is taken as a string, and std::get would throw for a
  // further type.
  for (auto& [k, v] : prefs.List())
    if (k == key) seen = std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
  if (seen != l.args[1].text) return r.Fail(l, "saw " + seen);
  return true;
}

// complete|unlocked yes|no SCENE, or stars N SCENE: read from the saved
// progress file, as the next launch would see it.
bool ExpectProgress(Runner& r, const Line& l) {
  const std::string& field = l.args[0].text;
  const std::string& value = l.args[1].text;
  const std::string& scene = l.args[2].text;
  std::ifstream in(tz::ProgressManager::DataDir() + "/progress.json");
  if (!in) return r.Fail(l, "no saved progress file");
  // The last argument turns exceptions off: broken JSON gives a discarded value, which the next
  // line turns into an ordinary script failure.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("levels")) return r.Fail(l, "the progress file cannot be read");
  for (auto& lv : j["levels"]) {
    if (lv.value("scene", "") != scene) continue;
    std::string seen;
    if (field == "stars") {
      int n = 0;
      // Only entries that are boolean true count, so [true, false, true] gives 2.
      for (auto& st : lv.value("stars", nlohmann::json::array())) n += st.is_boolean() && st.get<bool>();
      seen = std::to_string(n);
    } else {
      // The script's word is used directly as the JSON key, so "complete" and "unlocked" in the
      // command table have to match the keys in the file. A level without the key reads as "no".
      seen = lv.value(field, false) ? "yes" : "no";
    }
    // The first entry with the scene's name decides; later ones are not looked at.
    if (seen != value) return r.Fail(l, "saw " + seen);
    return true;
  }
  return r.Fail(l, "no entry for that scene");
}

// stars N SCENE: the level finished with its first N star flags taken
// (complete, unlocked, the next level unlocked), saved as a finished run would.
bool SetProgress(Runner& r, const Line& l) {
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  if (!pm) return r.Fail(l, "no progress manager in this scene");
  const int index = pm->IndexOf(l.args[2].text);
  if (index < 0) return r.Fail(l, "no entry for that scene");
  auto& entry = pm->Levels[static_cast<size_t>(index)];
  const int stars = static_cast<int>(l.args[1].number);
  // Flags are only set, never cleared: with N of 1, a level that already has its third star keeps
  // it. The second bound stops at the level's own number of flags when N is larger.
  for (int i = 0; i < stars && i < static_cast<int>(entry.CollectedStars.size()); ++i)
    entry.CollectedStars[static_cast<size_t>(i)] = true;
  entry.LevelComplete = entry.LevelUnlocked = true;
  // The last level has no successor. With 12 levels, index 11 gives 12 < 12 and nothing more is
  // unlocked.
  if (static_cast<size_t>(index) + 1 < pm->Levels.size()) pm->Levels[static_cast<size_t>(index) + 1].LevelUnlocked = true;
  // Comes after all the changes, because a change made later would not be part of this save.
  pm->SaveProgress();
  return true;
}

// Queues the event without running a tick, so several pointer lines in a row can move several
// fingers within the same tick.
bool Pointer(Runner& r, const Line& l) {
  const std::string& phase = l.args[0].text;
  tz::PointerEvent e;
  e.id = static_cast<int>(l.args[1].number);
  // Read as floats, as the recorder wrote them.
  std::from_chars(l.args[2].text.data(), l.args[2].text.data() + l.args[2].text.size(), e.x);
  std::from_chars(l.args[3].text.data(), l.args[3].text.data() + l.args[3].text.size(), e.y);
  // The argument check has let through only down, move and up, so the final branch stands for up.
  e.phase = phase == "down" ? tz::PointerPhase::Down : phase == "move" ? tz::PointerPhase::Move : tz::PointerPhase::Up;
  r.engine().input().PushPointer(e);
  return true;
}

// Takes four ticks, one for each event, so the game sees every stage of the gesture in a tick of
// its own.
bool Drag(Runner& r, const Line& l) {
  const double x1 = l.args[0].number, y1 = l.args[1].number, x2 = l.args[2].number, y2 = l.args[3].number;
  // Finger 9: clear of the ids a test's own taps would use.
  auto at = [&](double x, double y, tz::PointerPhase ph) {
    r.engine().input().PushPointer({9, static_cast<float>(x), static_cast<float>(y), ph});
    r.Tick();
  };
  at(x1, y1, tz::PointerPhase::Down);
  // The halfway point gives the move an intermediate step: from (100, 200) to (300, 100) it is
  // (200, 150).
  at((x1 + x2) / 2, (y1 + y2) / 2, tz::PointerPhase::Move);
  at(x2, y2, tz::PointerPhase::Move);
  // Lifted where the last move ended, so letting go adds no movement of its own.
  at(x2, y2, tz::PointerPhase::Up);
  return true;
}

bool Tap(Runner& r, const Line& l) {
  // Leaves out the flag that Object passes, so an inactive object is not found and cannot be
  // tapped.
  tz::GameObject* o = r.engine().FindPath(l.args[0].text);
  if (!o) return r.Fail(l, "no active object at that path");
  auto* b = o->GetComponent<tz::Button>();
  if (!b) return r.Fail(l, "the object has no button");
  if (!b->Click()) return r.Fail(l, "the button is not interactable");
  r.Tick();
  return true;
}

bool ExpectLabel(Runner& r, const Line& l) {
  // Object finds inactive objects too, so the text of a hidden label can be checked.
  tz::GameObject* o = Object(r, l.args[0].text);
  if (!o) return r.Fail(l, "no object at that path");
  auto* t = o->GetComponent<tz::Text>();
  if (!t) return r.Fail(l, "the object has no label");
  if (t->text != l.args[1].text) return r.Fail(l, "saw \"" + t->text + "\"");
  return true;
}

// A UI image's sprite, or a world object's (a checkpoint's flag).
bool ExpectImage(Runner& r, const Line& l) {
  tz::GameObject* o = Object(r, l.args[0].text);
  if (!o) return r.Fail(l, "no object at that path");
  // Points at the sprite name inside the component found, an Image before a SpriteRenderer. Null
  // afterwards means the object has neither.
  const std::string* sprite = nullptr;
  if (auto* img = o->GetComponent<tz::Image>()) sprite = &img->sprite;
  else if (auto* sr = o->GetComponent<tz::SpriteRenderer>()) sprite = &sr->sprite;
  if (!sprite) return r.Fail(l, "the object has no image");
  if (*sprite != l.args[1].text) return r.Fail(l, "saw \"" + *sprite + "\"");
  return true;
}

// Runs until the label shows the text (a lives count, a countdown).
bool WaitLabel(Runner& r, const Line& l) {
  for (int i = 0; i < 3600; ++i) {
    tz::GameObject* o = Object(r, l.args[0].text);
    // A label that is missing, or that goes away while waiting, fails at once; the wait is for its
    // text and not for the label to appear.
    auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
    if (!t) return r.Fail(l, "no label at that path");
    if (t->text == l.args[1].text) return true;
    r.Tick();
  }
  return r.Fail(l, "not shown in a minute");
}

// Whether the object shows now: it and its parents active.
bool ExpectActive(Runner& r, const Line& l) {
  tz::GameObject* o = Object(r, l.args[1].text);
  if (!o) return r.Fail(l, "no object at that path");
  // Includes the parents, so an active object under an inactive parent counts as not shown. The
  // lookup covers inactive objects, otherwise "no" could never be confirmed.
  bool shown = o->activeInHierarchy();
  if (shown != (l.args[0].text == "yes")) return r.Fail(l, shown ? "saw it active" : "saw it inactive");
  return true;
}

// Whether the button can be pressed now.
bool ExpectButton(Runner& r, const Line& l) {
  tz::GameObject* o = Object(r, l.args[1].text);
  auto* b = o ? o->GetComponent<tz::Button>() : nullptr;
  if (!b) return r.Fail(l, "no button at that path");
  // Both parts are needed: a button that is interactable but sits under an inactive parent counts
  // as disabled.
  bool enabled = b->interactable && o->activeInHierarchy();
  if (enabled != (l.args[0].text == "enabled")) return r.Fail(l, enabled ? "saw enabled" : "saw disabled");
  return true;
}

bool ExpectScreen(Runner& r, const Line& l) {
  auto* stack = r.engine().FindObjectOfType<ScreenStack>();
  // A scene without a ScreenStack and a stack without a screen both end up as "none".
  std::string top = stack ? stack->Top() : "";
  if (top.empty()) top = "none";
  if (top == l.args[0].text) return true;
  return r.Fail(l, "saw " + top);
}

// The object is within half a tile of (X, Y).
bool ExpectPosition(Runner& r, const Line& l) {
  tz::GameObject* o = Object(r, l.args[2].text);
  if (!o) return r.Fail(l, "no object at that path");
  // The bounds are inclusive and apply to each axis on its own: with X of 10, 10.5 passes and 10.6
  // fails.
  auto p = o->position();
  // Written so that a NaN position fails too.
  if (!(std::fabs(p.x - l.args[0].number) <= 0.5 && std::fabs(p.y - l.args[1].number) <= 0.5))
    return r.Fail(l, "saw " + std::to_string(p.x) + ", " + std::to_string(p.y));
  return true;
}

bool ExpectState(Runner& r, const Line& l) {
  // The log lines go into the capture together with the engine.
  EndState s = CaptureEndState(r.engine(), r.log().Lines());
  if (HashText(s.hash) == l.args[0].text) return true;
  // Gives the actual hash and a summary, so a mismatch can be understood from the message alone.
  return r.Fail(l, "saw " + HashText(s.hash) + " (" + s.summary + ")");
}

bool PrintPosition(Runner& r, const Line& l) {
  tz::GameObject* o = Object(r, l.args[0].text);
  if (!o) return r.Fail(l, "no object at that path");
  auto p = o->position();
  // The path is the only argument, so l.rest is the path as written. Printing goes to stderr and
  // leaves stdout alone.
  std::cerr << r.name() << ":" << l.number << ": " << l.rest << " at " << p.x << ", " << p.y
            << " (t=" << r.engine().time().time << ")\n";
  return true;
}

bool PrintLabel(Runner& r, const Line& l) {
  tz::GameObject* o = Object(r, l.args[0].text);
  auto* t = o ? o->GetComponent<tz::Text>() : nullptr;
  if (!t) return r.Fail(l, "no label at that path");
  std::cerr << r.name() << ":" << l.number << ": " << l.rest << " says \"" << t->text << "\"\n";
  return true;
}

// Arguments many commands share.
constexpr ScriptArgSpec kScene{K::Name, "SCENE", "expected a scene name"};
// The third field is the message for an absent argument. With no fourth field given, it also
// serves for one that does not read.
constexpr ScriptArgSpec kObjectPath{K::Name, "PATH", "expected an object path"};
constexpr ScriptArgSpec kUiPath{K::Name, "UI/PATH", "expected an object path"};
constexpr ScriptArgSpec kThenPath{K::Name, "PATH", "expected a path"};
// Shared by both arguments of a command, so the user sees the whole expected form whichever of the
// two is absent.
constexpr std::string_view kKeyValue = "expected KEY VALUE";
constexpr std::string_view kPointer = "expected down|move|up ID X Y";
constexpr std::string_view kXYPath = "expected X Y PATH with finite numbers";
constexpr std::string_view kDrag = "expected X1 Y1 X2 Y2 within the 480x270 screen";
constexpr std::string_view kSetStars = "expected stars N SCENE with N from 0 to 3";
constexpr std::string_view kCoordinate = "expected a finite coordinate, then a path";

// Each run function may index l.args without checking its size, because CheckScriptLine accepts a
// line only with one argument for each spec, in this order. Adding, removing or moving a spec
// therefore means changing the indexes in its function. The functions are plain pointers, so a
// lambda here cannot capture anything.
std::vector<ScriptCommand> MakeCommands() {
  return {
      // --- time and input ---
      {"wait", {{K::Seconds, "SECONDS"}}, "run the game that long",
       [](Runner& r, const Line& l) { return RunTicks(r, l.args[0].ticks); }},
      {"hold", {{K::Button, "BUTTON"}, {K::Seconds, "SECONDS"}}, "hold a button that long while the next lines run",
       [](Runner& r, const Line& l) {
         // Returns at once without a tick; the time passes in the lines that follow.
         r.Hold(l.args[0].text, l.args[1].ticks);
         return true;
       }},
      {"press", {{K::Button, "BUTTON"}}, "press and let go of a button in one tick",
       [](Runner& r, const Line& l) {
         r.engine().input().Tap(l.args[0].text);
         r.Tick();
         return true;
       }},
      {"release", {{K::HeldButton, "BUTTON"}}, "let go of a held button",
       [](Runner& r, const Line& l) {
         r.Release(l.args[0].text);
         return true;
       }},
      {"key", {{K::Key, "KEY"}}, "press and let go of a keyboard key in one tick",
       [](Runner& r, const Line& l) {
         // The tick has to stand between the two calls, or the key would be down and up again
         // before the game ran.
         r.engine().input().SetKey(l.args[0].text, true);
         r.Tick();
         r.engine().input().SetKey(l.args[0].text, false);
         return true;
       }},
      {"tap", {kUiPath}, "press the button at that path, then run one tick", Tap},
      {"drag",
       {{K::ScreenX, "X1", kDrag}, {K::ScreenY, "Y1", kDrag}, {K::ScreenX, "X2", kDrag}, {K::ScreenY, "Y2", kDrag}},
       "a finger down, moved and lifted, in 480x270 screen pixels", Drag},
      {"wait-x", {{K::Number, "X", kCoordinate}, kThenPath}, "run until the object's x >= X (a minute at most)",
       [](Runner& r, const Line& l) { return WaitFor(r, l, true); }},
      {"wait-y", {{K::Number, "Y", kCoordinate}, kThenPath}, "run until the object's y <= Y (a minute at most)",
       [](Runner& r, const Line& l) { return WaitFor(r, l, false); }},
      {"wait-label", {{K::Name, "UI/PATH", "expected PATH TEXT"}, {K::Text, "TEXT"}},
       "run until the label shows TEXT (a minute at most)", WaitLabel},
      {"auto-tap", {{K::Name, "UI/PATH|off", "expected a path or off"}},
       "from now on, click the button at that path each time it shows (off: stop)",
       [](Runner& r, const Line& l) {
         r.SetAutoTap(l.args[0].text == "off" ? std::string() : l.args[0].text);
         return true;
       }},
      // --- exact replays (what recordings are made of) ---
      {"wait-ticks", {{K::TickCount, "N"}}, "run exactly N ticks (1/60 s each)",
       [](Runner& r, const Line& l) {
         // Stops early once a tick has failed, but still returns true: the command adds no failure
         // of its own.
         for (uint64_t i = 0; i < l.args[0].ticks && !r.TickFailed(); ++i) r.Tick();
         return true;
       }},
      {"down", {{K::HeldButton, "BUTTON"}}, "hold a button (or key:NAME) until its release, without a tick",
       [](Runner& r, const Line& l) {
         r.Down(l.args[0].text);
         return true;
       }},
      {"pointer",
       {{K::Choice, "down|move|up", kPointer},
        {K::Integer, "ID", kPointer},
        {K::Number, "X", kPointer},
        {K::Number, "Y", kPointer}},
       "a finger (1 and up; the mouse is 0) at X Y for the next tick", Pointer},
      {"expect-state", {{K::StateHash, "HASH"}}, "the fingerprint of the game since the script began", ExpectState},
      // --- scenes, the calendar and the app ---
      {"load", {kScene}, "load a scene, then run one tick",
       [](Runner& r, const Line& l) {
         // A scene that cannot be loaded ends the script before a tick is run.
         if (!r.engine().LoadScene(l.args[0].text)) return r.Fail(l, "scene is not registered");
         r.Tick();
         return true;
       }},
      {"date", {{K::Date, "YYYY-MM-DD"}}, "today for the daily rewards from now on",
       [](Runner&, const Line& l) {
         // The dereference relies on the argument check, which has already parsed this same text
         // with ParseDate and refused it when there was no date.
         tz::DailyRewards::fixedToday() = *tz::ParseDate(l.args[0].text);
         return true;
       }},
      {"background", {}, "the app is left (focus lost, sent away)",
       [](Runner& r, const Line&) {
         r.engine().SetAppActive(false);
         return true;
       }},
      {"foreground", {}, "the app comes back",
       [](Runner& r, const Line&) {
         r.engine().SetAppActive(true);
         return true;
       }},
      {"kill", {}, "the game dies by SIGKILL on the spot, as a phone may kill it",
       [](Runner&, const Line&) {
         // No destructor, no quit-time save.
         std::cout.flush();
         // SIGKILL cannot be caught, and text still buffered in stdout would be lost, hence the
         // flush first. The return below only satisfies the function's type.
         std::raise(SIGKILL);
         return true;
       }},
      {"quit", {}, "the script ends here and passes",
       [](Runner& r, const Line&) {
         r.Quit();
         return true;
       }},
      {"screenshot", {{K::Name, "FILE.png", "expected a file name"}}, "write the frame (relative to the repository root)",
       [](Runner& r, const Line& l) {
         // Fail returns false, so the expression is true only when the screenshot was written.
         return r.WriteScreenshot(l.args[0].text) || r.Fail(l, "could not write the screenshot");
       }},
      // --- setting up a profile, as `tazu prefs set` would ---
      {"set-pref", {{K::Name, "KEY", kKeyValue}, {K::Name, "TEXT", kKeyValue}}, "save a text under KEY",
       [](Runner& r, const Line& l) {
         r.engine().prefs().SetString(l.args[0].text, l.args[1].text);
         return true;
       }},
      {"set-pref-int", {{K::Name, "KEY", kKeyValue}, {K::Integer, "N", kKeyValue, "expected an integer"}},
       "save an integer under KEY",
       [](Runner& r, const Line& l) {
         r.engine().prefs().SetInt(l.args[0].text, static_cast<int>(l.args[1].number));
         return true;
       }},
      {"set-progress", {{K::Choice, "stars", kSetStars}, {K::StarFlags, "N", kSetStars}, kScene},
       "the level done with its first N of 3 stars (saved, the next unlocked)",
       SetProgress},
      // --- expectations ---
      {"expect-log", {{K::Name, "TEXT", "expected a text"}}, "a log line since the script began contains TEXT",
       [](Runner& r, const Line& l) {
         if (r.log().Contains(l.args[0].text)) return true;
         // back() may not be called on an empty list, so an empty log gets a placeholder.
         std::string last = r.log().Lines().empty() ? "(nothing)" : r.log().Lines().back();
         return r.Fail(l, "no log line contains it; last line: " + last);
       }},
      {"expect-pref", {{K::Name, "KEY", kKeyValue}, {K::Text, "VALUE"}}, "the saved value of KEY", ExpectPref},
      {"expect-no-pref", {{K::Name, "KEY", "expected a key"}}, "the key is not saved at all",
       [](Runner& r, const Line& l) { return !r.engine().prefs().HasKey(l.args[0].text) || r.Fail(l, "saw a value"); }},
      {"expect-scene", {{K::Name, "NAME", "expected a scene name"}}, "the scene loaded now",
       [](Runner& r, const Line& l) {
         if (r.engine().ActiveSceneName() == l.args[0].text) return true;
         return r.Fail(l, "saw " + r.engine().ActiveSceneName());
       }},
      {"expect-screen", {{K::Name, "LAYOUT|none", "expected a layout name or none"}},
       "the screen on top of the screen stack", ExpectScreen},
      {"expect-label", {{K::Name, "UI/PATH", "expected PATH TEXT"}, {K::Text, "TEXT"}}, "the text a label shows",
       ExpectLabel},
      {"expect-image", {{K::Name, "UI/PATH", "expected PATH SPRITE"}, {K::Name, "SPRITE", "expected PATH SPRITE"}},
       "the sprite an image (or a world sprite) shows", ExpectImage},
      {"expect-active", {{K::Choice, "yes|no", "expected yes or no, then a path"}, kThenPath},
       "the object and its parents are active", ExpectActive},
      {"expect-button", {{K::Choice, "enabled|disabled", "expected enabled or disabled, then a path"},
                         {K::Name, "UI/PATH", "expected a path"}},
       "whether the button can be pressed now", ExpectButton},
      {"expect-position", {{K::Number, "X", kXYPath}, {K::Number, "Y", kXYPath}, {K::Name, "PATH", "expected X Y PATH"}},
       "the object is within half a tile of X Y", ExpectPosition},
      {"expect-no-object", {kObjectPath}, "no object, active or not, at that path",
       [](Runner& r, const Line& l) { return !Object(r, l.args[0].text) || r.Fail(l, "the object is there"); }},
      {"expect-progress",
       {{K::Choice, "complete|unlocked|stars", "the field must be complete, unlocked or stars"},
        {K::ProgressValue, "yes|no|N"},
        kScene},
       "the level's entry in the saved progress file", ExpectProgress},
      // --- aids while writing a script ---
      {"print-position", {kObjectPath}, "print where the object is", PrintPosition},
      {"print-label", {kObjectPath}, "print what the label says", PrintLabel},
  };
}

}  // namespace

const std::vector<ScriptCommand>& ScriptCommands() {
  // Built on the first call and kept until the program ends. The pointers that FindScriptCommand
  // hands out, and that lines keep in `def`, stay valid because the vector never changes.
  static const std::vector<ScriptCommand> commands = MakeCommands();
  return commands;
}

// An exact, case-sensitive search from the top of the table; null when there is no such command.
const ScriptCommand* FindScriptCommand(std::string_view name) {
  for (const ScriptCommand& c : ScriptCommands())
    if (c.name == name) return &c;
  return nullptr;
}

std::string CheckScriptLine(ScriptLine& l) {
  // Stored even when null, so `def` never keeps the command of an earlier check.
  l.def = FindScriptCommand(l.command);
  if (!l.def) return "unknown command";
  // Lets the same line be checked again without piling up arguments.
  l.args.clear();
  const auto& specs = l.def->args;
  if (specs.empty()) return l.rest.empty() ? "" : l.command + " takes no argument";
  // Every argument takes a word but the last, which takes the rest of the line.
  std::string rest = l.rest;
  // For "expect-position 10 4 World/Big Door" the rest is "10 4 World/Big Door": the first pass
  // takes "10", the second "4", and the last takes "World/Big Door" with its blank.
  for (size_t i = 0; i < specs.size(); ++i) {
    ScriptArg a;
    if (i + 1 == specs.size()) {
      a.text = rest;
    } else {
      size_t sp = rest.find_first_of(" \t");
      a.text = rest.substr(0, sp);
      // Trimming lets several blanks separate two arguments. Once the words run out the rest is
      // empty, and the remaining arguments are read as empty text and judged by their kind.
      rest = sp == std::string::npos ? std::string() : Trim(rest.substr(sp + 1));
    }
    const ScriptArgSpec& spec = specs[i];
    // l.args holds the arguments accepted so far, which is how a progress value gets to see its
    // field.
    if (std::string why = ReadArg(spec, a, l.args); !why.empty()) {
      // An absent argument gets the `missing` text, an unreadable one the `bad` text. For
      // set-pref-int, a key alone gives "expected KEY VALUE", while a key and "x" gives "expected
      // an integer".
      if (a.text.empty() && !spec.missing.empty()) return std::string(spec.missing);
      if (!spec.bad.empty()) return std::string(spec.bad);
      // With no `bad` text, `missing` stands in, and the kind's own message comes last: "wait x"
      // has neither and answers expected seconds, got "x".
      return spec.missing.empty() ? why : std::string(spec.missing);
    }
    l.args.push_back(std::move(a));
  }
  return {};
}

std::string ScriptCommandList() {
  std::string out;
  for (const ScriptCommand& c : ScriptCommands()) {
    std::string synopsis(c.name);
    for (const ScriptArgSpec& a : c.args) synopsis += " " + std::string(a.name);
    // Pads the synopsis so the help starts at column 40, or two blanks after a longer one. "wait
    // SECONDS" has 12 characters and grows to 40; expect-progress with its arguments has 54 and
    // grows to 56. The size only grows, so nothing is cut off.
    synopsis.resize(std::max<size_t>(synopsis.size() + 2, 40), ' ');
    out += synopsis + std::string(c.help) + "\n";
  }
  return out;
}

}  // namespace tazu
