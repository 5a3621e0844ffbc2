#pragma once
// Builds a level scene from a Tiled map: tiles and their collision, the
// backdrop, the camera, the player and every object the map names, through a
// factory of prefab names. A bad map throws tz::MapError naming the file, the
// object and the field.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "scenes/tiled/PropertyReader.h"
#include "scenes/tiled/TiledMap.h"

namespace tazu {

// Hazards of the tile layer; a map property of the same name overrides each.
struct HazardSettings {
  int spikeDamage = 1000000;     // hit points taken by a touch of a "hazard" tile (kills outright)
  int killZoneDamage = 1000000;  // hit points taken by falling below the map
};
void SetupLayerMatrix(tz::Engine& e);

// A level look, picked by the map property "backdrop".
struct LevelLook {
  const char* name;
  const char* artSuffix;  // appended to tile and backdrop sprite names ("" for the default look)
  tz::Tint skyTop, skyBottom;
};

// What the builder made, for the parts that wire the run on top.
struct LevelContext {
  tz::Engine* engine = nullptr;
  const tz::TiledMap* map = nullptr;
  tz::GameObject* player = nullptr;
  tz::GameObject* camera = nullptr;
  tz::GameObject* hud = nullptr;       // HUD canvas
  tz::GameObject* managers = nullptr;  // level manager objects live under it
  tz::GameObject* finish = nullptr;
  tz::GameObject* prince = nullptr;
  tz::GameObject* heartTarget = nullptr;
  tz::GameObject* loveZone = nullptr;
  const LevelLook* look = nullptr;
  std::string artSuffix;                 // the look's suffix for tiles and backdrop
  tz::GameObject* lastObject = nullptr;  // the monster a factory just built
  std::vector<tz::GameObject*> checkpoints;
  // Objects hidden when the run ends (HUD and controls).
  std::vector<tz::GameObject*> uiDisable;
};

// Converts a Tiled object position to world units (bottom centre for points).
tz::Vec3 ObjectPosition(const tz::TiledMap& map, const tz::TiledObject& o);

using ObjectFactory = std::function<void(LevelContext&, const tz::TiledObject&, tz::PropertyReader&)>;
// Prefab names a map may use, with their builders; the prefab families
// (scenes/prefabs/) fill it on the engine's first build.
std::map<std::string, ObjectFactory>& Factories();

// Builds the level in the current scene. Throws tz::MapError on a bad map.
LevelContext BuildLevel(tz::Engine& e, const std::string& mapPath);
// The same from a map already read (small maps built in memory); `mapPath`
// names it in messages.
LevelContext BuildLevel(tz::Engine& e, tz::TiledMap map, const std::string& mapPath);

// The game's run components on top of the built level (HUD, managers).
void AttachRun(LevelContext& ctx);

}  // namespace tazu
