/*
 * Looks up which named buttons a key or gamepad control feeds, and tracks what is holding each
 * button. The lookups scan the game's tables front to back and return views or pointers into them,
 * so the tables must outlive the results. ButtonSources packs kind, device and code into one
 * number per physical source and lists these numbers under each button.
 */
#include "platform/sdl/KeyMap.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace tz {

namespace {

constexpr std::string_view kLetters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                           "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                           "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::string_view kFunctionKeys[12] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                "F7", "F8", "F9", "F10", "F11", "F12"};

}  // namespace

std::vector<std::string_view> ButtonsForKey(const InputBindings& b, int32_t keycode) {
  std::vector<std::string_view> out;
  for (const auto& k : b.keys)
    if (k.key == keycode) out.push_back(k.button);
  return out;
}

std::vector<std::string_view> ButtonsForPadButton(const InputBindings& b, int button) {
  std::vector<std::string_view> out;
  for (const auto& p : b.padButtons)
    if (p.button == button) out.push_back(p.name);
  return out;
}

const PadAxisBinding* BindingForPadAxis(const InputBindings& b, int axis) {
  for (const auto& p : b.padAxes)
    if (p.axis == axis) return &p;
  return nullptr;
}

std::string_view KeyNameFor(int32_t keycode) {
  // Indexing works because SDL numbers these keys consecutively: SDLK_c - SDLK_a is 2, which gives
  // "C".
  if (keycode >= SDLK_a && keycode <= SDLK_z) return kLetters[keycode - SDLK_a];
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return kDigits[keycode - SDLK_0];
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return kFunctionKeys[keycode - SDLK_F1];
  switch (keycode) {
    case SDLK_SPACE: return "Space";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_RETURN: return "Return";
    case SDLK_KP_ENTER: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftCtrl";
    case SDLK_RCTRL: return "RightCtrl";
    case SDLK_LALT: return "LeftAlt";
    case SDLK_RALT: return "RightAlt";
    default: return {};
  }
}

// Kind takes bits 56 to 63, the low 24 bits of device take bits 32 to 55, and code the low 32.
// Casting through uint32_t stops a negative code from sign-extending over the fields above it.
uint64_t ButtonSources::Source(Kind kind, int32_t device, int32_t code) {
  return (uint64_t(kind) << 56) | ((uint64_t(uint32_t(device)) & 0xFFFFFFu) << 32) |
         uint64_t(uint32_t(code));
}

int32_t ButtonSources::SourceDevice(uint64_t source) {
  return int32_t((source >> 32) & 0xFFFFFFu);
}

// If two keys hold one button, the second press and the first release return false, and the last
// release returns true. A repeated press adds no duplicate, so one release is enough.
bool ButtonSources::Set(std::string_view button, uint64_t source, bool held) {
  auto it = std::find_if(_buttons.begin(), _buttons.end(),
                         [&](const Entry& e) { return e.button == button; });
  if (it == _buttons.end()) {
    if (!held) return false;
    _buttons.push_back(Entry{std::string(button), {source}});
    return true;
  }
  auto& src = it->sources;
  const bool before = !src.empty();
  auto s = std::find(src.begin(), src.end(), source);
  if (held && s == src.end()) src.push_back(source);
  if (!held && s != src.end()) src.erase(s);
  return before != !src.empty();
}

bool ButtonSources::Held(std::string_view button) const {
  for (const auto& e : _buttons)
    if (e.button == button) return !e.sources.empty();
  return false;
}

std::vector<std::string> ButtonSources::DropDevice(int32_t device, std::span<const Kind> kinds) {
  // Packing and unpacking masks device the same way as in the stored sources; -1 becomes 0xFFFFFF
  // and would not match otherwise.
  const int32_t dev = SourceDevice(Source(Kind::Key, device, 0));
  std::vector<std::string> released;
  for (auto& e : _buttons) {
    // Entries stay listed after their last release; skipping them keeps buttons that were already
    // up out of the result.
    if (e.sources.empty()) continue;
    std::erase_if(e.sources, [&](uint64_t s) {
      return SourceDevice(s) == dev &&
             std::find(kinds.begin(), kinds.end(), SourceKind(s)) != kinds.end();
    });
    if (e.sources.empty()) released.push_back(e.button);
  }
  return released;
}

}  // namespace tz
