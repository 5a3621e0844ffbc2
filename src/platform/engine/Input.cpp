/*
 * Turns raw input feeds into per-tick button states. SetButton and Tap only mark an entry, and
 * PushPointer only queues; nothing shows in the queries until Latch computes the states and hands
 * over the queue. Keys share the button table under prefixed names.
 */
#include "platform/engine/Input.h"

#include <cstring>

#include "platform/engine/Log.h"

namespace tz {

std::string_view Input::KeyName(std::string_view key) {
  // Interned "key:<name>" strings; key names are few and short. One table
  // for the process: the names are constants, not any engine's state.
  static std::array<std::array<char, 32>, MaxNames> names{};
  static int count = 0;
  for (int i = 0; i < count; ++i) {
    std::string_view n(names[i].data() + 4);
    if (n == key) return std::string_view(names[i].data());
  }
  // The 4-character prefix, up to 26 characters and the closing zero take at most 31 of the 32
  // bytes.
  if (count >= MaxNames || key.size() > 26) return "key:?";
  std::memcpy(names[count].data(), "key:", 4);
  std::memcpy(names[count].data() + 4, key.data(), key.size());
  names[count][4 + key.size()] = 0;
  return std::string_view(names[count++].data());
}

// Entries are never removed, so an index stays valid once given. Returns -1 when the name is
// unknown and not to be created, or cannot be stored.
int Input::Slot(std::string_view name, bool create) {
  for (int i = 0; i < _count; ++i)
    if (std::string_view(_entries[i].name, _entries[i].len) == name) return i;
  if (!create) return -1;
  if (_count >= MaxNames || name.size() >= sizeof(Entry::name)) {
    Debug::LogError("input: cannot track button \"" + std::string(name) + "\"");
    return -1;
  }
  Entry& e = _entries[_count];
  std::memcpy(e.name, name.data(), name.size());
  e.len = static_cast<uint8_t>(name.size());
  return _count++;
}

void Input::SetButton(std::string_view name, bool held) {
  int s = Slot(name, true);
  if (s < 0) return;
  // A press released before the next latch (a quick tap on a slow frame)
  // still counts as one press.
  if (held && !_entries[s].raw) _entries[s].tapPending = true;
  // Compared before raw is overwritten, so that only changes are reported, not repeated feeds of
  // the same value.
  if (InputObserver* o = OutsideObserver(); o && _entries[s].raw != held) o->OnButton(name, held);
  _entries[s].raw = held;
}

void Input::Tap(std::string_view name) {
  int s = Slot(name, true);
  if (s < 0) return;
  if (InputObserver* o = OutsideObserver()) o->OnTap(name);
  _entries[s].tapPending = true;
}

void Input::PushPointer(const PointerEvent& e) {
  if (InputObserver* o = OutsideObserver()) o->OnPointer(e);
  if (e.id >= 1) _touchSeen = true;
  _queued.push_back(e);
}

void Input::Latch() {
  _gameFeeding = true;
  for (int i = 0; i < _count; ++i) {
    Entry& e = _entries[i];
    // A tap on a released button gives Down at this latch, Up at the next and Off after that. A
    // tap on one already held changes nothing, as prev is set.
    bool held = e.raw || e.tapPending;
    e.tapPending = false;
    if (held && !e.prev) e.state = ButtonState::Down;
    else if (held && e.prev) e.state = ButtonState::Held;
    else if (!held && e.prev) e.state = ButtonState::Up;
    else e.state = ButtonState::Off;
    e.prev = held;
  }
  _pointers.clear();
  // Last tick's events are dropped and the queued ones take their place, leaving an empty queue
  // for new feeds.
  _pointers.swap(_queued);
}

ButtonState Input::GetState(std::string_view name) const {
  for (int i = 0; i < _count; ++i)
    if (std::string_view(_entries[i].name, _entries[i].len) == name) return _entries[i].state;
  // A name never fed reads as Off and takes up no entry.
  return ButtonState::Off;
}

bool Input::AnyDown() const {
  for (int i = 0; i < _count; ++i)
    if (_entries[i].state == ButtonState::Down) return true;
  return false;
}

// Leaves prev alone, so a button that was held still reads Up at the next latch.
void Input::ReleaseAll() {
  InputObserver* o = OutsideObserver();
  for (int i = 0; i < _count; ++i) {
    if (o && _entries[i].raw) o->OnButton(std::string_view(_entries[i].name, _entries[i].len), false);
    _entries[i].raw = false;
    _entries[i].tapPending = false;
  }
}

}  // namespace tz
