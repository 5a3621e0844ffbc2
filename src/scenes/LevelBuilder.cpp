/*
 * Turns a map into a live scene in a fixed order: factories, collision layers, look, backdrop,
 * tiles, objects, camera, and last the run components. One LevelContext travels through all the
 * steps; each reads what earlier ones stored and adds its own results. The factory table and the
 * maps belong to the engine, so they outlast a single build. Any error in the map leaves as an
 * exception, and the build stops there.
 */
#include "scenes/LevelBuilder.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/CameraController.h"
#include "platform/framework/DamageOnTouch.h"
#include "scenes/CombatWiring.h"
#include "scenes/WorldObjects.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

// The order matters for the frozen layer: the loop first turns off its collisions with every
// layer, then the two lines after it turn platforms and default back on. Placed before the loop,
// they would be undone.
void SetupLayerMatrix(Engine& e) {
  auto& ph = e.physics();
  for (int i = 0; i < Physics2D::kLayers; ++i) ph.SetLayerCollision(kLayerFrozen, i, false);
  ph.SetLayerCollision(kLayerFrozen, kLayerPlatforms, true);
  ph.SetLayerCollision(kLayerFrozen, kLayerDefault, true);
  // Enemies walk through each other; pickups only meet the player.
  ph.SetLayerCollision(kLayerEnemies, kLayerEnemies, false);
  ph.SetLayerCollision(kLayerPickups, kLayerEnemies, false);
  ph.SetLayerCollision(kLayerPickups, kLayerPickups, false);
  ph.SetLayerCollision(kLayerHazards, kLayerPickups, false);
  ph.SetLayerCollision(kLayerPlayerAttack, kLayerPlayer, false);
  // The player's shots pass through each other: a volley's bolts overlap for
  // their whole flight and nothing reacts to that.
  ph.SetLayerCollision(kLayerPlayerAttack, kLayerPlayerAttack, false);
}

// An object with neither width nor height counts as a point even when it is not marked as one. A
// sized object takes the anchor of its world rectangle, the same one AreaTrigger uses.
Vec3 ObjectPosition(const TiledMap& map, const TiledObject& o) {
  if (o.point || (o.width == 0 && o.height == 0)) {
    WorldPoint p = PixelToWorld(map, static_cast<float>(o.x), static_cast<float>(o.y));
    return {p.x, p.y, 0};
  }
  WorldRect r = ObjectWorldRect(map, o);
  return {r.x, r.y, 0};
}

// Reads "1,2;3,4" as the points (1,2,0) and (3,4,0). Empty text gives no points, which is accepted
// only when `minPoints` is 0. A final ";" adds nothing, but an empty item between two semicolons
// throws.
std::vector<Vec3> ParseTileOffsets(const std::string& text, PropertyReader& r, const char* field, size_t minPoints) {
  std::vector<Vec3> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ';')) {
    float x = 0, y = 0;
    char comma = 0;
    std::stringstream is(item);
    // The separator is read as a character and checked afterwards, so "1 2" or "1:2" is refused
    // and not taken for a pair.
    if (!(is >> x >> comma >> y) || comma != ',')
      throw r.Error(field, "expected \"dx,dy;dx,dy\", got \"" + text + "\"");
    out.push_back({x, y, 0});
  }
  if (out.size() < minPoints)
    throw r.Error(field, "needs at least " + std::to_string(minPoints) + (minPoints == 1 ? " point" : " points"));
  return out;
}

GameObject* AreaTrigger(LevelContext& ctx, const TiledObject& o, const std::string& name) {
  GameObject* a = ctx.engine->CreateObject(name);
  WorldRect wr = ObjectWorldRect(*ctx.map, o);
  a->SetPosition({wr.x, wr.y, 0});
  auto* col = a->AddComponent<Collider2D>();
  col->isTrigger = true;
  col->size = {wr.width, wr.height};
  return a;
}

GameObject* SpriteChild(GameObject* parent, const std::string& name, const std::string& sprite, int order) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  return o;
}

namespace {

// The builders by type name and the maps of the levels built, kept by the
// engine: a new engine registers its factories afresh.
struct FactoryTable {
  std::map<std::string, ObjectFactory> factories;
};
struct MapCache {
  std::map<std::string, TiledMap> maps;
};

}  // namespace

