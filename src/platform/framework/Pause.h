#pragma once
// The game's pause state: time scale 0 while paused, 1 otherwise; raises the
// Pause / UnPause events on changes.
#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"

namespace tz {

class Pause {
 public:
  static void TogglePause() { SetPaused(!_paused); }
  static void SetPaused(bool paused);
  static bool IsPaused() { return _paused; }
  // Forgets the pause without events (leaving a level); the time scale goes back to 1.
  static void Clear();

 private:
  struct PausedTag;
  static inline EngineValue<bool, PausedTag> _paused;  // of the current engine
};

// Button behaviour for the in-level pause button.
class PauseButton : public Component {
 public:
  Ref<GameObject> pauseMenu;  // optional: shown while paused
  void PauseButtonAction();
};

}  // namespace tz
