#pragma once
// The level progress keeper of Tazu: the framework's progress manager plus the
// game's save operation, and the one rule that records a run's stars.
#include <string_view>
#include <vector>

#include "platform/framework/ProgressManager.h"

class ProgressManagerTazu : public tz::ProgressManager {
 public:
  // Marks the active scene's entry complete and unlocked, unlocks the entry
  // after it (if any) and saves the list.
  void SalvarJuego();
  // The same on any progress manager (the scene may carry the plain one).
  static void SalvarJuego(tz::ProgressManager& pm, std::string_view sceneName);
};

// Records a rating for the active scene: 3 sets star flags 1, 2 and 3; 2 sets
// flags 1 and 3; 1 sets flag 1; anything else sets none. Flags are only ever
// set. The entry becomes complete and unlocked whatever the amount, then the
// progress is saved (SalvarJuego). Used by NivelManager and PanelFin.
void StarsToProgress(int _amount);
// The same on a given manager and scene name (tests, tools).
void StarsToProgress(tz::ProgressManager& pm, std::string_view sceneName, int _amount);