// Returns the engine's own table by reference, so an entry added or wrapped through it affects
// every later build on that engine.
std::map<std::string, ObjectFactory>& Factories() { return Engine::CurrentOrStandIn().Get<FactoryTable>().factories; }

namespace {

// Every prefab family registers its type names once.
void RegisterFamilies() {
  auto& f = Factories();
  // A filled table means this engine has been through here. Running the registration again would
  // wrap "#mob" a second time, so its extra effects would be applied twice.
  if (!f.empty()) return;
  RegisterPlayerPrefabs(f);
  RegisterEnemyPrefabs(f);
  RegisterPickupPrefabs(f);
  RegisterCourseObjectPrefabs(f);
  RegisterLoveScenePrefabs(f);
  RegisterBossPrefabs(f);
  RegisterNpcPrefabs(f);
  RegisterHalloweenPrefabs(f);
  RegisterCastlePrefabs(f);
  // What wraps the families' "#mob" (drops, kill feedback) comes after them.
  RegisterWorldObjectFactories();
  RegisterCombatFactories();
}

void BuildTiles(LevelContext& ctx, const HazardSettings& hazards) {
  Engine& e = *ctx.engine;
  const TiledMap& map = *ctx.map;
  // The layer is looked up by this exact name; without it the build stops before the collision
  // grid is touched.
  const TileLayer* layer = map.FindLayer("ground");
  if (!layer) {
    MapError err(map.file, "the map needs a tile layer named \"ground\"");
    throw err;
  }
  auto& grid = e.physics().tiles;
  // The grid takes the map's size before any cell is set, since the loop below writes to every row
  // and column of the map.
  grid.Resize(map.width, map.height);
  GameObject* tilesObj = e.CreateObject("Tiles");
  auto* tm = tilesObj->AddComponent<TileMapRenderer>();
  tm->width = map.width;
  tm->height = map.height;
  tm->cells.assign(static_cast<size_t>(map.width) * map.height, 0);
  // Maps a tile id to its sprite's place in `tm->sprites`, counted from 1, so that tiles of the
  // same id share one entry.
  std::map<uint32_t, uint16_t> spriteIndex;
  std::vector<std::pair<int, int>> hazardCells;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      uint32_t gid = layer->Gid(x, y);
      if (gid == 0) continue;
      // In a map 20 rows high, map row 0 becomes world row 19 and map row 19 becomes world row 0.
      int wy = map.height - 1 - y;  // world rows grow upward
      TileRef ref = map.ResolveGid(gid);
      const Properties& props = ref.Props();
      auto sp = props.find("sprite");
      auto cl = props.find("collision");
      // A tile without a "collision" property is solid, so purely decorative tiles must say
      // "none".
      std::string collision = cl == props.end() ? "solid" : cl->second.text;
      // Sprite and collision are independent: a tile with no sprite leaves its cell at 0 and is
      // not drawn, yet it can still block or hurt.
      if (sp != props.end()) {
        auto it = spriteIndex.find(gid);
        if (it == spriteIndex.end()) {
          tm->sprites.push_back(sp->second.text + ctx.artSuffix);
          // The size is taken after the push, so the first sprite gets 1 and 0 stays free to mean
          // an empty cell.
          it = spriteIndex.emplace(gid, static_cast<uint16_t>(tm->sprites.size())).first;
        }
        tm->cells[static_cast<size_t>(wy) * map.width + x] = it->second;
      }
      if (collision == "solid") grid.Set(x, wy, TileKind::Solid);
      else if (collision == "oneway") grid.Set(x, wy, TileKind::OneWay);
      else if (collision == "hazard") hazardCells.push_back({x, wy});
      else if (collision != "none") {
        MapError err(map.file, "tile collision must be solid, oneway, hazard or none, got \"" + collision + "\"");
        err.field = "collision";
        throw err;
      }
    }
  // Hazard tiles hurt the player hard; a kill zone lies below the map. A run
  // of hazards side by side in a row is one collider (hazards are found row
  // by row, left to right).
  for (size_t i = 0; i < hazardCells.size();) {
    // Spikes at x 4, 5 and 6 of one row give n = 3: one object centred at x 5.5 with a box 2.9
    // wide, reaching from 4.05 to 6.95. A gap or a new row ends the run. The scan above must keep
    // its row by row order, or neighbours would not follow each other in the list.
    auto [x, y] = hazardCells[i];
    size_t n = 1;
    while (i + n < hazardCells.size() && hazardCells[i + n].second == y && hazardCells[i + n].first == x + static_cast<int>(n)) ++n;
    i += n;
    const float width = static_cast<float>(n);
    GameObject* h = e.CreateObject("Spikes");
    h->SetLayer(kLayerHazards);
    // Half the box's height of 0.6 is added to y, so the box rests on the bottom of the cell and
    // leaves its upper part harmless.
    h->SetPosition({x + width / 2, y + 0.3f, 0});
    auto* c = h->AddComponent<Collider2D>();
    c->isTrigger = true;
    c->size = {width - 0.1f, 0.6f};
    auto* d = h->AddComponent<DamageOnTouch>();
    d->DamageCaused = hazards.spikeDamage;
    d->TargetLayerMask = 1u << kLayerPlayer;
  }
  GameObject* kill = e.CreateObject("KillZone");
  kill->SetLayer(kLayerHazards);
  // Centred at y -3 and 2 high, the zone covers y -4 to -2. It reaches 10 units past each side of
  // the map, to catch a player who falls while beyond the edge.
  kill->SetPosition({map.width / 2.0f, -3, 0});
  auto* kc = kill->AddComponent<Collider2D>();
  kc->isTrigger = true;
  kc->size = {static_cast<float>(map.width) + 20, 2};
  auto* kd = kill->AddComponent<DamageOnTouch>();
  kd->DamageCaused = hazards.killZoneDamage;
  kd->TargetLayerMask = 1u << kLayerPlayer;
}

