#pragma once
// Loads the scene it names, or reloads the active one, through the level
// manager (with fade and save settings) when there is one, else the scene loader.
#include <string>

#include "platform/engine/Engine.h"

namespace tz {

class LevelSelector : public Component {
 public:
  std::string LevelName;
  bool DoNotUseFade = false;
  bool SaveOnLoad = true;
  void GoToLevel();
  void RestartLevel();

 private:
  void Go(const std::string& name);
};

}  // namespace tz
