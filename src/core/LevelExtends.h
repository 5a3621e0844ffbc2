#pragma once
// A level manager of the same shape as MyNewLevelManager whose game over also
// raises the framework's game-over event (the progress manager then discards
// the saved level progress).
#include "core/MyNewLevelManager.h"

class LevelExtends : public MyNewLevelManager {
 public:
  void FinDeJuego() override;
};
