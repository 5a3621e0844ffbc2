/*
 * Entering the trigger asks the level manager to make this checkpoint current, and the manager
 * later calls SpawnPlayer to put the character back here. The trigger handler does not light the
 * flag itself: the manager calls SetActivated on both the old and the new checkpoint.
 */
#include "platform/framework/CheckPoint.h"

#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Events.h"
#include "platform/framework/LevelManager.h"

namespace tz {

void CheckPoint::SetActivated(bool on) {
  activated = on;
  if (auto* a = gameObject()->GetComponent<Animator>()) a->SetBool("Activated", on);
}

void CheckPoint::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  LevelManager* lm = LevelManager::Instance.Get();
  if (!lm) {
    Debug::LogWarning("checkpoint: no level manager");
    return;
  }
  CheckPoint* current = lm->CurrentCheckPoint.Get();
  if (current == this) return;
  // Equal order takes over: with order 2 current, a 1 is ignored, while another 2 or a 3 replaces
  // it.
  if (current && CheckPointOrder < current->CheckPointOrder) return;
  lm->SetCurrentCheckpoint(this);
  RaiseGameEvent(engine(), GameEventType::CheckpointReached, other->gameObject()->GetComponentInParent<Character>());
}

void CheckPoint::SpawnPlayer(Character* c) {
  if (!c) {
    Debug::LogError("checkpoint: no character to spawn");
    return;
  }
  c->RespawnAt(gameObject()->position(), FacingDirection);
}

}  // namespace tz
