/*
 * Applies pause changes in a fixed order, flag and time scale before the event, so listeners
 * already see the new state.
 */
#include "platform/framework/Pause.h"

#include "platform/framework/Events.h"

namespace tz {

void Pause::SetPaused(bool paused) {
  // Repeated requests for the same state raise no second event.
  if (paused == _paused) return;
  _paused = paused;
  if (Engine::HasCurrent()) Engine::Current().time().timeScale = paused ? 0.0f : 1.0f;
  if (Engine::HasCurrent()) RaiseGameEvent(Engine::Current(), paused ? GameEventType::Pause : GameEventType::UnPause);
}

void Pause::Clear() {
  _paused = false;
  if (Engine::HasCurrent()) Engine::Current().time().timeScale = 1;
}

void PauseButton::PauseButtonAction() {
  Pause::TogglePause();
  if (GameObject* m = pauseMenu.Get()) m->SetActive(Pause::IsPaused());
}

}  // namespace tz
