#pragma once
// Vibration: the game asks for a rumble of a strength and length; the backend
// (gamepad rumble, a phone's vibrator) plays it. Off when the player turned
// vibration off, or when no backend listens (headless runs, tests).
#include <functional>
#include <string>

#include "platform/engine/EngineRef.h"

namespace tz {

class Haptics {
 public:
  // Strength 0..1, length in milliseconds (at most 2 s).
  using Device = std::function<void(float strength, int milliseconds)>;

  // Plays one rumble on the installed device; nothing while disabled.
  static void Rumble(float strength, int milliseconds);
  // The backend's player (empty: none).
  static void SetDevice(Device device);
  struct EnabledTag;
  struct PlayedTag;
  // The player's vibration setting.
  static inline EngineValue<bool, EnabledTag, true> enabled;
  // Rumbles asked for while enabled (tests and the debug overlay read it).
  static inline EngineValue<int, PlayedTag> played;
};

// The usual rumbles of play.
namespace rumble {
inline void Hit() { Haptics::Rumble(0.45f, 120); }
inline void Death() { Haptics::Rumble(0.9f, 400); }
inline void BossBlow() { Haptics::Rumble(1.0f, 250); }
}  // namespace rumble

}  // namespace tz
