#include "platform/framework/LivesManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/framework/ProgressManager.h"

namespace tz {


void LivesManager::Awake() {
  if (LivesManager* other = Instance.Get(); other && other != this && !other->IsDestroyed()) {
    // One keeper across scenes: the one carried in from an earlier scene stays.
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
  engine().DontDestroyOnLoad(gameObject());
  SetLives(MaximumLives, CurrentLives);
  InitialMaximumLives = MaximumLives;
  InitialCurrentLives = CurrentLives;
  // A progress manager created earlier in the same scene has read the save
  // file before this keeper existed.
  if (ProgressManager* pm = ProgressManager::Instance.Get()) pm->SyncLives();
}

void LivesManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

int LivesManager::Clamp(long long lives) {
  return static_cast<int>(std::clamp<long long>(lives, -kMaxLives, kMaxLives));
}

void LivesManager::LoseLife() { CurrentLives = Clamp(static_cast<long long>(CurrentLives) - 1); }

void LivesManager::AddLives(int n) {
  MaximumLives = Clamp(static_cast<long long>(MaximumLives) + n);
  CurrentLives = Clamp(static_cast<long long>(CurrentLives) + n);
}

void LivesManager::ResetLives() {
  MaximumLives = InitialMaximumLives;
  CurrentLives = InitialCurrentLives;
}

void LivesManager::SetLives(int maximum, int current) {
  MaximumLives = Clamp(maximum);
  CurrentLives = Clamp(current);
}

}  // namespace tz
