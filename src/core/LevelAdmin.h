#pragma once
// The buttons of the in-level pause menu: pause, resume, restart.
#include "platform/engine/Engine.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/Pause.h"

class LevelAdmin : public tz::Component {
 public:
  tz::Ref<tz::LevelSelector> _levelSel;
  tz::Ref<tz::PauseButton> _pause;

  // The framework's pause button action: toggles the pause (and its menu).
  void Pausa();
  // Only the global time scale back to 1; the pause state is left as it is.
  void DesPausa();
  // Reloads the current level scene.
  void Recomenzar();
  void MostrarIntAd();
};
