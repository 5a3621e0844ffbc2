#pragma once
// The level manager base, one per level scene: the players, the checkpoints,
// the default death handling (lose a life, respawn at the current checkpoint
// or game over) and the clean-up and scene change for leaving the level.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/framework/Character.h"

namespace tz {

class CheckPoint;

class LevelManager : public Component {
 public:
  static inline EngineRef<LevelManager> Instance;

  std::vector<Ref<Character>> Players;
  std::vector<Ref<CheckPoint>> Checkpoints;  // collected in Start, by order
  Ref<CheckPoint> CurrentCheckPoint;
  float RespawnDelay = 1.5f;  // scaled seconds from a death to the respawn or game over
  float FadeDuration = 0.5f;  // unscaled seconds of the fade before a scene change

  LevelManager();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void AddPlayer(Character* c);
  void SetCurrentCheckpoint(CheckPoint* cp);
  // Gathers every CheckPoint of the scene, sorted by order; the first becomes current.
  void CollectCheckpoints();

  // Default death handling; the game overrides it.
  virtual void KillPlayer(Character* player);
  // Leaving the level: time scale 1, input released, pause cleared.
  virtual void Cleanup();
  // Clean-up, optional save of progress, optional fade, then the scene loader.
  void GotoLevel(const std::string& name, bool fade = true, bool save = true);

 protected:
  virtual void RespawnPlayer(Character* player);
  virtual void GameOver();
  Routine AfterDeath(Ref<Character> player);
  Routine FadeThenLoad(std::string name, float seconds);

 private:
  void OnPlayerDeath(Character* c);
  bool _killingPlayer = false;
};

}  // namespace tz
