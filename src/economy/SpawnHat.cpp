/*
 * Reads the saved hat index before checking for hats or a holder, so `_idHat` is set even when
 * nothing can be spawned.
 */
#include "economy/SpawnHat.h"

#include "core/ProfileKeys.h"
#include "economy/SavedIndex.h"
#include "platform/engine/Log.h"

void SpawnHat::Start() {
  _idHat = ReadSavedIndex(kHatId, _hats.size(), "SpawnHat");
  tz::GameObject* father = _father.Get();
  if (!father || _hats.empty()) {
    tz::Debug::Log("SpawnHat: no hats or no holder to put the hat on");
    return;
  }
  engine().Instantiate(_hats[static_cast<size_t>(_idHat)], father->position(), {0, 90, 0}, father);
}
