#include "platform/engine/Log.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace tazu {

void RegisterLevelScenes(tz::Engine& engine) {
  // Each catalogued level with a map is a scene built from that map; the file
  // comes from the catalogue, never from a scene name.
  const LevelCatalog& cat = LevelCatalog::Of(engine);
  for (const LevelEntry& l : cat.Levels()) {
    if (l.map.empty()) continue;
    if (!cat.HasMap(l)) {
      tz::Debug::Log("LevelCatalog: \"" + l.scene + "\" names the missing map " + l.map);
      continue;
    }
    std::string file = cat.MapPath(l);
    engine.scenes().Register(l.scene, [file](tz::Engine& e) { BuildLevel(e, file); });
  }
}

}  // namespace tazu
