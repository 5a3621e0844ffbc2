#include "scenes/WorldObjects.h"

#include "combat/BonusBlockTazu.h"
#include "combat/BossPattern.h"
#include "combat/ColisionDetector.h"
#include "combat/EnemigoPiedra.h"
#include "combat/Jefes.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/MobExperiencia.h"
#include "combat/PlataformaBehavior.h"
#include "combat/Tescripy.h"
#include "core/Personaje.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/MovingPlatform.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "platform/fx/Tween.h"
#include "scenes/CombatWiring.h"
#include "scenes/FinalBoss.h"
#include "scenes/UiBuilder.h"

namespace tazu {

using namespace tz;

namespace {

SpriteRenderer* AddSprite(GameObject& o, const std::string& sprite, int order, Vec2 offset = {0, 0}) {
  auto* sr = o.AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  sr->offset = offset;
  return sr;
}

Collider2D* AddBox(GameObject& o, Vec2 size, bool trigger, Vec2 offset = {0, 0}) {
  auto* c = o.AddComponent<Collider2D>();
  c->size = size;
  c->isTrigger = trigger;
  c->offset = offset;
  return c;
}

FeedbackPlayer* Feedback(GameObject& o, std::initializer_list<FeedbackItem> items) {
  auto* f = o.AddComponent<FeedbackPlayer>();
  for (const FeedbackItem& i : items) f->items.push_back(i);
  return f;
}

bool IsPlayer(Collider2D* other) { return other && other->gameObject()->CompareTag("Player"); }

// The stone enemy's eye: while the player is within range it winds up and
// asks for a spike (PrepareSpike, which drops it a second later) every
// `interval` seconds.
class StoneWatch : public Component {
 public:
  float range = 6, interval = 3;
  Ref<EnemigoPiedra> stone;
  Ref<SpriteRenderer> sprite;
  void Update() override {
    Personaje* p = Personaje::_instance.Get();
    if (!p) return;
    if (auto* h = gameObject()->GetComponent<Health>(); h && h->isDead()) return;
    _t += engine().time().deltaTime;
    float dx = p->gameObject()->position().x - gameObject()->position().x;
    bool near = dx * dx < range * range;
    if (SpriteRenderer* sr = sprite.Get()) sr->sprite = _t > interval - 1.0f && near ? "stone.warn" : "stone.0";
    if (_t < interval) return;
    _t = 0;
    if (!near) return;
    if (EnemigoPiedra* s = stone.Get()) s->PrepareSpike();
  }

 private:
  float _t = 0;
};

// A lever: the player's touch starts its platform once and flips the lever.
class LeverPull : public Component {
 public:
  Ref<PlataformaBehavior> platform;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!IsPlayer(other) || _pulled) return;
    _pulled = true;
    if (PlataformaBehavior* p = platform.Get()) p->PlataformaDoIt();
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) sr->sprite = "lever.on";
  }

 private:
  bool _pulled = false;
};

// A shot at the bonus block releases its item at once (SoltarItem) while hits
// remain; the block then shows as used.
void WireBlockTarget(GameObject* block, BonusBlockTazu* bb) {
  GameObject* target = block->engine().CreateObject("Target", block);
  target->SetLayer(kLayerEnemies);
  target->SetLocalPosition({0.5f, 0.5f, 0});
  AddBox(*target, {1.1f, 1.1f}, true);
  auto* h = target->AddComponent<Health>();
  h->InitialHealth = h->MaximumHealth = h->CurrentHealth = 1000000;
  h->DestroyOnDeath = false;
  Ref<BonusBlockTazu> ref(bb);
  Ref<Health> href(h);
  h->AddOnHit([ref, href] {
    if (Health* hh = href.Get()) hh->SetHealth(hh->MaximumHealth);
    BonusBlockTazu* b = ref.Get();
    if (!b || b->RemainingHits <= 0) return;
    b->SoltarItem();
  });
}

