#pragma once
// The level's manager of deaths and lives. Replaces the framework's death
// handling: a death costs a life; the last life lost with the level's revive
// still available offers the revive (TheManager::RevivirOption); lost again,
// or refused, it ends the run in the lives keeper's game-over scene.
//
// A death that leaves lives above 0 respawns the character at the current
// checkpoint RespawnDelaySeconds later (full health, facing the checkpoint's
// direction), as a revive does, so the run goes on.
#include "platform/framework/LevelManager.h"

class MyNewLevelManager : public tz::LevelManager {
 public:
  int _intentos = 1;  // 1 while the level's revive is available, 0 once used
  float _respawnDelay = 1.0f;  // scaled seconds from a death with lives left to the respawn

  MyNewLevelManager();
  void Awake() override;
  void OnDestroy() override;

  void KillPlayer(tz::Character* player) override;
  void ReducirIntentos() { _intentos = 0; }
  // Game over: clean-up for leaving the level, then the game-over scene.
  virtual void FinDeJuego();
  // Respawns the character that died with lives left (delayed by KillPlayer).
  void Reaparecer();

 protected:
  // Loads the lives keeper's game-over scene when it names one.
  void LoadGameOverScene();

 private:
  tz::Ref<tz::Character> _pendingRespawn;
};
