/*
 * Records a finished level in the progress list and opens the one after it. StarsToProgress sets
 * star flags on the entries whose scene name matches, then hands over to SalvarJuego, which marks
 * the entry complete, unlocks its successor and saves the list. The shorter forms fill in the
 * active scene's name and pass it on, so both routes run the same code.
 */
#include "core/ProgressManagerTazu.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using tz::Debug;

void ProgressManagerTazu::SalvarJuego() { SalvarJuego(*this, engine().ActiveSceneName()); }

void ProgressManagerTazu::SalvarJuego(tz::ProgressManager& pm, std::string_view sceneName) {
  const int i = pm.IndexOf(sceneName);
  // An unknown scene changes no entry, but the list is still saved below.
  if (i < 0) {
    Debug::Log("ProgressManagerTazu: no progress entry for scene \"" + std::string(sceneName) + "\"");
  } else {
    auto& entry = pm.Levels[static_cast<size_t>(i)];
    entry.LevelComplete = true;
    entry.LevelUnlocked = true;
    // With 5 entries, index 3 unlocks entry 4; index 4 is the last and unlocks nothing.
    if (static_cast<size_t>(i) + 1 < pm.Levels.size()) pm.Levels[static_cast<size_t>(i) + 1].LevelUnlocked = true;
  }
  pm.SaveProgress();
}

namespace {
// Sets one star flag (1-based); an entry too short for it keeps its flags.
void SetFlag(tz::ProgressManager::LevelProgress& entry, int flag) {
  const size_t index = static_cast<size_t>(flag - 1);
  if (index >= entry.CollectedStars.size()) {
    Debug::Log("StarsToProgress: \"" + entry.SceneName + "\" has no star flag " + std::to_string(flag));
    return;
  }
  entry.CollectedStars[index] = true;
}
}  // namespace

void StarsToProgress(tz::ProgressManager& pm, std::string_view sceneName, int _amount) {
  // The loop does not stop at a match, so entries sharing the scene name are all rated.
  for (auto& entry : pm.Levels) {
    if (entry.SceneName != sceneName) continue;
    switch (_amount) {
      case 3:
        SetFlag(entry, 1);
        SetFlag(entry, 2);
        SetFlag(entry, 3);
        break;
      case 2:  // the first and the third flag; the second keeps its value
        SetFlag(entry, 1);
        SetFlag(entry, 3);
        break;
      case 1:
        SetFlag(entry, 1);
        break;
      default:
        break;
    }
    entry.LevelComplete = true;
    entry.LevelUnlocked = true;
  }
  ProgressManagerTazu::SalvarJuego(pm, sceneName);
}

void StarsToProgress(int _amount) {
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  if (!pm) {
    Debug::Log("StarsToProgress: no progress manager, " + std::to_string(_amount) + " stars not recorded");
    return;
  }
  StarsToProgress(*pm, tz::Engine::Current().ActiveSceneName(), _amount);
}
