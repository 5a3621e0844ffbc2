/*
 * Passes the pause buttons on to LevelAdmin and matches the overlay to tz::Pause on every update,
 * so a pause started elsewhere shows it too.
 */
#include "core/PauseMenu.h"

#include "platform/engine/Log.h"

PauseMenu::PauseMenu() {
  Bind<&PauseMenu::Alternar>("Alternar");
  Bind<&PauseMenu::Reanudar>("Reanudar");
  Bind<&PauseMenu::Reiniciar>("Reiniciar");
  Bind<&PauseMenu::IrAlMenu>("IrAlMenu");
}

void PauseMenu::Update() {
  if (tz::GameObject* o = _overlay.Get())
    if (o->activeSelf() != tz::Pause::IsPaused()) o->SetActive(tz::Pause::IsPaused());
}

void PauseMenu::Alternar() {
  if (LevelAdmin* a = _admin.Get()) a->Pausa();
  else tz::Pause::TogglePause();
}

void PauseMenu::Reanudar() {
  if (LevelAdmin* a = _admin.Get()) {
    // Pausa toggles, so calling it while the game runs would pause it.
    if (tz::Pause::IsPaused()) a->Pausa();
  } else {
    tz::Debug::Log("PauseMenu: no LevelAdmin to resume");
  }
}

void PauseMenu::Reiniciar() {
  if (LevelAdmin* a = _admin.Get()) a->Recomenzar();
  else tz::Debug::Log("PauseMenu: no LevelAdmin to restart");
}

void PauseMenu::IrAlMenu() {
  // The pause is lifted before the selector is looked up, so the game runs on even if no selector
  // is found.
  tz::Pause::SetPaused(false);
  if (tz::GameObject* o = _overlay.Get()) o->SetActive(false);
  LevelAdmin* a = _admin.Get();
  tz::LevelSelector* s = a ? a->_levelSel.Get() : nullptr;
  if (s) s->GoToLevel();
  else tz::Debug::Log("PauseMenu: no level selector to go to the menu");
}
