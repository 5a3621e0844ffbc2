#include "platform/framework/LivesManager.h"

#include "platform/engine/Log.h"

namespace tz {

Ref<LivesManager> LivesManager::Instance;

void LivesManager::Awake() {
  if (LivesManager* other = Instance.Get(); other && other != this && !other->IsDestroyed()) {
    // One keeper across scenes: the one carried in from an earlier scene stays.
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
  engine().DontDestroyOnLoad(gameObject());
  InitialMaximumLives = MaximumLives;
  InitialCurrentLives = CurrentLives;
}

void LivesManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void LivesManager::LoseLife() { --CurrentLives; }

void LivesManager::AddLives(int n) {
  MaximumLives += n;
  CurrentLives += n;
}

void LivesManager::ResetLives() {
  MaximumLives = InitialMaximumLives;
  CurrentLives = InitialCurrentLives;
}

void LivesManager::SetLives(int maximum, int current) {
  MaximumLives = maximum;
  CurrentLives = current;
}

}  // namespace tz
