/*
 * Runs the level's death, respawn and scene-change sequences. A playerDeath signal leads to
 * KillPlayer, which starts the delayed AfterDeath routine, and that ends in GameOver or in
 * RespawnPlayer at the current checkpoint. Awake registers the instance and the signal listener,
 * and Start gathers the checkpoints so that the first in order can serve as the initial spawn
 * point. Scene loads from here come after Cleanup, so pause, time scale and held buttons do not
 * carry over.
 */
#include "platform/framework/LevelManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Events.h"
#include "platform/framework/Fader.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/ProgressManager.h"
#include "platform/framework/SceneLoader.h"

#include "platform/framework/Health.h"

namespace tz {


LevelManager::LevelManager() {}

void LevelManager::Awake() {
  Instance = this;
  engine().Get<FrameworkSignals>().playerDeath.Connect(this, [this](Character* c) { OnPlayerDeath(c); });
}

void LevelManager::OnPlayerDeath(Character* c) {
  // Guards against a Health whose Kill() comes back through the signal.
  if (_killingPlayer || !c) return;
  LevelManager* lm = Instance.Get();
  if (lm && lm != this) return;  // the registered manager runs the sequence
  _killingPlayer = true;
  if (lm)
    lm->KillPlayer(c);
  else if (Health* h = c->health())
    h->Kill();
  _killingPlayer = false;
}

void LevelManager::Start() { CollectCheckpoints(); }

void LevelManager::OnDestroy() {
  // The test keeps a manager that is destroyed late from erasing a newer one that has already
  // registered itself.
  if (Instance.Get() == this) Instance = nullptr;
}

void LevelManager::AddPlayer(Character* c) {
  if (!c) {
    Debug::LogError("level manager: AddPlayer without a character");
    return;
  }
  for (auto& p : Players)
    if (p.Get() == c) return;
  Players.push_back(c);
}

void LevelManager::CollectCheckpoints() {
  std::vector<CheckPoint*> found;
  for (GameObject* root : engine().roots()) {
    std::vector<GameObject*> stack{root};
    // An explicit stack visits the whole hierarchy below each root without recursion. A destroyed
    // object is skipped together with its children.
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (o->IsDestroyed()) continue;
      o->GetComponents(found);
      for (GameObject* ch : o->children()) stack.push_back(ch);
    }
  }
  // Stable, so checkpoints of equal order stay in the order they were found.
  std::stable_sort(found.begin(), found.end(),
                   [](CheckPoint* a, CheckPoint* b) { return a->CheckPointOrder < b->CheckPointOrder; });
  Checkpoints.clear();
  for (CheckPoint* cp : found) Checkpoints.push_back(cp);
  // A checkpoint that is already current is kept. Otherwise orders 2, 0 and 1 start the level at
  // the one with order 0.
  if (!CurrentCheckPoint && !found.empty()) SetCurrentCheckpoint(found.front());
}

void LevelManager::SetCurrentCheckpoint(CheckPoint* cp) {
  if (!cp) {
    Debug::LogError("level manager: no checkpoint to make current");
    return;
  }
  // The old flag goes out only when the checkpoint really changes, so choosing the current one
  // again does not switch it off and on.
  if (CheckPoint* old = CurrentCheckPoint.Get(); old && old != cp) old->SetActivated(false);
  CurrentCheckPoint = cp;
  cp->SetActivated(true);
}

void LevelManager::KillPlayer(Character* player) {
  if (!player) return;
  // Health goes first, so PlayerDeath listeners see a character that is already dead.
  if (Health* h = player->health()) h->Kill();
  RaiseGameEvent(engine(), GameEventType::PlayerDeath, player);
  if (LivesManager* lives = LivesManager::Instance.Get()) lives->LoseLife();
  StartRoutine(AfterDeath(Ref<Character>(player)));
}

// The character is held as a Ref because it may be gone once the delay has passed; the respawn is
// then skipped.
Routine LevelManager::AfterDeath(Ref<Character> player) {
  co_await WaitSeconds(RespawnDelay);
  LivesManager* lives = LivesManager::Instance.Get();
  // Lives are read after the wait, so a change during the delay still counts. Without a
  // LivesManager there is no game over and the player respawns each time.
  if (lives && lives->CurrentLives <= 0) {
    GameOver();
    co_return;
  }
  if (Character* c = player.Get()) RespawnPlayer(c);
}

void LevelManager::RespawnPlayer(Character* player) {
  if (CheckPoint* cp = CurrentCheckPoint.Get()) {
    cp->SpawnPlayer(player);
  } else {
    Debug::LogWarning("level manager: no checkpoint, respawning in place");
    player->RespawnAt(player->gameObject()->position(),
                      player->isFacingRight() ? FacingDirection::Right : FacingDirection::Left);
  }
  // Revive follows the move, so its listeners and those of the Respawn event find the character at
  // the spawn point.
  if (Health* h = player->health()) h->Revive();
  RaiseGameEvent(engine(), GameEventType::Respawn, player);
}

void LevelManager::GameOver() {
  // Sent before the cleanup and the scene load, so listeners hear of it while this level is still
  // in place.
  RaiseGameEvent(engine(), GameEventType::GameOver);
  Cleanup();
  LivesManager* lives = LivesManager::Instance.Get();
  if (lives && !lives->GameOverScene.empty()) SceneLoader::LoadScene(lives->GameOverScene);
}

void LevelManager::Cleanup() {
  Pause::Clear();
  engine().time().timeScale = 1;
  engine().input().ReleaseAll();
}

void LevelManager::GotoLevel(const std::string& name, bool fade, bool save) {
  Cleanup();
  if (save)
    if (ProgressManager* pm = ProgressManager::Instance.Get()) pm->SaveProgress();
  Fader* fader = fade ? engine().FindObjectOfType<Fader>() : nullptr;
  // The delayed load runs as a routine on this component, so it needs the manager active. If a
  // condition fails, the scene is loaded at once without a fade.
  if (fader && FadeDuration > 0 && IsActiveAndEnabled()) {
    fader->FadeIn(FadeDuration);
    StartRoutine(FadeThenLoad(name, FadeDuration));
    return;
  }
  SceneLoader::LoadScene(name);
}

// The name is taken by value because the routine outlives the GotoLevel call, and a reference
// could dangle during the wait. Real seconds match the fader's unscaled clock, so both end at
// about the same time.
Routine LevelManager::FadeThenLoad(std::string name, float seconds) {
  co_await WaitRealSeconds(seconds);
  SceneLoader::LoadScene(name);
}

}  // namespace tz
