#pragma once
// Prefab families of the level builder: one file per family registers the
// Tiled type names it builds into the factory (Factories()). Tunables live in
// settings structs with defaults; an object's custom properties override them.
//
//   player          PlayerPrefab.cpp    the character with abilities, health, equipment slots
//                                       (its spells and weapons: CombatWiring)
//   walker flyer    EnemyPrefabs.cpp    monsters on one base (body, health, touch damage, experience);
//                                       "#mob" runs on every monster built (others may wrap it)
//   coin potion     PickupPrefabs.cpp
//   checkpoint moving_platform finish   CourseObjects.cpp
//   lovezone hearttarget prince         LoveScenePrefabs.cpp
//   halloween_event ghost candy witch   HalloweenPrefabs.cpp
//   crumble_platform blade timed_gate   CastlePrefabs.cpp
//   npc                                 NpcPrefabs.cpp
#include <string>

#include "platform/engine/Engine.h"
#include "scenes/LevelBuilder.h"

namespace tazu {

void RegisterPlayerPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterEnemyPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterPickupPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterCourseObjectPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterLoveScenePrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterHalloweenPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterCastlePrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterNpcPrefabs(std::map<std::string, ObjectFactory>& f);

// An object named `name` covering the map object's area with a trigger collider.
tz::GameObject* AreaTrigger(LevelContext& ctx, const tz::TiledObject& o, const std::string& name);
// A child object drawing `sprite` at sorting order `order`.
tz::GameObject* SpriteChild(tz::GameObject* parent, const std::string& name, const std::string& sprite, int order);

// The player character's tunables.
struct PlayerSettings {
  int health = 20;                     // hit points before the scene and equipment set them
  tz::Vec2 collider = {0.7f, 1.4f};    // body size, units
};

// A monster's tunables; the map's "Health" and "Damage" properties override them
// (and "Exp", the experience it gives, default 10).
struct EnemySettings {
  const char* name;       // object name
  const char* sprite;     // animated sprite base, two frames
  int fps;                // animation frames per second
  tz::Vec2 collider;      // trigger size, units
  float lift;             // body centre above the placed point, units
  int health;             // hit points
  int damage;             // hit points taken from the player on touch
  tz::Vec2 knockback;     // push given to the player on touch
  bool smokeOnDeath;      // a puff of smoke where it dies
};

// Starts the love scene when the player walks in: a heart rises from the
// player and travels to the sweetheart's side, and a love message shows.
class LoveStage : public tz::Component {
 public:
  tz::Prefab heart;
  tz::Ref<tz::GameObject> target;   // the heart's destination (the finish of the love scene)
  tz::Ref<tz::GameObject> message;  // shown once the scene starts
  void OnTriggerEnter2D(tz::Collider2D* other) override;

 private:
  bool _done = false;
};

}  // namespace tazu
