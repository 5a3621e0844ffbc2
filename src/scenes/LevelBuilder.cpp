#include "scenes/LevelBuilder.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/AIWalk.h"
#include "platform/framework/CameraController.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterCrouch.h"
#include "platform/framework/CharacterDash.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/MeleeWeapon.h"
#include "platform/framework/MovingPlatform.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "combat/LevelObjectPrefabs.h"
#include "economy/EquipmentCatalog.h"
#include "presentation/HeroAnimator.h"
#include "scenes/CombatWiring.h"

namespace tazu {

using namespace tz;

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
}

Vec3 ObjectPosition(const TiledMap& map, const TiledObject& o) {
  if (o.point || (o.width == 0 && o.height == 0)) {
    WorldPoint p = PixelToWorld(map, static_cast<float>(o.x), static_cast<float>(o.y));
    return {p.x, p.y, 0};
  }
  WorldRect r = ObjectWorldRect(map, o);
  return {r.x, r.y, 0};
}

namespace {

GameObject* Sprite(GameObject* parent, const std::string& name, const std::string& sprite, int order) {
  GameObject* o = parent->engine().CreateObject(name, parent);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  return o;
}

GameObject* Attachment(GameObject* body, const std::string& name, const std::string& point, int order) {
  GameObject* o = Sprite(body, name, "", order);
  o->AddComponent<SpriteAttach>()->point = point;
  o->AddComponent<SpriteResolver>();
  return o;
}

// The player character: body, abilities, health, spells and weapons, and the
// paper-doll equipment slots that the equipment component dresses.
GameObject* BuildPlayer(LevelContext& ctx, Vec3 pos) {
  Engine& e = *ctx.engine;
  GameObject* p = e.CreateObject("Player");
  p->SetTag("Player");
  p->SetLayer(kLayerPlayer);
  p->SetPosition(pos + Vec3(0, 0.7f, 0));
  auto* col = p->AddComponent<Collider2D>();
  col->size = {0.7f, 1.4f};
  p->AddComponent<CharacterController>();
  p->AddComponent<InputManager>();
  p->AddComponent<Animator>();
  auto* sr = p->AddComponent<SpriteRenderer>();
  sr->sprite = "hero.idle.0";
  sr->sortingOrder = 10;
  sr->offset = {0, -0.7f};
  // The sprite library: the equipment slots' categories resolve to the art's
  // "<category>.<name>" sprites; the second dresser's categories reuse them.
  auto* lib = p->AddComponent<SpriteLibrary>();
  for (std::string_view a : equipment::kArmaduras) {
    std::string n(a);
    lib->entries["brazo_izq"][n] = "L_shoulder." + n;
    lib->entries["brazo_der"][n] = "R_shoulder." + n;
  }
  for (const char* n : {"plomo"}) {
    lib->entries["brazo_izq"][n] = std::string("L_shoulder.") + n;
    lib->entries["brazo_der"][n] = std::string("R_shoulder.") + n;
  }
  for (std::string_view h : equipment::kCascos) lib->entries["helmet"][std::string(h)] = "headgear." + std::string(h);
  auto* health = p->AddComponent<Health>();
  health->InitialHealth = health->MaximumHealth = health->CurrentHealth = 20;
  health->DestroyOnDeath = false;
  auto* hurt = p->AddComponent<FeedbackPlayer>();
  hurt->items.push_back(FeedbackSound{"sfx_hit", 0.8f});
  hurt->items.push_back(FeedbackCameraShake{0.15f, 0.2f});
  health->DamageFeedbacks = hurt;
  p->AddComponent<Character>();
  p->AddComponent<CharacterHorizontalMovement>();
  auto* jump = p->AddComponent<CharacterJump>();
  auto* jumpFx = p->AddComponent<FeedbackPlayer>();
  jumpFx->items.push_back(FeedbackSound{"sfx_jump", 0.6f});
  jump->AbilityStartFeedbacks = jumpFx;
  p->AddComponent<CharacterWallClinging>();
  p->AddComponent<CharacterDash>();
  p->AddComponent<CharacterCrouch>();
  p->AddComponent<HeroAnimator>();

  // Equipment slots drawn at the body's anchor points (back to front).
  Attachment(p, "LeftShoulder", "lshoulder", 9);
  Attachment(p, "Chest", "chest", 11);
  Attachment(p, "RightShoulder", "rshoulder", 12);
  GameObject* hair = Attachment(p, "Hair", "head", 13);
  hair->GetComponent<SpriteRenderer>()->sprite = "hair";
  Attachment(p, "Helmet", "head", 14);
  Attachment(p, "Weapon", "hand", 15);

  // Spells and weapons (the level's fights).
  AddPlayerCombat(ctx, p);
  ctx.player = p;
  return p;
}

}  // namespace

