#include "combat/Jefes.h"
#include "combat/LevelObjectPrefabs.h"
#include "platform/engine/Log.h"
#include "platform/fx/Tween.h"
#include "scenes/FinalBoss.h"
#include "scenes/WorldObjects.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// The boss family's tunables; the objects' properties override them.
struct BossSettings {
  int bossId = 1;
  int health = 1400;  // about a minute against a level-7 character (Level 9's ogre)
  float doorTriggerDx = 2.5f;  // tiles from the door to the trigger that closes it
  float doorSlide = 0.4f;      // seconds the door takes to come down
  float wakeDelay = 1.5f;      // seconds from the boss's roar to the fight
};
constexpr BossSettings kBoss{};

// The wake-up area also starts the fight a moment after the wake feedback
// (the boss roars first): boss music, then the boss can be hurt.
class WakeStartsFight : public Component {
 public:
  float delay = kBoss.wakeDelay;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!IsPlayer(other)) return;
    if (BossCode* b = BossCode::_instance.Get()) b->Invoke("PlayBossMusic", delay);
  }
};

GameObject* Wall(Engine& e, const char* name, float x, float floor, float height) {
  GameObject* w = e.CreateObject(name);
  w->SetLayer(kLayerPlatforms);
  w->SetPosition({x, floor + height / 2, 0});
  AddBox(*w, {1, height}, false);
  return w;
}

// The door the player enters a boss fight by: a solid wall shown once the
// player is in, its art sliding down, and the trigger `triggerDx` tiles
// further in that closes it. `x` is the door's centre, `floor` its foot.
void BuildBossDoor(Engine& e, float x, float floor, float height, float triggerDx) {
  GameObject* closed = Wall(e, "BossDoorClosed", x, floor, height);
  closed->SetActive(false);
  GameObject* doorArt = e.CreateObject("BossDoor");
  AddSprite(*doorArt, "door.boss", 4, {-0.5f, 0});
  const Vec3 doorDown{x, floor, 0}, doorUp{x, floor + height, 0};
  doorArt->SetPosition(doorUp);
  auto* slide = doorArt->AddComponent<TweenAnimation>();
  slide->id = PuertaJefe::kTweenArriba;
  slide->type = TweenType::Move;
  slide->fromVec = doorUp;
  slide->toVec = doorDown;
  slide->duration = kBoss.doorSlide;
  slide->ease = Ease::OutQuad;
  GameObject* doorTrigger = e.CreateObject("BossDoorTrigger");
  doorTrigger->SetPosition({x + triggerDx, floor + height / 2, 0});
  AddBox(*doorTrigger, {1, height}, true);
  auto* door = doorTrigger->AddComponent<PuertaJefe>();
  door->_openOrClose = PuertaJefe::kOpen;
  door->_dgAnim = doorArt;
  door->_puertaCerrada = closed;
}

// The fight itself over the rectangle [left, right] x [floor, floor + height]:
// the way out on the right (a wall the portal removes), the zone that spawns
// the boss (or only the portal once beaten), the wake-up area and the anchor
// the boss stands at.
void BuildBossZone(Engine& e, float left, float right, float floor, float height, int bossId, int health,
                   bool king) {
  GameObject* exit = Wall(e, "BossExit", right - 0.5f, floor, height);
  exit->AddComponent<BossGlobal>();
  AddSprite(*exit, "door.boss", 4, {-0.5f, -height / 2});

  GameObject* anchor = e.CreateObject("BossAnchor");
  anchor->SetPosition({right - 4, floor, 0});

  GameObject* wakeArea = e.CreateObject("BossWake");
  wakeArea->SetPosition({left + 6, floor + height / 2, 0});
  AddBox(*wakeArea, {1, height}, true);
  wakeArea->AddComponent<WakeStartsFight>();
  wakeArea->AddComponent<DespiertaJefe>();
  wakeArea->SetActive(false);

  GameObject* zoneObj = e.CreateObject("BossZone");
  zoneObj->SetPosition({left + 4, floor + height / 2, 0});
  AddBox(*zoneObj, {1, height}, true);
  auto* zone = zoneObj->AddComponent<ZonaBoss>();
  zone->_ppId = bossId;
  zone->_boss = king ? MakeFinalBossPrefab(bossId, left + 2, right - 2, floor + height - 1, health)
                     : MakeArenaBossPrefab(bossId, left + 2, right - 2, floor + height - 1, health);
  zone->_portal = ArenaPortalPrefab();
  zone->_padre = anchor;
  zone->_activador = zoneObj;
  zone->_despiertaJefe = wakeArea;
  zone->_tipo = "jefe";
}