// A level's look: the suffix its tile and backdrop art carries (the default look
// has none) and its sky gradient. A new look is one row here plus its art.
const LevelLook kLooks[] = {
    {"meadow", "", Tint::Rgb(104, 174, 228), Tint::Rgb(196, 228, 240)},
    {"dusk", ".dusk", Tint::Rgb(40, 30, 70), Tint::Rgb(170, 96, 120)},
    {"cave", ".cave", Tint::Rgb(18, 16, 30), Tint::Rgb(52, 44, 70)},
    {"autumn", ".autumn", Tint::Rgb(120, 150, 200), Tint::Rgb(248, 196, 140)},
    {"castle", ".castle", Tint::Rgb(44, 34, 82), Tint::Rgb(206, 122, 118)},
    {"night", ".night", Tint::Rgb(10, 12, 34), Tint::Rgb(58, 40, 92)},
};

// The match is exact and case-sensitive. The pointer leads into a constant table, so it stays
// valid for the whole program; an unknown name gives nullptr.
const LevelLook* FindLook(const std::string& name) {
  for (const LevelLook& l : kLooks)
    if (name == l.name) return &l;
  return nullptr;
}

// Lists the names for the error message, quoted and parted by commas: "meadow", "dusk" and so on.
// It reads the table, so a new look shows up by itself.
std::string LookNames() {
  std::string out;
  for (const LevelLook& l : kLooks) out += (out.empty() ? "\"" : ", \"") + std::string(l.name) + "\"";
  return out;
}

void BuildBackdrop(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  GameObject* bg = e.CreateObject("Backdrop");
  struct Layer {
    const char* sprite;
    float y, parallax;
  } layers[] = {{"bg.mountains", 0.2f, 0.15f}, {"bg.hills", 1.5f, 0.35f}};
  // The peaks stay in view at the default 2x zoom.
  int order = -100;
  // The mountains get order -100 and the hills -99; the clouds below use -98, so they are drawn
  // over both.
  for (auto& l : layers) {
    GameObject* o = SpriteChild(bg, l.sprite, l.sprite + ctx.artSuffix, order++);
    auto* sr = o->GetComponent<SpriteRenderer>();
    sr->parallax = l.parallax;
    sr->tileX = true;
    o->SetPosition({0, l.y, 0});
  }
  // The six clouds stand 9 units apart, from x 2 to x 47, at heights 13.5, 14.5 and 15.5 in turn,
  // and alternate between two pictures.
  for (int i = 0; i < 6; ++i) {
    GameObject* c = SpriteChild(bg, "Cloud", std::string(i % 2 ? "bg.cloud.1" : "bg.cloud.0") + ctx.artSuffix, -98);
    c->GetComponent<SpriteRenderer>()->parallax = 0.25f;
    c->SetPosition({i * 9.0f + 2, 13.5f + (i % 3), 0});
  }
}