std::map<std::string, ObjectFactory>& Factories() {
  static std::map<std::string, ObjectFactory> f;
  return f;
}

namespace {

std::vector<Vec3> ParsePath(const std::string& text, PropertyReader& r) {
  std::vector<Vec3> out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ';')) {
    float x = 0, y = 0;
    char comma = 0;
    std::stringstream is(item);
    if (!(is >> x >> comma >> y) || comma != ',') throw r.Error("Path", "expected \"dx,dy;dx,dy\", got \"" + text + "\"");
    out.push_back({x, y, 0});
  }
  if (out.size() < 2) throw r.Error("Path", "needs at least two points");
  return out;
}

void RegisterBuiltins() {
  auto& f = Factories();
  if (!f.empty()) return;
  f["player"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    BuildPlayer(ctx, ObjectPosition(*ctx.map, o));
  };
  f["checkpoint"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* k = ctx.engine->CreateObject(o.name.empty() ? "Checkpoint" : o.name);
    k->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, 1, 0));
    auto* col = k->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {1, 2};
    auto* cp = k->AddComponent<CheckPoint>();
    std::string facing = r.StringOr("Facing", "right");
    if (facing != "right" && facing != "left") throw r.Error("Facing", "expected \"right\" or \"left\"");
    cp->FacingDirection = facing == "left" ? FacingDirection::Left : FacingDirection::Right;
    cp->CheckPointOrder = r.IntOr("Order", 0);
    if (o.name != "start") {
      GameObject* flag = Sprite(k, "Flag", "checkpoint.off", 2);
      flag->SetLocalPosition({0, -1, 0});
    }
    ctx.checkpoints.push_back(k);
  };
  f["walker"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    Engine& e = *ctx.engine;
    GameObject* m = e.CreateObject("Walker");
    m->SetLayer(kLayerEnemies);
    m->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, 0.45f, 0));
    auto* col = m->AddComponent<Collider2D>();
    col->size = {0.8f, 0.9f};
    col->isTrigger = true;  // the player passes through monsters and is hurt by the touch
    m->AddComponent<CharacterController>();
    auto* ch = m->AddComponent<Character>();
    ch->characterType = CharacterType::AI;
    auto* mov = m->AddComponent<CharacterHorizontalMovement>();
    mov->WalkSpeed = r.FloatOr("WalkSpeed", 1.6f);
    auto* ai = m->AddComponent<AIWalk>();
    ai->WalkSpeed = mov->WalkSpeed;
    auto* h = m->AddComponent<Health>();
    h->InitialHealth = h->MaximumHealth = h->CurrentHealth = r.IntOr("Health", 20);
    auto* dmg = m->AddComponent<DamageOnTouch>();
    dmg->DamageCaused = r.IntOr("Damage", 5);
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = {6, 4};
    AddAnimatedSprite(*m, "walker", 2, 4)->offset = {0, -0.45f};
    auto* death = m->AddComponent<FeedbackPlayer>();
    death->items.push_back(FeedbackSound{"sfx_kill", 0.8f});
    death->items.push_back(FeedbackParticles{"smoke.0", 6, 2, 0.4f});
    h->DeathFeedbacks = death;
    // The experience giver is attached by the run (it knows the game's components).
    ctx.lastObject = m;
    if (auto hook = Factories().find("#mob"); hook != Factories().end()) hook->second(ctx, o, r);
  };
  f["flyer"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    Engine& e = *ctx.engine;
    GameObject* m = e.CreateObject("Flyer");
    m->SetLayer(kLayerEnemies);
    m->SetPosition(ObjectPosition(*ctx.map, o));
    auto* col = m->AddComponent<Collider2D>();
    col->size = {0.8f, 0.6f};
    col->isTrigger = true;
    auto* fly = m->AddComponent<AIFly>();
    fly->Range = r.FloatOr("Range", 3);
    fly->Speed = r.FloatOr("Speed", 2);
    fly->SineAmplitude = 0.3f;
    auto* h = m->AddComponent<Health>();
    h->InitialHealth = h->MaximumHealth = h->CurrentHealth = r.IntOr("Health", 10);
    auto* dmg = m->AddComponent<DamageOnTouch>();
    dmg->DamageCaused = r.IntOr("Damage", 4);
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    AddAnimatedSprite(*m, "flyer", 2, 6);
    auto* death = m->AddComponent<FeedbackPlayer>();
    death->items.push_back(FeedbackSound{"sfx_kill", 0.8f});
    h->DeathFeedbacks = death;
    ctx.lastObject = m;
    if (auto hook = Factories().find("#mob"); hook != Factories().end()) hook->second(ctx, o, r);
  };
  f["moving_platform"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    Engine& e = *ctx.engine;
    GameObject* p = e.CreateObject("MovingPlatform");
    p->SetLayer(kLayerPlatforms);
    Vec3 pos = ObjectPosition(*ctx.map, o);
    p->SetPosition(pos + Vec3(1, -0.2f, 0));
    auto* col = p->AddComponent<Collider2D>();
    col->size = {3, 0.6f};
    auto* mp = p->AddComponent<MovingPlatform>();
    mp->PathElements = ParsePath(r.String("Path"), r);
    mp->Speed = r.FloatOr("Speed", 2);
    auto* sr = p->AddComponent<SpriteRenderer>();
    sr->sprite = "platform.moving";
    sr->offset = {-1.5f, -0.3f};
  };
  f["finish"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    GameObject* fo = ctx.engine->CreateObject("Finish");
    WorldRect wr = ObjectWorldRect(*ctx.map, o);
    fo->SetPosition({wr.x, wr.y, 0});
    auto* col = fo->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {wr.width, wr.height};
    GameObject* arch = Sprite(fo, "Arch", "finish", 1);
    arch->SetLocalPosition({0, -wr.height / 2, 0});
    ctx.finish = fo;
  };
  f["potion"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    ctx.engine->Instantiate(MakePotionPrefab(r.FloatOr("Amount", 0.25f)), ObjectPosition(*ctx.map, o));
  };
}

