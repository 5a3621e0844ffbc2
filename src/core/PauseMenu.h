#pragma once
// The in-level pause menu's buttons and the back key: Resume, Restart and
// Menu (to the title screen), all through the level's LevelAdmin. The menu
// overlay is shown exactly while the game is paused.
#include "core/LevelAdmin.h"
#include "platform/engine/Engine.h"

class PauseMenu : public tz::Component {
 public:
  tz::Ref<LevelAdmin> _admin;       // the pause, resume and restart actions
  tz::Ref<tz::GameObject> _overlay;  // the menu shown while paused

  PauseMenu();
  void Update() override;

  // The back key or the on-screen pause button: pauses, or resumes when paused.
  void Alternar();
  // Resume goes through the pause button (un-pause and hide the menu):
  // DesPausa alone would only restore the time scale and leave the game paused.
  void Reanudar();
  void Reiniciar();
  // Leaves the pause and goes to the title screen.
  void IrAlMenu();
};
