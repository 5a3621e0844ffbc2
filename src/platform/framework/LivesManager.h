#pragma once
// The lives keeper: maximum and current lives, kept across scenes. The first
// one registers and survives scene loads; a later one removes its own object.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"

namespace tz {

class LivesManager : public Component {
 public:
  static inline EngineRef<LivesManager> Instance;
  // Lives never go above this (nor below its negative): far more than play
  // reaches, and it keeps every sum of lives inside an int.
  static constexpr int kMaxLives = 999;
  // The value clamped to -kMaxLives..kMaxLives.
  static int Clamp(long long lives);

  int MaximumLives = 1;
  int CurrentLives = 1;
  int InitialMaximumLives = 1;  // taken in Awake
  int InitialCurrentLives = 1;
  std::string GameOverScene = "GameOver";
  // Set once a progress manager has put the saved lives into this keeper: the
  // save file's lives are restored when the keeper is new, never again in the
  // later scenes of the run (the keeper itself carries the lives from then on).
  bool RestoredFromSave = false;

  void Awake() override;
  void OnDestroy() override;

  // Current - 1, no floor other than -kMaxLives.
  void LoseLife();
  // Maximum + n and current + n, each held within the bound.
  void AddLives(int n);
  // Maximum and current back to the initial values.
  void ResetLives();
  void SetLives(int maximum, int current);  // clamped
};

}  // namespace tz