// Keeps a bonus block's look in step with its remaining hits.
class BlockLook : public Component {
 public:
  Ref<BonusBlockTazu> block;
  Ref<SpriteRenderer> sprite;
  void Update() override {
    BonusBlockTazu* b = block.Get();
    SpriteRenderer* sr = sprite.Get();
    if (b && sr) sr->sprite = b->RemainingHits > 0 ? "bonusblock" : "bonusblock.used";
  }
};

// The exit portal opens the arena's far door (the BossGlobal wall) when it
// appears, after a fight or on a later visit.
class PortalOpensWay : public Component {
 public:
  void Start() override {
    if (BossGlobal* g = BossGlobal::_instance.Get()) g->DestruyeBoss();
    Debug::Log("portal abierto");
  }
};

Prefab ArenaPortalPrefab() {
  Prefab base = MakePortalPrefab();
  return MakePrefab("Portal", [base](GameObject& o) {
    base->build(o);
    o.AddComponent<PortalOpensWay>();
  });
}

// The wake-up area also starts the fight a moment after the wake feedback
// (the boss roars first): boss music, then the boss can be hurt.
class WakeStartsFight : public Component {
 public:
  float delay = 1.5f;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!IsPlayer(other)) return;
    if (BossCode* b = BossCode::_instance.Get()) b->Invoke("PlayBossMusic", delay);
  }
};

// A health bar for the boss: a canvas named "HealthBar|Jefe" + id (the boss
// removes it by that name) with a fill that follows the boss's health.
void BuildBossBar(Engine& e, Health* h, int bossId, const std::string& title) {
  GameObject* canvas = MakeCanvas(e, BossCode::HealthBarName(bossId), 12);
  MakeLabel(canvas, "Name", 190, 236, 100, 10, title);
  MakeImage(canvas, "Frame", "bar.frame", 166, 248, 148, 10);
  Image* fill = MakeImage(canvas, "Fill", "bar.fill.hp", 168, 250, 144, 6);
  fill->fillMode = FillMethod::Horizontal;
  Ref<Image> ref(fill);
  h->AddOnHealthChanged([ref](int cur, int max) {
    if (Image* i = ref.Get()) i->SetFillAmount(max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0);
  });
}

}  // namespace

Prefab MakeArenaBoss(int bossId, int health, const ArenaBossLooks& looks, ArenaBossPattern pattern) {
  return MakePrefab("Boss" + std::to_string(bossId), [=](GameObject& o) {
    o.SetLayer(kLayerEnemies);
    AddBox(o, looks.box, true, {0, looks.box.y / 2});
    auto* h = o.AddComponent<Health>();
    h->InitialHealth = h->MaximumHealth = h->CurrentHealth = health;
    h->Invulnerable = true;     // until the fight starts (PlayBossMusic)
    h->DestroyOnDeath = false;  // DestruyeBoss removes it after the defeat
    auto* hurt = Feedback(o, {FeedbackSound{"sfx_hit", 0.7f}, FeedbackParticles{"hit.0", 5, 2.5f, 0.3f}});
    h->DamageFeedbacks = hurt;
    auto* dmg = o.AddComponent<DamageOnTouch>();
    dmg->DamageCaused = looks.touchDamage;
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = {9, 6};
    auto* sr = AddSprite(o, looks.sprite, 5);
    auto* wake = Feedback(o, {FeedbackCameraShake{0.3f, 0.6f}, FeedbackSound{"sfx_meteor", 1}, FeedbackLog{"jefe ruge"}});
    auto* boss = o.AddComponent<BossCode>();
    boss->_bossId = bossId;
    boss->_portal = ArenaPortalPrefab();
    boss->_wakeFeed = wake;
    boss->_health = h;
    boss->_tema = looks.theme;
    if (pattern) pattern(o, h, sr);
    BuildBossBar(o.engine(), h, bossId, looks.title);
    auto* death = Feedback(o, {FeedbackCameraShake{0.4f, 0.8f}, FeedbackParticles{"smoke.0", 16, 4, 0.8f},
                               FeedbackSound{"sfx_kill", 1}});
    h->DeathFeedbacks = death;
    Ref<BossCode> ref(boss);
    h->AddOnDeath([ref] {
      if (BossCode* b = ref.Get()) {
        b->BossDerrotado();
        b->Invoke("DestruyeBoss", 1.0f);
      }
      if (TheManager* t = TheManager::_instance.Get()) t->ActualizarTextos();
    });
  });
}

