// The Halloween candy hunt, placed from Tiled:
//   halloween_event  the level's event; "Level" is its number in the candy keys
//                    (default: the number of the map's "sceneActual")
//   ghost            where the ghost spawns ("Leash", "FleeRange", "Speed")
//   candy            one candy point; a level may hold any number
//   witch            an area: walking in spawns the witch at its top centre and
//                    starts her routine; "Perches" are her points ("dx,dy;..."
//                    in tiles from there), "ShotSpeed", "ShotDamage"
// All four share one event object, "Halloween", made by whichever comes first:
//   Halloween (EventoHalloween)
//     GhostSpawn       _spawnPos: the ghost spawns here
//       Candies        _candyPos: the candies spawn here (so catching the ghost,
//                      which destroys GhostSpawn, takes the rest of them too)
//     WitchPerch       _padre: the witch spawns here
//       Perch...       her points
#include <memory>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "presentation/BrujaMove.h"
#include "presentation/CandySpawn.h"
#include "presentation/DulcePick.h"
#include "presentation/EventoHalloween.h"
#include "presentation/HalloweenCreatures.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

struct GhostSettings {
  float leash = 4, fleeRange = 3, speed = 2.2f;
};

struct WitchSettings {
  float shotSpeed = 3;   // units per second: slow enough to step out of the way
  int shotDamage = 4;
  float shotLife = 6;    // seconds
};

// What the templates need to know once the whole map is read.
class HalloweenPlan : public Component {
 public:
  std::shared_ptr<std::vector<Vec3>> candies = std::make_shared<std::vector<Vec3>>();
  bool ghostPlaced = false, witchPlaced = false;
};

int LevelNumberOf(const TiledMap& map) {
  PropertyReader mp(map);
  const std::string scene = mp.StringOr("sceneActual", "");
  const size_t digits = scene.find_first_of("0123456789");
  return digits == std::string::npos ? 0 : std::atoi(scene.c_str() + digits);
}

Prefab GhostPrefab(GhostSettings s) {
  return MakePrefab("Ghost", [s](GameObject& g) {
    g.SetLayer(kLayerPickups);  // meets only the player
    auto* col = g.AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.9f, 1.0f};
    auto* sr = g.AddComponent<SpriteRenderer>();
    sr->sprite = "ghost.fade";
    sr->sortingOrder = 6;
    sr->offset = {0, -0.5f};
    auto* fx = g.AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackSound{"sfx_chest", 0.9f});
    fx->items.push_back(FeedbackParticles{"sparkle.1", 10, 3, 0.6f});
    auto* h = g.AddComponent<GhostHaunt>();
    h->leash = s.leash;
    h->fleeRange = s.fleeRange;
    h->speed = s.speed;
    h->sprite = sr;
  });
}

// One copy holds every candy of the level, each at its own point.
Prefab CandiesPrefab(std::shared_ptr<const std::vector<Vec3>> points) {
  return MakePrefab("CandyHunt", [points](GameObject& root) {
    for (const Vec3& p : *points) {
      GameObject* c = root.engine().CreateObject("Candy", &root);
      c->SetPosition(p);
      c->SetLayer(kLayerPickups);
      auto* col = c->AddComponent<Collider2D>();
      col->isTrigger = true;
      col->size = {0.7f, 0.7f};
      AddAnimatedSprite(*c, "candy", 2, 3, 3)->offset = {0, -0.3f};
      auto* fx = c->AddComponent<FeedbackPlayer>();
      fx->items.push_back(FeedbackSound{"sfx_pickup", 0.8f});
      fx->items.push_back(FeedbackParticles{"sparkle.1", 5, 2, 0.4f});
      c->AddComponent<DulcePick>();
      c->AddComponent<CandyPickup>();
    }
  });
}

Prefab WitchShotPrefab(WitchSettings s) {
  return MakePrefab("WitchShot", [s](GameObject& o) {
    o.SetLayer(kLayerHazards);
    auto* col = o.AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.5f, 0.5f};
    AddAnimatedSprite(o, "witch.shot", 2, 8, 7)->offset = {0, -0.25f};
    auto* shot = o.AddComponent<WitchShot>();
    shot->lifetime = s.shotLife;
    auto* dmg = o.AddComponent<DamageOnTouch>();
    dmg->DamageCaused = s.shotDamage;
    dmg->TargetLayerMask = 1u << kLayerPlayer;
  });
}

