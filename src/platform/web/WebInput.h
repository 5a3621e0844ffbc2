#pragma once
// Browser input through emscripten's html5 callbacks: keyboard (by physical
// key position), mouse, multi-touch and the Gamepad API, fed to the engine's
// Input as the same named buttons, key names and pointers as on the desktop.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

class Input;
class WebScreen;

// A game's key and gamepad tables: keys by KeyboardEvent.code ("ArrowLeft",
// "KeyC"), pad buttons by standard-mapping index, and the buttons the left
// stick drives (left x -, left x +, left y -, left y +; empty: none).
struct WebKeyBinding {
  std::string_view code;
  std::string_view button;
};
struct WebPadBinding {
  int index;
  std::string_view button;
};
struct WebBindings {
  std::span<const WebKeyBinding> keys;
  std::span<const WebPadBinding> padButtons;
  std::array<std::string_view, 4> leftStick;
};

// Named buttons fed by a key, by its KeyboardEvent.code; empty when unbound.
std::vector<std::string_view> WebButtonsForKey(const WebBindings& b, std::string_view code);
// Name the key is reported under through Input::SetKey ("A".."Z", "0".."9",
// "Space", "Escape", "Return", "Tab", "Backspace", "F1".."F12"), or empty.
std::string WebKeyName(std::string_view code);
// Buttons of a standard-mapping gamepad button index; empty when unbound.
std::vector<std::string_view> WebButtonsForPadButton(const WebBindings& b, int index);

// Which sources hold each button: the button is held while any of them is.
class WebHeldSources {
 public:
  // Returns true when the combined held flag of `button` changed.
  bool Set(std::string_view button, uint32_t source, bool held);
  bool Held(std::string_view button) const;
  void Clear() { _held.clear(); }

 private:
  std::map<std::string, std::set<uint32_t>, std::less<>> _held;
};

class WebInput {
 public:
  WebInput(Input& input, WebScreen& screen, const WebBindings& bindings)
      : _input(input), _screen(screen), _bindings(bindings) {}
  // Registers the page's event callbacks. `onGesture` runs inside the first and
  // every later user gesture (taps, clicks, keys; `touch` for a finger's):
  // audio and fullscreen need one.
  void Open(void (*onGesture)(void*, bool touch), void* user);
  // Reads the gamepads; call once per frame.
  void PollGamepads();
  // Lets go of everything (page hidden, focus lost), ending held pointers where they were.
  void ReleaseEverything();

  // Event entry points (public for the C callbacks).
  bool OnKey(std::string_view code, bool down, bool repeat);
  void OnMouse(double clientX, double clientY, int phase);  // 0 down, 1 move, 2 up
  void OnTouch(long id, double clientX, double clientY, int phase);  // 0 start, 1 move, 2 end
  void Gesture(bool touch = false);

 private:
  void SetSource(std::string_view button, uint32_t source, bool held);
  int FingerSlot(long id, bool create);

  Input& _input;
  WebScreen& _screen;
  WebBindings _bindings;
  void (*_onGesture)(void*, bool) = nullptr;
  void* _gestureUser = nullptr;
  WebHeldSources _buttons, _keys;
  bool _mouseDown = false;
  float _mouseX = 0, _mouseY = 0;
  struct Finger {
    long id = 0;
    bool used = false;
    float x = 0, y = 0;
  };
  std::vector<Finger> _fingers;  // slot i is pointer id 1 + i
  struct PadState {
    bool buttons[17] = {};
    bool axes[4] = {};  // left x -, left x +, left y -, left y +
  };
  std::vector<PadState> _pads;
};

}  // namespace tz