void BuildTiles(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  const TiledMap& map = *ctx.map;
  const TileLayer* layer = map.FindLayer("ground");
  if (!layer) {
    MapError err(map.file, "the map needs a tile layer named \"ground\"");
    throw err;
  }
  auto& grid = e.physics().tiles;
  grid.Resize(map.width, map.height);
  GameObject* tilesObj = e.CreateObject("Tiles");
  auto* tm = tilesObj->AddComponent<TileMapRenderer>();
  tm->width = map.width;
  tm->height = map.height;
  tm->cells.assign(static_cast<size_t>(map.width) * map.height, 0);
  std::map<uint32_t, uint16_t> spriteIndex;
  std::vector<std::pair<int, int>> hazards;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      uint32_t gid = layer->Gid(x, y);
      if (gid == 0) continue;
      int wy = map.height - 1 - y;  // world rows grow upward
      TileRef ref = map.ResolveGid(gid);
      const Properties& props = ref.Props();
      auto sp = props.find("sprite");
      auto cl = props.find("collision");
      std::string collision = cl == props.end() ? "solid" : cl->second.text;
      if (sp != props.end()) {
        auto it = spriteIndex.find(gid);
        if (it == spriteIndex.end()) {
          tm->sprites.push_back(sp->second.text + ctx.artSuffix);
          it = spriteIndex.emplace(gid, static_cast<uint16_t>(tm->sprites.size())).first;
        }
        tm->cells[static_cast<size_t>(wy) * map.width + x] = it->second;
      }
      if (collision == "solid") grid.Set(x, wy, TileKind::Solid);
      else if (collision == "oneway") grid.Set(x, wy, TileKind::OneWay);
      else if (collision == "hazard") hazards.push_back({x, wy});
      else if (collision != "none") {
        MapError err(map.file, "tile collision must be solid, oneway, hazard or none, got \"" + collision + "\"");
        err.field = "collision";
        throw err;
      }
    }
  // Hazard tiles hurt the player hard; a kill zone lies below the map. A run
  // of hazards side by side in a row is one collider (hazards are found row
  // by row, left to right).
  for (size_t i = 0; i < hazards.size();) {
    auto [x, y] = hazards[i];
    size_t n = 1;
    while (i + n < hazards.size() && hazards[i + n].second == y && hazards[i + n].first == x + static_cast<int>(n)) ++n;
    i += n;
    const float width = static_cast<float>(n);
    GameObject* h = e.CreateObject("Spikes");
    h->SetLayer(kLayerHazards);
    h->SetPosition({x + width / 2, y + 0.3f, 0});
    auto* c = h->AddComponent<Collider2D>();
    c->isTrigger = true;
    c->size = {width - 0.1f, 0.6f};
    auto* d = h->AddComponent<DamageOnTouch>();
    d->DamageCaused = 1000000;
    d->TargetLayerMask = 1u << kLayerPlayer;
  }
  GameObject* kill = e.CreateObject("KillZone");
  kill->SetLayer(kLayerHazards);
  kill->SetPosition({map.width / 2.0f, -3, 0});
  auto* kc = kill->AddComponent<Collider2D>();
  kc->isTrigger = true;
  kc->size = {static_cast<float>(map.width) + 20, 2};
  auto* kd = kill->AddComponent<DamageOnTouch>();
  kd->DamageCaused = 1000000;
  kd->TargetLayerMask = 1u << kLayerPlayer;
}

