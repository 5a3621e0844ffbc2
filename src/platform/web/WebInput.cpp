/*
 * Turns browser events and gamepad polls into named buttons, key names and pointers on the
 * engine's Input. Open registers the C callbacks with the WebInput as user data, and these forward
 * to OnKey, OnMouse and OnTouch. Keys and pads meet in SetSource, which merges the sources of a
 * button so that Input hears only of changes; positions pass through WebScreen::ToVirtual first.
 * PollGamepads compares each pad with its remembered state, and ReleaseEverything drops all
 * remembered state at once.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/web/WebScreen.h"

namespace tz {

namespace {

// Must not exceed the length of PadState::buttons, which PollGamepads indexes up to this count.
constexpr int kPadButtonCount = 17;
constexpr double kAxisThreshold = 0.4;   // fraction of full deflection
constexpr double kTriggerThreshold = 0.5;

enum SourceKind : uint32_t { kKey = 1, kPadButton = 2, kPadAxis = 3 };

// Packs kind, device and code into one number, so a key and a pad button with equal codes stay
// distinct: button 3 of pad 1 becomes 0x02010003.
uint32_t Source(SourceKind kind, int device, int code) {
  return (uint32_t(kind) << 24) | ((uint32_t(device) & 0xFFu) << 16) | (uint32_t(code) & 0xFFFFu);
}

// Keys have no number of their own here: the code's hash stands for it.
int KeyCodeId(std::string_view code) {
  // FNV-1a over the characters, cut to the 16 bits that Source keeps for a code.
  uint32_t h = 2166136261u;
  for (char c : code) h = (h ^ uint8_t(c)) * 16777619u;
  return int(h & 0xFFFFu);
}

EM_BOOL OnKeyEvent(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* self = static_cast<WebInput*>(user);
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (down) self->Gesture();
  return self->OnKey(e->code, down, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* self = static_cast<WebInput*>(user);
  // Presses and releases count for the main button only; moves pass whatever the button field
  // holds.
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 0 : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1 : 2;
  self->OnMouse(e->clientX, e->clientY, phase);
  // The release is pushed before the gesture callback runs.
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) self->Gesture();
  return EM_FALSE;
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* self = static_cast<WebInput*>(user);
  const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? 0 : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1 : 2;
  // The list also holds fingers that did not cause this event, so only the changed ones are
  // forwarded.
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) self->OnTouch(t.identifier, t.clientX, t.clientY, phase);
  }
  // A cancelled touch ends its pointers with phase 2 as well, but is no user gesture.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) self->Gesture(true);
  // Handled here: the browser must not also send mouse events for the touch.
  return EM_TRUE;
}


}  // namespace

std::vector<std::string_view> WebButtonsForKey(const WebBindings& b, std::string_view code) {
  std::vector<std::string_view> out;
  // One key may feed several buttons, returned in table order; the views point into the binding
  // table's strings.
  for (const auto& k : b.keys)
    if (k.code == code) out.push_back(k.button);
  return out;
}

std::string WebKeyName(std::string_view code) {
  // The length is tested first so that the indexing stays in range: "KeyC" gives "C", and "Digit7"
  // below gives "7".
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return std::string(1, code[3]);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return std::string(1, code[5]);
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    const int n = std::atoi(std::string(code.substr(1)).c_str());
    // Converting back rejects odd spellings: "F01" parses as 1, but "1" is not "01".
    if (n >= 1 && n <= 12 && std::to_string(n) == code.substr(1)) return std::string(code);
  }
  if (code == "Space" || code == "Escape" || code == "Tab" || code == "Backspace") return std::string(code);
  // Both Enter keys share a name, so OnKey reports it released only when no source holds it.
  if (code == "Enter" || code == "NumpadEnter") return "Return";
  return {};
}

std::vector<std::string_view> WebButtonsForPadButton(const WebBindings& b, int index) {
  std::vector<std::string_view> out;
  for (const auto& p : b.padButtons)
    if (p.index == index) out.push_back(p.button);
  return out;
}

bool WebHeldSources::Set(std::string_view button, uint32_t source, bool held) {
  // Only the first press and the last release return true. With sources A and B: A down true, B
  // down false, A up false, B up true.
  auto it = _held.find(button);
  if (it == _held.end()) {
    // Releasing a button that was never held creates no entry.
    if (!held) return false;
    it = _held.emplace(std::string(button), std::set<uint32_t>{}).first;
  }
  const bool before = !it->second.empty();
  if (held)
    it->second.insert(source);
  else
    it->second.erase(source);
  return before != !it->second.empty();
}

bool WebHeldSources::Held(std::string_view button) const {
  auto it = _held.find(button);
  return it != _held.end() && !it->second.empty();
}

// The callbacks keep this object's address, so it must stay in place while they are registered.
void WebInput::Open(void (*onGesture)(void*, bool), void* user) {
  _onGesture = onGesture;
  _gestureUser = user;
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, this, EM_TRUE, &OnKeyEvent);
  emscripten_set_keyup_callback(win, this, EM_TRUE, &OnKeyEvent);
  // Presses start on the canvas, but moves and releases are heard on the window, so a drag that
  // leaves the canvas still gets its end.
  emscripten_set_mousedown_callback("#canvas", this, EM_TRUE, &OnMouseEvent);
  emscripten_set_mousemove_callback(win, this, EM_TRUE, &OnMouseEvent);
  emscripten_set_mouseup_callback(win, this, EM_TRUE, &OnMouseEvent);
  emscripten_set_touchstart_callback(win, this, EM_TRUE, &OnTouchEvent);
  emscripten_set_touchmove_callback(win, this, EM_TRUE, &OnTouchEvent);
  emscripten_set_touchend_callback(win, this, EM_TRUE, &OnTouchEvent);
  emscripten_set_touchcancel_callback(win, this, EM_TRUE, &OnTouchEvent);
}

void WebInput::Gesture(bool touch) {
  if (_onGesture) _onGesture(_gestureUser, touch);
}

void WebInput::SetSource(std::string_view button, uint32_t source, bool held) {
  // Stops here when another source already holds the button, or still does after this release.
  if (!_buttons.Set(button, source, held)) return;
  const bool now = _buttons.Held(button);
  _input.SetButton(button, now);
  // A press also latches as a tap: a button let go before the next tick (a quick
  // tap, or a key sent down and up at once) still counts as pressed for one tick.
  if (now) _input.Tap(button);
}

bool WebInput::OnKey(std::string_view code, bool down, bool repeat) {
  const auto buttons = WebButtonsForKey(_bindings, code);
  const std::string name = WebKeyName(code);
  // Auto-repeat changes no held state; the answer still tells the browser whether a bound key was
  // consumed.
  if (repeat) return !buttons.empty();
  const uint32_t src = Source(kKey, 0, KeyCodeId(code));
  for (auto b : buttons) SetSource(b, src, down);
  if (!name.empty() && _keys.Set(name, src, down)) _input.SetKey(name, _keys.Held(name));
  // Keys the game uses do not scroll the page; the browser's own keys stay its own.
  return !buttons.empty() || code == "Space";
}

void WebInput::OnMouse(double clientX, double clientY, int phase) {
  float x = 0, y = 0;
  // The position is clamped to the game's edges, so a drag outside continues along the edge;
  // `inside` matters only for starting a press.
  const bool inside = _screen.ToVirtual(clientX, clientY, x, y);
  if (phase == 0) {
    if (_mouseDown || !inside) return;  // a click on a bar is not a press
    _mouseDown = true;
    _mouseX = x;
    _mouseY = y;
    _input.PushPointer(PointerEvent{0, x, y, PointerPhase::Down});
  } else if (_mouseDown) {
    _mouseX = x;
    _mouseY = y;
    const bool up = phase == 2;
    if (up) _mouseDown = false;
    _input.PushPointer(PointerEvent{0, x, y, up ? PointerPhase::Up : PointerPhase::Move});
  }
}

// Finds the slot of a browser touch id, or with `create` takes the first free one. Reuse keeps
// pointer ids small: with fingers in slots 0 and 1, lifting the first lets the next finger take
// slot 0, pointer 1.
int WebInput::FingerSlot(long id, bool create) {
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i].used && _fingers[i].id == id) return int(i);
  if (!create) return -1;
  size_t i = 0;
  while (i < _fingers.size() && _fingers[i].used) ++i;
  if (i == _fingers.size()) _fingers.emplace_back();
  _fingers[i].id = id;
  _fingers[i].used = true;
  return int(i);
}

void WebInput::OnTouch(long id, double clientX, double clientY, int phase) {
  float x = 0, y = 0;
  // A finger on a bar (beyond a very wide screen, or above a tablet's) counts
  // at the nearest edge of the game: the buttons' edge zones reach to it.
  _screen.ToVirtual(clientX, clientY, x, y);
  if (phase == 0) {
    // A second start for a finger already down is dropped, so its pointer gets no second Down.
    if (FingerSlot(id, false) >= 0) return;
    const int slot = FingerSlot(id, true);
    _fingers[slot].x = x;
    _fingers[slot].y = y;
    _input.PushPointer(PointerEvent{slot + 1, x, y, PointerPhase::Down});
    return;
  }
  const int slot = FingerSlot(id, false);
  // Unknown fingers are ignored, such as one still on the glass after ReleaseEverything emptied
  // the slots.
  if (slot < 0) return;
  _fingers[slot].x = x;
  _fingers[slot].y = y;
  const bool up = phase == 2;
  _input.PushPointer(PointerEvent{slot + 1, x, y, up ? PointerPhase::Up : PointerPhase::Move});
  // The slot is marked free rather than erased, because erasing would shift the pointer ids of
  // later fingers.
  if (up) _fingers[slot].used = false;
}

void WebInput::PollGamepads() {
  // Sampling must come first: the count and status calls read the snapshot it takes.
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int count = std::clamp(emscripten_get_num_gamepads(), 0, 8);
  // The list never shrinks here, so a pad that vanished is still visited below and its buttons are
  // let go.
  if (int(_pads.size()) < count) _pads.resize(size_t(count));
  for (int p = 0; p < int(_pads.size()); ++p) {
    // A pad that is gone or lacks the standard mapping leaves `ok` false; everything on it then
    // reads as not held.
    EmscriptenGamepadEvent g{};
    const bool ok = p < count && emscripten_get_gamepad_status(p, &g) == EMSCRIPTEN_RESULT_SUCCESS &&
                    g.connected && std::strcmp(g.mapping, "standard") == 0;
    PadState& s = _pads[size_t(p)];
    for (int b = 0; b < kPadButtonCount; ++b) {
      // In the standard mapping 6 and 7 are the analog triggers, judged by their own threshold.
      const bool trigger = b == 6 || b == 7;
      bool held = false;
      if (ok && b < g.numButtons)
        held = trigger ? g.analogButton[b] > kTriggerThreshold : bool(g.digitalButton[b]);
      if (held == s.buttons[b]) continue;
      s.buttons[b] = held;
      for (auto name : WebButtonsForPadButton(_bindings, b)) SetSource(name, Source(kPadButton, p, b), held);
    }
    for (int a = 0; a < 4; ++a) {
      // Directions 0 and 1 are the two halves of axis 0, 2 and 3 those of axis 1. An x of -0.6
      // holds direction 0 and releases direction 1.
      const int axis = a / 2;
      const double v = ok && axis < g.numAxes ? g.axis[axis] : 0.0;
      const bool held = (a % 2 == 0) ? v < -kAxisThreshold : v > kAxisThreshold;
      if (held == s.axes[a]) continue;
      s.axes[a] = held;
      if (!_bindings.leftStick[a].empty()) SetSource(_bindings.leftStick[a], Source(kPadAxis, p, a), held);
    }
  }
}

void WebInput::ReleaseEverything() {
  _input.ReleaseAll();
  // Forgetting the sources and pad states means a pad button still down at the next poll counts as
  // a new press.
  _buttons.Clear();
  _keys.Clear();
  for (auto& p : _pads) p = PadState{};
  // Pointers that were down end where they last were, so drags do not stick.
  if (_mouseDown) _input.PushPointer(PointerEvent{0, _mouseX, _mouseY, PointerPhase::Up});
  _mouseDown = false;
  for (size_t i = 0; i < _fingers.size(); ++i)
    if (_fingers[i].used)
      _input.PushPointer(PointerEvent{int(i) + 1, _fingers[i].x, _fingers[i].y, PointerPhase::Up});
  _fingers.clear();
}

}  // namespace tz