Prefab WitchPrefab(WitchSettings s, std::vector<Ref<GameObject>> perches) {
  Prefab shot = WitchShotPrefab(s);
  return MakePrefab("Witch", [s, shot, perches](GameObject& w) {
    // Out of reach on her broom: no body to touch or shoot.
    SpriteRenderer* sr = AddAnimatedSprite(w, "witch", 2, 4, 6);
    sr->offset = {0, -0.6f};
    auto* flight = w.AddComponent<WitchFlight>();
    flight->sprite = sr;
    auto* move = w.AddComponent<BrujaMove>();
    move->_posiciones = perches;
    move->_disparo = shot;
    move->_velocidadDisparo = s.shotSpeed;
  });
}

// The level's event object, made on first use with its anchors.
GameObject* EventRoot(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  if (auto* ev = e.FindObjectOfType<EventoHalloween>(true)) return ev->gameObject();
  GameObject* root = e.CreateObject("Halloween");
  GameObject* spawn = e.CreateObject("GhostSpawn", root);
  GameObject* candies = e.CreateObject("Candies", spawn);
  candies->AddComponent<CandySpawn>();
  GameObject* perch = e.CreateObject("WitchPerch", root);
  auto* plan = root->AddComponent<HalloweenPlan>();
  auto* ev = root->AddComponent<EventoHalloween>();
  ev->_candyLevel = LevelNumberOf(*ctx.map);
  ev->_spawnPos = spawn;
  ev->_candyPos = candies;
  ev->_padre = perch;
  ev->_ghost = GhostPrefab({});
  ev->_candy = CandiesPrefab(plan->candies);
  return root;
}

EventoHalloween* EventOf(GameObject* root) { return root->GetComponent<EventoHalloween>(); }
HalloweenPlan* PlanOf(GameObject* root) { return root->GetComponent<HalloweenPlan>(); }

}  // namespace

void RegisterHalloweenPrefabs(std::map<std::string, ObjectFactory>& f) {
  f["halloween_event"] = [](LevelContext& ctx, const TiledObject&, PropertyReader& r) {
    GameObject* root = EventRoot(ctx);
    EventoHalloween* ev = EventOf(root);
    ev->_candyLevel = r.IntOr("Level", ev->_candyLevel);
    if (ev->_candyLevel < 1) throw r.Error("Level", "expected the level's number (1 or more)");
  };
  f["ghost"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* root = EventRoot(ctx);
    HalloweenPlan* plan = PlanOf(root);
    if (plan->ghostPlaced) throw r.Error("type", "a level has one ghost");
    plan->ghostPlaced = true;
    GhostSettings s;
    s.leash = r.FloatOr("Leash", s.leash);
    s.fleeRange = r.FloatOr("FleeRange", s.fleeRange);
    s.speed = r.FloatOr("Speed", s.speed);
    if (s.leash < 0 || s.leash > 20) throw r.Error("Leash", "expected 0 to 20 tiles");
    if (s.speed <= 0 || s.speed > 10) throw r.Error("Speed", "expected above 0 and at most 10 tiles a second");
    EventoHalloween* ev = EventOf(root);
    // The ghost floats about a tile above the placed point.
    ev->_spawnPos.Get()->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, 1, 0));
    ev->_ghost = GhostPrefab(s);
  };
  f["candy"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    // The candy floats a little above the placed point.
    PlanOf(EventRoot(ctx))->candies->push_back(ObjectPosition(*ctx.map, o) + Vec3(0, 0.35f, 0));
  };
  f["witch"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* root = EventRoot(ctx);
    HalloweenPlan* plan = PlanOf(root);
    if (plan->witchPlaced) throw r.Error("type", "a level has one witch");
    plan->witchPlaced = true;
    WitchSettings s;
    s.shotSpeed = r.FloatOr("ShotSpeed", s.shotSpeed);
    s.shotDamage = r.IntOr("ShotDamage", s.shotDamage);
    if (s.shotSpeed <= 0 || s.shotSpeed > 12) throw r.Error("ShotSpeed", "expected above 0 and at most 12");
    if (s.shotDamage < 0) throw r.Error("ShotDamage", "expected 0 or more");
    std::vector<Vec3> offsets = ParseTileOffsets(r.StringOr("Perches", "-4,0;4,0"), r, "Perches", 1);

    EventoHalloween* ev = EventOf(root);
    GameObject* anchor = ev->_padre.Get();
    WorldRect wr = ObjectWorldRect(*ctx.map, o);
    anchor->SetPosition({wr.x, wr.y + wr.height / 2, 0});
    std::vector<Ref<GameObject>> perches;
    for (const Vec3& d : offsets) {
      GameObject* p = ctx.engine->CreateObject("Perch", anchor);
      p->SetPosition(anchor->position() + d);
      perches.emplace_back(p);
    }
    ev->_bruja = WitchPrefab(s, perches);
    GameObject* wake = AreaTrigger(ctx, o, "WitchWake");
    wake->AddComponent<WitchWake>()->evento = ev;
  };
}

}  // namespace tazu
