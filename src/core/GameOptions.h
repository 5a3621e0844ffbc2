#pragma once
// The player's settings: sound, language, vibration, comfort, touch layout,
// view and assists. Each is a key of its own in the preference store (prefix
// "settings.", never one of the profile's keys), read through here so that a
// stored value outside its range reads as the nearest allowed one, and a value
// of the wrong type as the default. Set() stores and applies at once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace tazu::options {

// An integer setting: stored values are clamped to lo..hi; Cycle() walks it in steps.
struct IntOption {
  std::string_view key;
  int def, lo, hi, step;
};

inline constexpr IntOption kMusicVolume{"settings.musicVolume", 80, 0, 100, 10};      // percent
inline constexpr IntOption kEffectsVolume{"settings.effectsVolume", 100, 0, 100, 10};  // percent
inline constexpr IntOption kVibration{"settings.vibration", 1, 0, 1, 1};
inline constexpr IntOption kReduceFlashing{"settings.reduceFlashing", 0, 0, 1, 1};
inline constexpr IntOption kReduceShake{"settings.reduceShake", 0, 0, 1, 1};
inline constexpr IntOption kTouchSize{"settings.touchSize", 56, 48, 96, 8};           // dp
inline constexpr IntOption kTouchOpacity{"settings.touchOpacity", 70, 20, 100, 10};   // percent
inline constexpr IntOption kLeftHanded{"settings.leftHanded", 0, 0, 1, 1};
inline constexpr IntOption kSafeArea{"settings.safeArea", 0, 0, 48, 8};               // simulated inset, dp
inline constexpr IntOption kCameraZoom{"settings.cameraZoom", 2, 1, 2, 1};            // 1: whole view, 2: close
inline constexpr IntOption kGameSpeed{"settings.gameSpeed", 100, 60, 100, 10};        // percent
inline constexpr IntOption kExtraLives{"settings.extraLives", 0, 0, 9, 3};            // a level starts with at least this many
inline constexpr IntOption kInvincible{"settings.invincible", 0, 0, 1, 1};
// The on-screen touch buttons: 0 shows them once the screen is touched (a
// phone or a touch screen shows them from the start), 1 always, 2 never.
inline constexpr IntOption kTouchButtons{"settings.touchButtons", 0, 0, 2, 1};

// Text settings.
inline constexpr std::string_view kLanguageKey = "settings.language";  // "", "es" or "en"
inline constexpr std::string_view kTouchMovedKey = "settings.touchMoved";  // "Name:x,y;..." offsets in virtual px

// Every integer setting, in the order the settings screen lists them.
const std::vector<const IntOption*>& All();
const IntOption* Find(std::string_view key);
// True when `value` is an allowed stored value of the text setting `key`.
bool IsValidText(std::string_view key, std::string_view value);

int Get(const IntOption& o);
bool On(const IntOption& o);
void Set(const IntOption& o, int value);
// The next step, wrapping from hi back to lo; stored and applied. Returns it.
int Cycle(const IntOption& o);

// "" follows the system language; "es" or "en".
std::string Language();
void SetLanguage(std::string_view lang);
// "" -> "es" -> "en" -> "".
std::string CycleLanguage();

// Offsets by which the player dragged the touch buttons, by button name.
struct Moved {
  std::string name;
  int dx = 0, dy = 0;
};
std::vector<Moved> TouchMoved();
void SetTouchMoved(const std::vector<Moved>& moved);

// Keys the player may move (Settings > Controls > Keys): a game button, the
// key that feeds it until the player picks another, and its name's
// translation key. A chosen key is stored as "settings.key.<Button>" (for
// example "settings.key.Jump" = "K"); the window's and the browser's key
// tables then feed the button from it instead of its default key (the other
// keys a button has, such as Up for Jump, stay).
struct KeyAction {
  std::string_view button;
  std::string_view defaultKey;
  std::string_view label;
};
const std::vector<KeyAction>& KeyActions();
// Key names are those the backends report (Input::SetKey): "A".."Z",
// "0".."9", "F1".."F12", "Left", "Right", "Up", "Down", "Return", "Tab",
// "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
// "RightAlt". The debug keys (P, Q, W, A, X, Z, Space) and Escape (back and
// pause) cannot be taken.
bool IsBindableKey(std::string_view key);
const std::vector<std::string_view>& BindableKeys();
inline constexpr std::string_view kKeyPrefix = "settings.key.";
// "settings.key.<Button>" of a button in KeyActions.
bool IsKeySetting(std::string_view key);
// The key that feeds `button` now: the stored one when it is allowed, else its default.
std::string KeyOf(std::string_view button);
// Moves `button` to `key`; a button that had that key takes this button's old
// one, so no key feeds two of them. False (nothing stored) for a key that
// cannot be taken or a button not in KeyActions.
bool SetKeyOf(std::string_view button, std::string_view key);
// Every button back on its default key.
void ResetKeys();

// Any assist (speed below 100 %, extra lives, invincibility) is on.
bool AnyAssist();

// Pushes every setting to the parts of the engine they drive (volumes,
// language, flashes, shake, vibration, view zoom, game speed). Called at start
// and by every Set.
void ApplyAll(tz::Engine& e);

// Every settings key back to its default (the reset-progress button keeps them).
void ResetAll();

}  // namespace tazu::options
