#pragma once
// The lives keeper: maximum and current lives, kept across scenes. The first
// one registers and survives scene loads; a later one removes its own object.
#include <string>

#include "platform/engine/Engine.h"

namespace tz {

class LivesManager : public Component {
 public:
  static Ref<LivesManager> Instance;

  int MaximumLives = 1;
  int CurrentLives = 1;
  int InitialMaximumLives = 1;  // taken in Awake
  int InitialCurrentLives = 1;
  std::string GameOverScene = "GameOver";

  void Awake() override;
  void OnDestroy() override;

  // Current - 1, no floor.
  void LoseLife();
  // Maximum + n and current + n.
  void AddLives(int n);
  // Maximum and current back to the initial values.
  void ResetLives();
  void SetLives(int maximum, int current);
};

}  // namespace tz
