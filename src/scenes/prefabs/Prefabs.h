#pragma once
// Prefab families of the level builder: one file per family registers the
// Tiled type names it builds into the factory (Factories()). Tunables live in
// settings structs with defaults; an object's custom properties override them.
//
//   player                   PlayerPrefab.cpp      the character with abilities, health, equipment slots
//                                                  (its spells and weapons: CombatWiring)
//   walker flyer stone_enemy EnemyPrefabs.cpp      monsters (body, health, touch damage, experience);
//   spike                                          "#mob" runs on every monster built (others wrap it)
//   coin potion chest        PickupPrefabs.cpp
//   checkpoint finish sign   CourseObjects.cpp
//   moving_platform lever_platform bonus_block
//   boss_arena boss_zone     BossPrefabs.cpp       the boss, its arena and the exit portal
//   boss_door portal
//   npc                      NpcPrefabs.cpp        a talking villager (its dialogue in two languages)
//   crumble_platform blade   CastlePrefabs.cpp
//   timed_gate
//   halloween_event ghost    HalloweenPrefabs.cpp  the candy hunt (one event object for all four)
//   candy witch
//   lovezone hearttarget     LoveScenePrefabs.cpp
//   prince
//
// A hook ("#name") is a factory no map can name; a family runs it on an object
// it built (RunHook), so another part of the game can add to that object.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/fx/FeedbackPlayer.h"
#include "scenes/LevelBuilder.h"

namespace tazu {

void RegisterPlayerPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterEnemyPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterPickupPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterCourseObjectPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterLoveScenePrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterBossPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterNpcPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterHalloweenPrefabs(std::map<std::string, ObjectFactory>& f);
void RegisterCastlePrefabs(std::map<std::string, ObjectFactory>& f);

// An object named `name` covering the map object's area with a trigger collider.
tz::GameObject* AreaTrigger(LevelContext& ctx, const tz::TiledObject& o, const std::string& name);
// Points "dx,dy;dx,dy;..." in tiles from map property `field` (its text),
// at least `minPoints` of them; a bad list is a map error naming the field.
std::vector<tz::Vec3> ParseTileOffsets(const std::string& text, tz::PropertyReader& r, const char* field,
                                       size_t minPoints);
// A child object drawing `sprite` at sorting order `order`.
tz::GameObject* SpriteChild(tz::GameObject* parent, const std::string& name, const std::string& sprite, int order);
// A sprite on `o` itself, drawn `offset` units from the object.
tz::SpriteRenderer* AddSprite(tz::GameObject& o, const std::string& sprite, int order, tz::Vec2 offset = {0, 0});
// A box collider on `o`.
tz::Collider2D* AddBox(tz::GameObject& o, tz::Vec2 size, bool trigger, tz::Vec2 offset = {0, 0});
// A feedback player on `o` with these items.
tz::FeedbackPlayer* Feedback(tz::GameObject& o, std::initializer_list<tz::FeedbackItem> items);
// True when `other` is the player character.
bool IsPlayer(const tz::Collider2D* other);
// Runs the hook factory `hook` (such as "#mob") on the object just built,
// when one is registered; ctx.lastObject is `built` while it runs.
void RunHook(LevelContext& ctx, const std::string& hook, tz::GameObject* built, const tz::TiledObject& o,
             tz::PropertyReader& r);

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
