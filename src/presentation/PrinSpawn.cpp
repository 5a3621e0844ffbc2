/*
 * Makes one copy at start; an empty list, an empty first template or no parent logs an error
 * instead.
 */
#include "presentation/PrinSpawn.h"

#include "platform/engine/Log.h"

void PrinSpawn::Start() {
  tz::GameObject* father = _father.Get();
  if (_principes.empty() || !_principes.front() || !father) {
    tz::Debug::LogError("PrinSpawn: nothing to spawn or nowhere to spawn it");
    return;
  }
  engine().Instantiate(_principes.front(), father->position(), {0, 170, 0}, father);
}
