/*
 * Decides what follows a death: a respawn, a revive offer or the end of the run. KillPlayer takes
 * the life and either schedules Reaparecer or goes to OfferReviveOrEnd, which chooses by
 * _intentos. The answer to the offer comes back through two signals connected in Awake, one using
 * up the revive and one ending the run. Ending it cleans up, records the level's name for the
 * game-over scene and loads that scene.
 */
#include "core/MyNewLevelManager.h"

#include <algorithm>
#include <string>

#include "core/GameOverTazu.h"
#include "core/Personaje.h"
#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Events.h"
#include "platform/framework/Health.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/SceneLoader.h"

using tz::Debug;

MyNewLevelManager::MyNewLevelManager() { Bind<&MyNewLevelManager::Reaparecer>("Reaparecer"); }

void MyNewLevelManager::Awake() {
  tz::LevelManager::Awake();
  // The run manager names its MyNewLevelManager (its _levelExtend) as the target.
  GameSignals& s = engine().Get<GameSignals>();
  // A signal meant for another manager is ignored silently; a null target or one of another type
  // is logged, since no manager would act on it.
  s.reducirIntentos.Connect(this, [this](tz::Component* c) {
    if (c == this) ReducirIntentos();
    else if (!dynamic_cast<MyNewLevelManager*>(c))
      Debug::Log("MyNewLevelManager: the run's _levelExtend is not a MyNewLevelManager");
  });
  // FinDeJuego is virtual, so the signal reaches a subclass's own ending as well.
  s.finDeJuego.Connect(this, [this](tz::Component* c) {
    if (c == this) FinDeJuego();
    else if (!dynamic_cast<MyNewLevelManager*>(c))
      Debug::Log("MyNewLevelManager: the run's _levelExtend is not a MyNewLevelManager");
  });
}

void MyNewLevelManager::Start() {
  tz::LevelManager::Start();
  tz::LivesManager* lives = tz::LivesManager::Instance.Get();
  if (!lives || lives->CurrentLives > 0) return;
  lives->ResetLives();
  // Covers a keeper whose reset still leaves no lives: a MaximumLives of 0 gives SetLives(1, 1),
  // one of 5 gives SetLives(5, 1).
  if (lives->CurrentLives <= 0) lives->SetLives(std::max(lives->MaximumLives, 1), 1);
  Debug::Log("MyNewLevelManager: level entered with no lives, lives reset to " +
             std::to_string(lives->CurrentLives));
}

void MyNewLevelManager::KillPlayer(tz::Character* player) {
  Debug::Log("killed");
  tz::Health* health = nullptr;
  if (player) {
    // The character's own health link comes first; the component lookup covers a character whose
    // link is not set.
    health = player->health();
    if (!health) health = player->gameObject()->GetComponent<tz::Health>();
  }
  if (!health) {
    if (!player) Debug::Log("MyNewLevelManager: KillPlayer without a character");
    return;
  }
  tz::LivesManager* lives = tz::LivesManager::Instance.Get();
  if (!lives) Debug::Log("MyNewLevelManager: no lives keeper, the death is counted as having no lives");
  // Sampled before any life is taken, because LoseLife changes the count. Both blocks below test
  // this one value, so losing the last life cannot also be handled as a death without lives.
  const bool hadLives = lives && lives->CurrentLives >= 1;

  if (hadLives) {
    health->Kill();
    tz::RaiseGameEvent(engine(), tz::GameEventType::PlayerDeath, player);
  } else {
    Debug::Log("ress");
    // No life to lose, but the run still ends: the revive offer while the
    // level's revive lasts, else the game over.
    if (lives) {
      health->Kill();
      tz::RaiseGameEvent(engine(), tz::GameEventType::PlayerDeath, player);
      OfferReviveOrEnd();
    }
  }

  if (hadLives) {
    lives->LoseLife();
    // Dying with 1 life leaves 0 and goes to the offer or the game over; dying with 2 leaves 1 and
    // schedules a respawn.
    if (lives->CurrentLives <= 0) {
      OfferReviveOrEnd();
    } else {
      // Lives left: the character comes back at the checkpoint after a moment.
      _pendingRespawn = player;
      // Drops a respawn still waiting from an earlier death, so the delay starts afresh and one
      // respawn follows.
      CancelInvoke("Reaparecer");
      Invoke("Reaparecer", _respawnDelay);
    }
  }

  if (Players.size() <= 1) Debug::Log("hola");
}

void MyNewLevelManager::OfferReviveOrEnd() {
  // ReducirIntentos sets _intentos to 0, so the next time the lives run out the other branch ends
  // the run.
  if (_intentos == 1) {
    if (TheManager* m = TheManager::_instance.Get()) m->RevivirOption();
    else Debug::Log("MyNewLevelManager: no TheManager to offer the revive");
  } else if (_intentos <= 0) {
    FinDeJuego();
  }
}

void MyNewLevelManager::Reaparecer() {
  tz::Character* c = _pendingRespawn.Get();
  // Cleared before the check, so a later call by name cannot respawn the same character again.
  _pendingRespawn = nullptr;
  if (!c) {
    Debug::Log("MyNewLevelManager: the character to respawn is gone");
    return;
  }
  // Compared by game object because Personaje and the character are separate components; another
  // character's respawn leaves Personaje's health alone.
  if (Personaje* p = Personaje::_instance.Get(); p && p->gameObject() == c->gameObject() && p->_vida > 0)
    p->SetearVidaInicial();
  if (tz::CheckPoint* cp = CurrentCheckPoint.Get()) {
    c->RespawnAt(cp->gameObject()->position(), cp->FacingDirection);
  } else {
    Debug::Log("MyNewLevelManager: no current checkpoint, respawning in place");
    c->RespawnAt(c->gameObject()->position(),
                 c->isFacingRight() ? tz::FacingDirection::Right : tz::FacingDirection::Left);
  }
  tz::Health* h = c->health() ? c->health() : c->gameObject()->GetComponent<tz::Health>();
  if (h) {
    // Refilled before the values are copied to TheManager, so HpData works from the restored
    // health and not from the health at death.
    h->ResetHealthToMaxHealth();
    h->Invulnerable = false;
    if (TheManager* m = TheManager::_instance.Get()) {
      m->_actualHp = h->CurrentHealth;
      m->_maxHp = h->MaximumHealth;
      m->HpData();
    }
  }
  // Raised last, once position and health are back in place.
  tz::RaiseGameEvent(engine(), tz::GameEventType::Respawn, c);
}

void MyNewLevelManager::FinDeJuego() {
  Cleanup();
  LoadGameOverScene();
}

void MyNewLevelManager::LoadGameOverScene() {
  tz::LivesManager* lives = tz::LivesManager::Instance.Get();
  if (!lives) {
    Debug::Log("MyNewLevelManager: no lives keeper, no game-over scene to load");
    return;
  }
  // With no game-over scene named, the level stays loaded and the remembered level is unchanged.
  if (lives->GameOverScene.empty()) return;
  // Must be read before the load, while the active scene is still the level; Retry uses this name.
  GameOverTazu::_ultimoNivel() = engine().ActiveSceneName();
  tz::SceneLoader::LoadScene(lives->GameOverScene);
}
