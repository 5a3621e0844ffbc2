#include "scenes/LevelBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/UiBuilder.h"

namespace tazu {

void RegisterLevelScenes(tz::Engine& engine) {
  // Each level scene is built from its Tiled map; the file name is fixed here,
  // never taken from a scene name.
  struct Level {
    const char* scene;
    const char* file;
  } levels[] = {{"Level 1", "level1.tmj"}, {"Level 2", "level2.tmj"}, {"Level 3", "level3.tmj"}};
  for (auto& l : levels) {
    std::string file = l.file;
    engine.scenes().Register(l.scene, [file](tz::Engine& e) { BuildLevel(e, AssetDir() + "/levels/" + file); });
  }
}

}  // namespace tazu
