#pragma once
// Input state: named buttons and named keys read as off, down (pressed this
// frame), held, up (released this frame). A backend, a script or a test feeds
// raw held flags; the engine latches them once at the start of every tick.
// Pointers (mouse, touch) arrive as events in virtual-screen pixels.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tz {

enum class ButtonState : uint8_t { Off, Down, Held, Up };

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
  int id = 0;        // finger id; the mouse is 0
  float x = 0, y = 0;  // virtual-screen pixels, origin top-left, y down
  PointerPhase phase = PointerPhase::Down;
};

// Sees every input fed from outside the game (a backend, a script, the soak
// player) between ticks, in order: what a recording must hold to replay a run.
// Feeds made by the game's own components during a tick (touch controls,
// releases on a scene switch) are not reported: a replay makes them again.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void OnButton(std::string_view name, bool held) = 0;  // keys as "key:<name>"
  virtual void OnTap(std::string_view name) = 0;                // one-tick press
  virtual void OnPointer(const PointerEvent& e) = 0;
  virtual void OnClick(std::string_view uiPath) = 0;    // a UI button clicked directly
  virtual void OnLoadScene(std::string_view name) = 0;  // a scene load requested directly
  virtual void OnAppActive(bool active) {}               // the app left (false) or came back
};

// The keys the player moved to other game buttons: each pair is a game button
// and the key name (as SetKey reports keys) that now feeds it in place of its
// default key. The window and the browser rebuild their key tables from it
// whenever `version` changes.
struct KeyRemap {
  std::vector<std::pair<std::string, std::string>> moved;
  uint64_t version = 0;
};

class Input {
 public:
  static constexpr int MaxNames = 96;

  // Feed: the raw held flag of a button or key, from the backend, a script or a test.
  void SetButton(std::string_view name, bool held);
  void SetKey(std::string_view name, bool held) { SetButton(KeyName(name), held); }
  // Feed: queue a pointer event for the next tick.
  void PushPointer(const PointerEvent& e);
  // Presses a button for exactly one tick (down this tick, up the next).
  void Tap(std::string_view name);

  // Called by the engine at the start of a tick: computes down/held/up.
  void Latch();

  ButtonState GetState(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const { return GetState(name) == ButtonState::Down; }
  bool GetButtonUp(std::string_view name) const { return GetState(name) == ButtonState::Up; }
  // True while held, including the tick it went down.
  bool GetButton(std::string_view name) const {
    auto s = GetState(name);
    return s == ButtonState::Down || s == ButtonState::Held;
  }
  bool GetKeyDown(std::string_view key) const { return GetButtonDown(KeyName(key)); }
  // True when any button or key went down this tick.
  bool AnyDown() const;
  bool GetKey(std::string_view key) const { return GetButton(KeyName(key)); }

  // Pointer events of this tick (after Latch).
  const std::vector<PointerEvent>& Pointers() const { return _pointers; }

  // Releases everything (focus lost, scene switch in tests).
  void ReleaseAll();

  // A finger (a pointer of id 1 and up; the mouse is 0) has touched the screen
  // in this run, or the backend knows it is a touch screen: what the on-screen
  // buttons wait for before they show.
  bool TouchSeen() const { return _touchSeen; }
  void SetTouchScreen() { _touchSeen = true; }

  // The observer of outside feeds (nullptr: none); not owned.
  void SetObserver(InputObserver* observer) { _observer = observer; }
  // The observer to tell about an outside feed now: none while the game itself
  // feeds (a tick, or the handlers of a button clicked from outside).
  InputObserver* OutsideObserver() const { return _gameFeeding ? nullptr : _observer; }
  // Latch starts the game's own feeding; the engine ends it when the tick is over.
  void SetGameFeeding(bool on) { _gameFeeding = on; }

 private:
  // Keys live in the same table as buttons, under "key:" + name.
  static std::string_view KeyName(std::string_view key);
  int Slot(std::string_view name, bool create);

  struct Entry {
    char name[32] = {};
    uint8_t len = 0;
    bool raw = false;       // fed held flag
    bool tapPending = false;
    bool prev = false;      // held at the previous latch
    ButtonState state = ButtonState::Off;
  };
  std::array<Entry, MaxNames> _entries{};
  int _count = 0;
  std::vector<PointerEvent> _queued;
  std::vector<PointerEvent> _pointers;
  InputObserver* _observer = nullptr;
  bool _gameFeeding = false;
  bool _touchSeen = false;
};

}  // namespace tz