void BuildBackdrop(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  GameObject* bg = e.CreateObject("Backdrop");
  struct Layer {
    const char* sprite;
    float y, parallax;
  } layers[] = {{"bg.mountains", 2, 0.15f}, {"bg.hills", 1.5f, 0.35f}};
  int order = -100;
  for (auto& l : layers) {
    GameObject* o = Sprite(bg, l.sprite, l.sprite + ctx.artSuffix, order++);
    auto* sr = o->GetComponent<SpriteRenderer>();
    sr->parallax = l.parallax;
    sr->tileX = true;
    o->SetPosition({0, l.y, 0});
  }
  for (int i = 0; i < 6; ++i) {
    GameObject* c = Sprite(bg, "Cloud", std::string(i % 2 ? "bg.cloud.1" : "bg.cloud.0") + ctx.artSuffix, -98);
    c->GetComponent<SpriteRenderer>()->parallax = 0.25f;
    c->SetPosition({i * 9.0f + 2, 13.5f + (i % 3), 0});
  }
}

void BuildCamera(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  GameObject* cam = e.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<Camera2D>();
  if (ctx.artSuffix.empty()) {
    c2->background = Tint::Rgb(104, 174, 228);
    c2->backgroundBottom = Tint::Rgb(196, 228, 240);
  } else {
    c2->background = Tint::Rgb(40, 30, 70);
    c2->backgroundBottom = Tint::Rgb(170, 96, 120);
  }
  cam->AddComponent<PixelPerfectCamera>();
  auto* cc = cam->AddComponent<CameraController>();
  cc->Target = ctx.player;
  cc->LevelBounds = Rect{0, 0, static_cast<float>(ctx.map->width), static_cast<float>(ctx.map->height)};
  ctx.camera = cam;
}

}  // namespace

LevelContext BuildLevel(Engine& e, const std::string& mapPath) {
  RegisterBuiltins();
  RegisterRunFactories();
  RegisterCombatFactories();
  TiledResult res = LoadTiledMap(mapPath);
  if (!res.Ok()) throw res.error;
  // The map must outlive the build: keep it with the scene.
  static std::map<std::string, TiledMap> maps;
  maps[mapPath] = std::move(*res.map);
  LevelContext ctx;
  ctx.engine = &e;
  ctx.map = &maps[mapPath];
  SetupLayerMatrix(e);
  {
    // "meadow" (the default) or "dusk": the dusk art carries a ".dusk" suffix.
    PropertyReader mp(*ctx.map);
    std::string look = mp.StringOr("backdrop", "meadow");
    if (look == "dusk") ctx.artSuffix = ".dusk";
    else if (look != "meadow") throw mp.Error("backdrop", "expected \"meadow\" or \"dusk\", got \"" + look + "\"");
  }
  BuildBackdrop(ctx);
  BuildTiles(ctx);
  for (const ObjectLayer& layer : ctx.map->objectLayers)
    for (const TiledObject& o : layer.objects) {
      PropertyReader r(*ctx.map, o);
      auto it = Factories().find(o.type);
      if (o.type.empty() || o.type[0] == '#' || it == Factories().end()) {
        MapError err = r.Error("type", "unknown prefab \"" + o.type + "\"");
        throw err;
      }
      it->second(ctx, o, r);
      for (const std::string& u : r.Unknown())
        Debug::LogWarning(mapPath + ": object \"" + o.name + "\": property \"" + u + "\" is not used");
    }
  if (!ctx.player) throw MapError(mapPath, "the map has no \"player\" object");
  BuildCamera(ctx);
  AttachRun(ctx);
  return ctx;
}

}  // namespace tazu
