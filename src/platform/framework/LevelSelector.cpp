/*
 * Both public entry points funnel into Go, which rejects an empty scene name before picking a
 * route out of the scene.
 */
#include "platform/framework/LevelSelector.h"

#include "platform/engine/Log.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/SceneLoader.h"

namespace tz {

void LevelSelector::Go(const std::string& name) {
  if (name.empty()) {
    Debug::LogError("level selector: no scene name on " + gameObject()->name());
    return;
  }
  // Without a level manager, DoNotUseFade and SaveOnLoad have no effect.
  if (LevelManager* lm = LevelManager::Instance.Get())
    lm->GotoLevel(name, !DoNotUseFade, SaveOnLoad);
  else
    SceneLoader::LoadScene(name);
}

void LevelSelector::GoToLevel() { Go(LevelName); }

void LevelSelector::RestartLevel() { Go(engine().ActiveSceneName()); }

}  // namespace tz
