/*
 * Resets the lives through the registered keeper, or just logs when none exists.
 */
#include "presentation/GetPath.h"

#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"

void GetPath::Start() {
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) lives->ResetLives();
  else tz::Debug::Log("GetPath: no lives keeper to reset");
}
