#pragma once
// Bindings of keyboard keys and gamepad controls to named buttons (the tables
// are the game's: it hands them to the window), the raw key names reported for
// debug keys, and the bookkeeping that lets several physical sources hold one
// button. Everything here is plain data
// and pure functions: codes are SDL keycodes and SDL game controller
// button/axis numbers passed as ints, so this header does not need SDL.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

struct KeyBinding {
  int32_t key;              // SDL keycode
  std::string_view button;  // named game button
};

struct PadButtonBinding {
  int button;  // SDL_GameControllerButton
  std::string_view name;
};

// A gamepad axis drives up to two buttons: one past -threshold, one past
// +threshold (fractions of full deflection). Triggers only use `positive`.
struct PadAxisBinding {
  int axis;  // SDL_GameControllerAxis
  std::string_view negative;
  std::string_view positive;
  float threshold;
};

// A game's tables, in order. A key may appear several times.
struct InputBindings {
  std::span<const KeyBinding> keys;
  std::span<const PadButtonBinding> padButtons;
  std::span<const PadAxisBinding> padAxes;
};

// Buttons fed by one key / pad button; empty when unbound.
std::vector<std::string_view> ButtonsForKey(const InputBindings& b, int32_t keycode);
std::vector<std::string_view> ButtonsForPadButton(const InputBindings& b, int button);
// Binding of a pad axis, nullptr when the axis is unbound.
const PadAxisBinding* BindingForPadAxis(const InputBindings& b, int axis);

// Name a key is reported under through Input::SetKey ("A".."Z", "0".."9",
// "Space", "Escape", "Return", "Tab", "Backspace", "F1".."F12", the arrows
// "Left" "Right" "Up" "Down", "LeftShift", "RightShift", "LeftCtrl",
// "RightCtrl", "LeftAlt", "RightAlt"); empty when the key is not reported.
// The key chooser of the settings reads keys by these names.
std::string_view KeyNameFor(int32_t keycode);

// Tracks, per named button, which physical sources currently hold it. The
// button is held while any of its sources is; callers forward a change to
// Input::SetButton only when Set reports one.
class ButtonSources {
 public:
  enum class Kind : uint8_t { Key = 1, PadButton = 2, PadAxis = 3, Touch = 4 };

  static uint64_t Source(Kind kind, int32_t device, int32_t code);
  static Kind SourceKind(uint64_t source) { return static_cast<Kind>(source >> 56); }
  static int32_t SourceDevice(uint64_t source);

  // Records that `source` holds (or no longer holds) `button`. Returns true
  // when the combined held flag of the button changed; it is then Held(button).
  bool Set(std::string_view button, uint64_t source, bool held);
  bool Held(std::string_view button) const;

  // Forgets every source of one device of the given kinds (a gamepad going
  // away). Returns the buttons that are no longer held because of it.
  std::vector<std::string> DropDevice(int32_t device, std::span<const Kind> kinds);
  // Forgets everything (focus lost).
  void Clear() { _buttons.clear(); }

 private:
  struct Entry {
    std::string button;
    std::vector<uint64_t> sources;
  };
  std::vector<Entry> _buttons;
};

}  // namespace tz