// Needs `ctx.look` and `ctx.player` already set, so it can run only after the objects are built.
// The camera's bounds are the map's size in tiles, as one tile is one world unit.
void BuildCamera(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  GameObject* cam = e.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<Camera2D>();
  c2->background = ctx.look->skyTop;
  c2->backgroundBottom = ctx.look->skyBottom;
  cam->AddComponent<PixelPerfectCamera>();
  auto* cc = cam->AddComponent<CameraController>();
  cc->Target = ctx.player;
  cc->LevelBounds = Rect{0, 0, static_cast<float>(ctx.map->width), static_cast<float>(ctx.map->height)};
  ctx.camera = cam;
}

}  // namespace

LevelContext BuildLevel(Engine& e, const std::string& mapPath) {
  TiledResult res = LoadTiledMap(mapPath);
  // A failed load becomes an exception here, so callers have one way to learn of a bad map,
  // whether the reading or the building failed.
  if (!res.Ok()) throw res.error;
  return BuildLevel(e, std::move(*res.map), mapPath);
}

LevelContext BuildLevel(Engine& e, TiledMap map, const std::string& mapPath) {
  RegisterFamilies();
  // The map must outlive the build: keep it with the scene.
  auto& maps = e.Get<MapCache>().maps;
  // Adding other maps does not move an entry of a std::map, so `ctx.map` stays valid. Building the
  // same path again overwrites that entry in place, and pointers to layers or objects inside the
  // old map must not be used afterwards.
  maps[mapPath] = std::move(map);
  LevelContext ctx;
  ctx.engine = &e;
  ctx.map = &maps[mapPath];
  SetupLayerMatrix(e);
  {
    PropertyReader mp(*ctx.map);
    std::string name = mp.StringOr("backdrop", "meadow");
    const LevelLook* look = FindLook(name);
    // Checked before anything is created, so a misspelt look leaves no objects in the scene.
    if (!look) throw mp.Error("backdrop", "expected one of " + LookNames() + ", got \"" + name + "\"");
    ctx.look = look;
    ctx.artSuffix = look->artSuffix;
  }
  BuildBackdrop(ctx);
  HazardSettings hazards;
  {
    PropertyReader mp(*ctx.map);
    // The struct's own value is the fallback, so a map overrides only the damage it names.
    hazards.spikeDamage = mp.IntOr("spikeDamage", hazards.spikeDamage);
    hazards.killZoneDamage = mp.IntOr("killZoneDamage", hazards.killZoneDamage);
  }
  BuildTiles(ctx, hazards);
  for (const ObjectLayer& layer : ctx.map->objectLayers)
    for (const TiledObject& o : layer.objects) {
      PropertyReader r(*ctx.map, o);
      // The type picks the builder. Names starting with "#" are in the same table for the
      // families' own use, so a map that names one is refused just like an unknown type.
      auto it = Factories().find(o.type);
      if (o.type.empty() || o.type[0] == '#' || it == Factories().end()) {
        MapError err = r.Error("type", "unknown prefab \"" + o.type + "\"");
        throw err;
      }
      it->second(ctx, o, r);
      // Must come after the factory call: the reader can tell which properties nobody asked for
      // only once the factory has read its own. A leftover, such as a misspelt name, is only a
      // warning and the object stays.
      for (const std::string& u : r.Unknown())
        Debug::LogWarning(mapPath + ": object \"" + o.name + "\": property \"" + u + "\" is not used");
    }
  // Checked before the camera is made, because the camera takes the player as its target.
  if (!ctx.player) throw MapError(mapPath, "the map has no \"player\" object");
  BuildCamera(ctx);
  // Comes last so that the run's components find the player, the camera and all the map's objects
  // in the context.
  AttachRun(ctx);
  return ctx;
}

}  // namespace tazu
