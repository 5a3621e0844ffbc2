/*
 * Ages active objects and runs their spawn callbacks.
 */
#include "platform/framework/Poolable.h"

namespace tz {

void Poolable::Update() {
  if (LifeTime <= 0) return;
  _age += engine().time().deltaTime;
  if (_age >= LifeTime - 1e-5f) Destroy();
}

void Poolable::Destroy() { gameObject()->SetActive(false); }

void Poolable::TriggerOnSpawnComplete() {
  // Looping over a copy lets a callback add others safely.
  auto copy = OnSpawnComplete;
  for (auto& fn : copy)
    if (fn) fn();
}

}  // namespace tz
