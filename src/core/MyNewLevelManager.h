#pragma once
// The level's manager of deaths and lives. Replaces the framework's death
// handling: a death costs a life; the last life lost with the level's revive
// still available offers the revive (TheManager::RevivirOption); lost again,
// or refused, it ends the run in the lives keeper's game-over scene.
//
// A death that leaves lives above 0 respawns the character at the current
// checkpoint RespawnDelaySeconds later (full health, facing the checkpoint's
// direction), as a revive does, so the run goes on.
//
// A level is never played with no lives: entered with 0 or fewer (a run that
// ended in a game over), the keeper goes back to its starting lives. A death
// with 0 or fewer lives still ends the run (revive offer, else game over)
// rather than leaving the character lying dead with the level running.
#include "platform/framework/LevelManager.h"

class MyNewLevelManager : public tz::LevelManager {
 public:
  int _intentos = 1;  // 1 while the level's revive is available, 0 once used
  float _respawnDelay = 1.0f;  // scaled seconds from a death with lives left to the respawn

  MyNewLevelManager();
  void Awake() override;
  void Start() override;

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
  // The last life is gone: the revive offer while _intentos is 1, the game
  // over once it is used up.
  void OfferReviveOrEnd();
  tz::Ref<tz::Character> _pendingRespawn;
};
