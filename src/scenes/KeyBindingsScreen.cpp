/*
 * Shows the game's actions as a grid of buttons and lets the player give each another key. Press
 * starts a wait, named in _waiting, and Update polls the keys until one ends it through Stop. The
 * ui's keysTaken flag is up during the wait and a little beyond it, so the screens do not act on
 * the same key. The bindings themselves live in options.
 */
#include "scenes/KeyBindingsScreen.h"

#include "core/GameOptions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/services/Localization.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

using tz::Localization;

// Keys that read as keys but belong to the game: the debug keys and Escape.
constexpr std::string_view kKept[] = {"P", "Q", "W", "A", "X", "Z", "Space", "Escape"};

std::string KeyName(std::string_view key) {
  // Falls back to the key's own name when there is no "keyname_" text for it.
  const std::string k = "keyname_" + std::string(key);
  return Localization::Has(k) ? Localization::Get(k) : std::string(key);
}

const options::KeyAction* ActionOf(std::string_view button) {
  for (const options::KeyAction& a : options::KeyActions())
    if (a.button == button) return &a;
  return nullptr;
}

}  // namespace

KeyBindingsScreen::KeyBindingsScreen() { Bind<&KeyBindingsScreen::Defaults>("Defaults"); }

std::string KeyBindingsScreen::Caption(std::string_view button) {
  const options::KeyAction* a = ActionOf(button);
  if (!a) return {};
  return Localization::Get(a->label) + ": " + KeyName(options::KeyOf(button));
}

void KeyBindingsScreen::Start() {
  tz::GameObject* grid = gameObject()->FindChild("Grid");
  if (!grid) {
    tz::Debug::Log("KeyBindingsScreen: the layout has no \"Grid\" node");
    return;
  }
  int i = 0;
  for (const options::KeyAction& a : options::KeyActions()) {
    // Cells fill row by row: if kColumns were 2, the fourth action (i = 3) would land in column 1,
    // row 1.
    const float x = (kCellW + kGapX) * static_cast<float>(i % kColumns);
    const float y = (kCellH + kGapY) * static_cast<float>(i / kColumns);
    ++i;
    tz::Ref<KeyBindingsScreen> self(this);
    std::string button(a.button);
    // The handler keeps its own copy of the name and a Ref, so a press that comes after the screen
    // is gone does nothing.
    tz::Button* b = MakeButton(grid, "Key" + button, Caption(button), x, y, kCellW, kCellH, [self, button] {
      if (KeyBindingsScreen* s = self.Get()) s->Press(button);
    });
    // The keys take the focus first, not the Close button above them.
    if (i == 1) b->firstFocus = true;
  }
  Refresh();
}

void KeyBindingsScreen::OnDestroy() {
  // Closed while waiting (a tap on Close): the screens have their keys back.
  if (!_waiting.empty()) engine().ui().keysTaken = false;
}

void KeyBindingsScreen::Press(const std::string& button) {
  if (_waiting == button) {  // the same button again: keep the key
    Stop();
    return;
  }
  // Pressing a different button during a wait lands here too and simply moves the wait to that
  // action.
  _waiting = button;
  // Update reads keys only in frames after this one, so the key that pressed the button is not
  // taken as the new binding.
  _since = engine().time().frameCount;
  engine().ui().keysTaken = true;
  const options::KeyAction* a = ActionOf(button);
  Hint(Localization::Get("keys_press") + " " + (a ? Localization::Get(a->label) : button));
  Refresh();
}

// Ends the wait without changing a binding. Stopped in frame 100, _releaseAt becomes 101, and
// Update lowers keysTaken from that frame on, unless a new wait has begun by then; 0 means no
// release is due.
void KeyBindingsScreen::Stop() {
  _waiting.clear();
  // The key that ended the wait is not read again by the screens.
  _releaseAt = engine().time().frameCount + 1;
  Refresh();
}

void KeyBindingsScreen::Defaults() {
  // A wait left open would let the next key overwrite a default just restored.
  if (!_waiting.empty()) Stop();
  options::ResetKeys();
  tz::Debug::Log("settings: keys back to their defaults");
  Hint(Localization::Get("keys_defaults_done"));
  Refresh();
}

void KeyBindingsScreen::Update() {
  tz::Engine& e = engine();
  if (_waiting.empty()) {
    if (_releaseAt && e.time().frameCount >= _releaseAt) {
      e.ui().keysTaken = false;
      _releaseAt = 0;
    }
  } else if (e.time().frameCount > _since) {
    const tz::Input& in = e.input();
    if (in.GetKeyDown("Escape")) {
      Hint(Localization::Get("keys_kept"));
      Stop();
    } else {
      // A kept key only changes the hint; this loop does not end the wait. Escape never gets here,
      // as the branch above takes it.
      for (std::string_view kept : kKept)
        if (in.GetKeyDown(kept)) Hint(KeyName(kept) + ": " + Localization::Get("keys_reserved"));
      for (std::string_view key : options::BindableKeys()) {
        if (!in.GetKeyDown(key)) continue;
        const std::string button = _waiting;
        // The wait ends even if SetKeyOf returns false, but then the hint stays as it was. When
        // two keys go down in one frame, the first in BindableKeys' order counts.
        if (options::SetKeyOf(button, key)) {
          tz::Debug::Log("settings: key " + button + " " + std::string(key));
          Hint(Caption(button));
        }
        Stop();
        break;
      }
    }
  }
  if (_shownLanguage != Localization::Version()) Refresh();
}

void KeyBindingsScreen::Refresh() {
  _shownLanguage = Localization::Version();
  tz::GameObject* grid = gameObject()->FindChild("Grid");
  if (!grid) return;
  for (const options::KeyAction& a : options::KeyActions()) {
    // This name must match the one Start gives MakeButton, or the button is skipped and keeps its
    // old caption.
    tz::GameObject* b = grid->FindChild("Key" + std::string(a.button));
    tz::GameObject* l = b ? b->FindChild("Label") : nullptr;
    if (auto* t = l ? l->GetComponent<tz::Text>() : nullptr)
      t->text = a.button == _waiting ? Localization::Get(a.label) + ": ..." : Caption(a.button);
  }
}

void KeyBindingsScreen::Hint(const std::string& text) {
  tz::GameObject* o = gameObject()->FindChild("Hint");
  if (auto* t = o ? o->GetComponent<tz::Text>() : nullptr) t->text = text;
}

}  // namespace tazu