Prefab MakeArenaBossPrefab(int bossId, float minX, float maxX, float stoneY, int health) {
  return MakeArenaBoss(bossId, health, {}, [=](GameObject& o, Health* h, SpriteRenderer* sr) {
    auto* pat = o.AddComponent<BossPattern>();
    pat->_minX = minX;
    pat->_maxX = maxX;
    pat->_stoneY = stoneY;
    pat->_stone = MakeSpikePrefab();
    pat->_health = h;
    pat->_sprite = sr;
  });
}

void RegisterWorldObjectFactories() {
  auto& f = Factories();
  if (f.count("stone_enemy")) return;

  f["stone_enemy"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* m = ctx.engine->CreateObject("StoneEnemy");
    m->SetLayer(kLayerEnemies);
    Vec3 feet = ObjectPosition(*ctx.map, o);
    m->SetPosition(feet + Vec3(0, 0.6f, 0));
    AddBox(*m, {1.1f, 1.2f}, true);
    auto* h = m->AddComponent<Health>();
    h->InitialHealth = h->MaximumHealth = h->CurrentHealth = r.IntOr("Health", 30);
    auto* dmg = m->AddComponent<DamageOnTouch>();
    dmg->DamageCaused = r.IntOr("Damage", 5);
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = {7, 4};
    auto* sr = AddSprite(*m, "stone.0", 4, {0, -0.6f});
    auto* death = Feedback(*m, {FeedbackSound{"sfx_kill", 0.8f}, FeedbackParticles{"smoke.0", 8, 2, 0.5f}});
    h->DeathFeedbacks = death;
    auto* stone = m->AddComponent<EnemigoPiedra>();
    stone->_spikeRight = MakeSpikePrefab();
    stone->_sprite = sr;
    float spikeHeight = r.FloatOr("SpikeHeight", 6);
    if (spikeHeight < 1 || spikeHeight > 20) throw r.Error("SpikeHeight", "expected 1 to 20 tiles");
    stone->_yValue = feet.y + spikeHeight;
    auto* watch = m->AddComponent<StoneWatch>();
    watch->range = r.FloatOr("Range", 7);
    watch->interval = r.FloatOr("Interval", 2.5f);
    if (watch->interval < 1.2f) throw r.Error("Interval", "expected at least 1.2 seconds");
    watch->stone = stone;
    watch->sprite = sr;
    ctx.lastObject = m;
    if (auto hook = Factories().find("#mob"); hook != Factories().end()) hook->second(ctx, o, r);
  };

  f["bonus_block"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    // The object marks the block's bottom-centre cell; the block fills that tile.
    Vec3 p = ObjectPosition(*ctx.map, o);
    GameObject* b = ctx.engine->CreateObject(o.name.empty() ? "BonusBlock" : o.name);
    b->SetLayer(kLayerPlatforms);
    b->SetPosition({p.x - 0.5f, p.y, 0});
    std::string item = r.StringOr("Item", "coin");
    Prefab prefab;
    if (item == "coin") prefab = MakeDropCoinPrefab();
    else if (item == "potion") prefab = MakePotionPrefab(r.FloatOr("Amount", 0.5f));
    else throw r.Error("Item", "expected \"coin\" or \"potion\", got \"" + item + "\"");
    AddBox(*b, {1, 1}, false, {0.5f, 0.5f});
    auto* bb = b->AddComponent<BonusBlockTazu>();
    bb->ItemToSpawn = prefab;
    int hits = r.IntOr("Hits", 3);
    if (hits < 1 || hits > 10) throw r.Error("Hits", "expected 1 to 10");
    bb->NumberOfAllowedHits = bb->RemainingHits = hits;
    bb->ItemSpawnDestination = {0.5f, 0.6f, 0};
    auto* sr = AddSprite(*b, "bonusblock", 3);
    auto* look = b->AddComponent<BlockLook>();
    look->block = bb;
    look->sprite = sr;
    WireBlockTarget(b, bb);
  };

  f["lever_platform"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    // A platform that waits for its lever; the lever stands LeverDx, LeverDy
    // tiles from the platform's start.
    Engine& e = *ctx.engine;
    Vec3 pos = ObjectPosition(*ctx.map, o);
    GameObject* p = e.CreateObject(o.name.empty() || o.name == o.type ? "LeverPlatform" : o.name);
    p->SetLayer(kLayerPlatforms);
    p->SetPosition(pos + Vec3(1, -0.2f, 0));
    AddBox(*p, {3, 0.6f}, false);
    auto* mp = p->AddComponent<MovingPlatform>();
    std::string path = r.String("Path");
    float dx = 0, dy = 0;
    char comma = 0;
    if (std::sscanf(path.c_str(), "%f%c%f", &dx, &comma, &dy) != 3 || comma != ',')
      throw r.Error("Path", "expected \"dx,dy\", got \"" + path + "\"");
    mp->PathElements = {{0, 0, 0}, {dx, dy, 0}};
    mp->Speed = r.FloatOr("Speed", 2);
    mp->CanMove = false;
    AddSprite(*p, "platform.moving", 0, {-1.5f, -0.3f});
    auto* pb = p->AddComponent<PlataformaBehavior>();
    pb->_movingPlatform = mp;
    pb->_comportamiento = "lever";

    GameObject* lever = e.CreateObject("Lever");
    lever->SetPosition(pos + Vec3(r.FloatOr("LeverDx", -2), r.FloatOr("LeverDy", 0), 0));
    AddBox(*lever, {0.8f, 1.2f}, true, {0, 0.6f});
    AddSprite(*lever, "lever.off", 3);
    auto* cd = lever->AddComponent<ColisionDetector>();
    cd->_feeds = {Feedback(*lever, {FeedbackLog{"palanca 0"}}), Feedback(*lever, {FeedbackLog{"palanca 1"}}),
                  Feedback(*lever, {FeedbackSound{"sfx_chest", 0.8f}, FeedbackParticles{"sparkle.1", 6, 2, 0.4f}})};
    lever->AddComponent<LeverPull>()->platform = pb;
  };

  f["sign"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    // A signpost carrying the test component (it only grows its number).
    GameObject* s = ctx.engine->CreateObject("Sign");
    s->SetPosition(ObjectPosition(*ctx.map, o));
    AddSprite(*s, "deco.sign", -1, {-0.375f, 0.875f});
    s->AddComponent<Tescripy>();
  };

  f["boss_arena"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    // The rectangle is the arena: its floor is the bottom edge, a door on
    // either side. Entering closes the door behind the player; the zone
    // spawns the boss (or only the portal once beaten) at the anchor.
    Engine& e = *ctx.engine;
    WorldRect wr = ObjectWorldRect(*ctx.map, o);
    const float left = wr.x - wr.width / 2, right = wr.x + wr.width / 2, floor = wr.y - wr.height / 2;
    const int bossId = r.IntOr("BossId", 1);
    if (bossId < 1) throw r.Error("BossId", "expected a boss id of 1 or more");
    const int health = r.IntOr("Health", 160);
    if (health < 1) throw r.Error("Health", "expected a positive health");
    // Which boss waits here: the ogre of the first world or the shadow king.
    const std::string kind = r.StringOr("Kind", "ogre");
    if (kind != "ogre" && kind != "king") throw r.Error("Kind", "expected \"ogre\" or \"king\", got \"" + kind + "\"");

    auto wall = [&](const char* name, float x) {
      GameObject* w = e.CreateObject(name);
      w->SetLayer(kLayerPlatforms);
      w->SetPosition({x, floor + wr.height / 2, 0});
      AddBox(*w, {1, wr.height}, false);
      return w;
    };
    // Left: the closing door (a solid wall shown once the player is in) and
    // its art sliding down.
    GameObject* closed = wall("BossDoorClosed", left + 0.5f);
    closed->SetActive(false);
    GameObject* doorArt = e.CreateObject("BossDoor");
    AddSprite(*doorArt, "door.boss", 4, {-0.5f, 0});
    const Vec3 doorDown{left + 0.5f, floor, 0}, doorUp{left + 0.5f, floor + wr.height, 0};
    doorArt->SetPosition(doorUp);
    auto* slide = doorArt->AddComponent<TweenAnimation>();
    slide->id = PuertaJefe::kTweenArriba;
    slide->type = TweenType::Move;
    slide->fromVec = doorUp;
    slide->toVec = doorDown;
    slide->duration = 0.4f;
    slide->ease = Ease::OutQuad;
    GameObject* doorTrigger = e.CreateObject("BossDoorTrigger");
    doorTrigger->SetPosition({left + 3, floor + wr.height / 2, 0});
    AddBox(*doorTrigger, {1, wr.height}, true);
    auto* door = doorTrigger->AddComponent<PuertaJefe>();
    door->_openOrClose = PuertaJefe::kOpen;
    door->_dgAnim = doorArt;
    door->_puertaCerrada = closed;

    // Right: the way out, a wall that the portal removes.
    GameObject* exit = wall("BossExit", right - 0.5f);
    exit->AddComponent<BossGlobal>();
    AddSprite(*exit, "door.boss", 4, {-0.5f, -wr.height / 2});

    GameObject* anchor = e.CreateObject("BossAnchor");
    anchor->SetPosition({right - 4, floor, 0});

    GameObject* wakeArea = e.CreateObject("BossWake");
    wakeArea->SetPosition({left + 6, floor + wr.height / 2, 0});
    AddBox(*wakeArea, {1, wr.height}, true);
    wakeArea->AddComponent<WakeStartsFight>();
    wakeArea->AddComponent<DespiertaJefe>();
    wakeArea->SetActive(false);

    GameObject* zoneObj = e.CreateObject("BossZone");
    zoneObj->SetPosition({left + 4, floor + wr.height / 2, 0});
    AddBox(*zoneObj, {1, wr.height}, true);
    auto* zone = zoneObj->AddComponent<ZonaBoss>();
    zone->_ppId = bossId;
    zone->_boss = kind == "king" ? MakeFinalBossPrefab(bossId, left + 2, right - 2, floor + wr.height - 1, health)
                                 : MakeArenaBossPrefab(bossId, left + 2, right - 2, floor + wr.height - 1, health);
    zone->_portal = ArenaPortalPrefab();
    zone->_padre = anchor;
    zone->_activador = zoneObj;
    zone->_despiertaJefe = wakeArea;
    zone->_tipo = "jefe";
  };

  // Monsters with a "Drops" property drop that many coins when they die
  // (MobExperiencia gives the experience and the drops in one call).
  if (auto mob = f.find("#mob"); mob != f.end()) {
    ObjectFactory inner = mob->second;
    mob->second = [inner](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
      int drops = r.IntOr("Drops", 0);
      if (drops < 0 || drops > 10) throw r.Error("Drops", "expected 0 to 10 coins");
      if (drops == 0) {
        inner(ctx, o, r);
        return;
      }
      GameObject* m = ctx.lastObject;
      if (!m) return;
      auto* giver = m->AddComponent<MobExperiencia>();
      giver->_cantidadExp = r.FloatOr("Exp", 10);
      giver->_drops.assign(static_cast<size_t>(drops), MakeDropCoinPrefab());
      if (auto* h = m->GetComponent<Health>()) {
        Ref<MobExperiencia> g(giver);
        h->AddOnDeath([g] {
          if (MobExperiencia* x = g.Get()) x->DropAndExp();
          if (TheManager* t = TheManager::_instance.Get()) t->ActualizarTextos();
        });
      }
    };
  }
}

}  // namespace tazu
