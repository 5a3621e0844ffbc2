/*
 * Forwards the pause menu's presses to the pause button and level selector set on the component,
 * logging when one is unset; resuming writes the engine's time scale directly.
 */
#include "core/LevelAdmin.h"

#include "platform/engine/Log.h"

void LevelAdmin::Pausa() {
  if (tz::PauseButton* p = _pause.Get())
    p->PauseButtonAction();
  else
    tz::Debug::Log("LevelAdmin: no pause button");
}

void LevelAdmin::DesPausa() { engine().time().timeScale = 1; }

void LevelAdmin::Recomenzar() {
  if (tz::LevelSelector* sel = _levelSel.Get())
    sel->RestartLevel();
  else
    tz::Debug::Log("LevelAdmin: no level selector");
}

void LevelAdmin::MostrarIntAd() { tz::Debug::Log("int ad mostrado"); }