int BossIdOf(PropertyReader& r) {
  const int id = r.IntOr("BossId", kBoss.bossId);
  if (id < 1) throw r.Error("BossId", "expected a boss id of 1 or more");
  return id;
}

int BossHealthOf(PropertyReader& r) {
  const int health = r.IntOr("Health", kBoss.health);
  if (health < 1) throw r.Error("Health", "expected a positive health");
  return health;
}

// Which boss waits in the zone: the ogre of the first world or the shadow king.
bool IsKingOf(PropertyReader& r) {
  const std::string kind = r.StringOr("Kind", "ogre");
  if (kind != "ogre" && kind != "king") throw r.Error("Kind", "expected \"ogre\" or \"king\", got \"" + kind + "\"");
  return kind == "king";
}

// The boss paces between 2 tiles inside each side of its fight.
constexpr float kMinBossWidth = 4;

WorldRect BossAreaOf(LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
  WorldRect wr = ObjectWorldRect(*ctx.map, o);
  if (wr.width < kMinBossWidth) throw r.Error("width", "expected at least 4 tiles for the boss to move in");
  return wr;
}

}  // namespace

void RegisterBossPrefabs(std::map<std::string, ObjectFactory>& f) {
  // The whole arena in one rectangle: its floor is the bottom edge, the door
  // in on the left, the fight and the way out to the right of it.
  f["boss_arena"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    WorldRect wr = BossAreaOf(ctx, o, r);
    const float left = wr.x - wr.width / 2, right = wr.x + wr.width / 2, floor = wr.y - wr.height / 2;
    const int bossId = BossIdOf(r);
    const int health = BossHealthOf(r);
    const bool king = IsKingOf(r);
    BuildBossDoor(*ctx.engine, left + 0.5f, floor, wr.height, kBoss.doorTriggerDx);
    BuildBossZone(*ctx.engine, left, right, floor, wr.height, bossId, health, king);
  };
  // The fight area alone (rectangle): the door in is a "boss_door" of its own.
  f["boss_zone"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    WorldRect wr = BossAreaOf(ctx, o, r);
    const int bossId = BossIdOf(r);
    const int health = BossHealthOf(r);
    const bool king = IsKingOf(r);
    BuildBossZone(*ctx.engine, wr.x - wr.width / 2, wr.x + wr.width / 2, wr.y - wr.height / 2, wr.height, bossId,
                  health, king);
  };
  // The closing door (rectangle: the doorway, its floor the bottom edge).
  f["boss_door"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    WorldRect wr = ObjectWorldRect(*ctx.map, o);
    const float dx = r.FloatOr("TriggerDx", kBoss.doorTriggerDx);
    if (dx < 0.5f) throw r.Error("TriggerDx", "expected at least 0.5 tiles");
    BuildBossDoor(*ctx.engine, wr.x, wr.y - wr.height / 2, wr.height, dx);
  };
  // An exit portal standing from the start (it opens the way out as it appears).
  f["portal"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    ctx.engine->Instantiate(ArenaPortalPrefab(), ObjectPosition(*ctx.map, o));
  };
}

}  // namespace tazu
