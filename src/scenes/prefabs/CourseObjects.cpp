#include <cmath>
#include <cstdio>
#include <sstream>

#include "combat/BonusBlockTazu.h"
#include "combat/ColisionDetector.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/PlataformaBehavior.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Health.h"
#include "platform/framework/MovingPlatform.h"
#include "platform/fx/FeedbackPlayer.h"
#include "scenes/CombatWiring.h"
#include "scenes/SpriteArt.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// A lever: the player's touch starts its platform once and flips the lever.
class LeverPull : public Component {
 public:
  Ref<PlataformaBehavior> platform;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!IsPlayer(other) || _pulled) return;
    // Set for good, so later touches neither start the platform again nor flip the lever back.
    _pulled = true;
    if (PlataformaBehavior* p = platform.Get()) p->PlataformaDoIt();
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) sr->sprite = "lever.on";
  }

 private:
  bool _pulled = false;
};

// A checkpoint's flag shows it was reached: the grey flag at the foot of the
// pole runs up red (a few frames), with a sound and sparkles, and stays up.
class CheckpointFlag : public Component {
 public:
  static constexpr int kFrames = 4;          // checkpoint.rise.0 .. 3, then checkpoint.on
  static constexpr float kFrameSeconds = 0.08f;
  Ref<CheckPoint> checkpoint;
  Ref<SpriteRenderer> flag;
  Ref<FeedbackPlayer> reachedFx;

  bool raised() const { return _frame >= 0; }

  void OnTriggerEnter2D(Collider2D* other) override {
    if (IsPlayer(other)) _touched = true;
  }
  void Update() override {
    CheckPoint* cp = checkpoint.Get();
    // Touched and made current (a checkpoint behind the current one is not).
    if (!raised() && _touched && cp && cp->activated) {
      _frame = 0;
      _t = 0;
      if (FeedbackPlayer* f = reachedFx.Get()) f->PlayFeedbacks();
      Show();
    }
    _touched = false;
    if (!raised() || _frame > kFrames) return;
    _t += engine().time().deltaTime;
    while (_t >= kFrameSeconds && _frame <= kFrames) {
      _t -= kFrameSeconds;
      ++_frame;
      Show();
    }
  }

 private:
  void Show() {
    if (SpriteRenderer* sr = flag.Get())
      sr->sprite = _frame < kFrames ? "checkpoint.rise." + std::to_string(_frame) : "checkpoint.on";
  }
  bool _touched = false;
  int _frame = -1;  // -1: down; 0..kFrames-1 rising; kFrames and up: at the top
  float _t = 0;
};

// A shot at the bonus block releases its item at once (SoltarItem) while hits
// remain; the block then shows as used.
void WireBlockTarget(GameObject* block, BonusBlockTazu* bb) {
  // The block itself is on the platform layer, so a child on the enemy layer takes the hits. Its
  // 1.1 box is centred on the 1 x 1 block and stands out 0.05 tiles on each side, in front of the
  // solid face.
  GameObject* target = block->engine().CreateObject("Target", block);
  target->SetLayer(kLayerEnemies);
  target->SetLocalPosition({0.5f, 0.5f, 0});
  AddBox(*target, {1.1f, 1.1f}, true);
  auto* h = target->AddComponent<Health>();
  h->InitialHealth = h->MaximumHealth = h->CurrentHealth = 1000000;
  h->DestroyOnDeath = false;
  Ref<BonusBlockTazu> ref(bb);
  Ref<Health> href(h);
  // Health is refilled before the used-up check, so the target does not wear down even when an
  // empty block goes on being hit.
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
  // Reads the count each frame instead of waiting for an event, so the look is right whichever way
  // a hit was spent.
  void Update() override {
    BonusBlockTazu* b = block.Get();
    SpriteRenderer* sr = sprite.Get();
    if (b && sr) sr->sprite = b->RemainingHits > 0 ? "bonusblock" : "bonusblock.used";
  }
};

// The map's name for the board, else "MovingPlatform" + its tile column, so a
// script can tell the boards apart; the level's first unnamed board keeps the
// bare name that scripts already wait on.
std::string MovingPlatformName(LevelContext& ctx, const TiledObject& o) {
  if (!o.name.empty() && o.name != o.type) return o.name;
  const std::string bare = "MovingPlatform";
  if (!ctx.engine->Find(bare)) return bare;
  // With 16-pixel tiles, an object at x = 320 is in column 20 and becomes "MovingPlatform20". A
  // tile width of 0 gives column 0 rather than a division by zero.
  int column = ctx.map->tileWidth > 0 ? static_cast<int>(o.x / static_cast<float>(ctx.map->tileWidth)) : 0;
  return bare + std::to_string(column);
}

}  // namespace

void RegisterCourseObjectPrefabs(std::map<std::string, ObjectFactory>& f) {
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
      GameObject* flag = SpriteChild(k, "Flag", "checkpoint.off", 2);
      flag->SetLocalPosition({0, -1, 0});
      auto* look = k->AddComponent<CheckpointFlag>();
      look->checkpoint = cp;
      look->flag = flag->GetComponent<SpriteRenderer>();
      look->reachedFx = Feedback(*k, {FeedbackSound{"sfx_checkpoint", 0.8f}, FeedbackParticles{"sparkle.1", 10, 2.5f, 0.6f}});
    }
    ctx.checkpoints.push_back(k);
  };
  f["moving_platform"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* p = ctx.engine->CreateObject(MovingPlatformName(ctx, o));
    p->SetLayer(kLayerPlatforms);
    Vec3 pos = ObjectPosition(*ctx.map, o);
    p->SetPosition(pos + Vec3(1, -0.2f, 0));
    auto* col = p->AddComponent<Collider2D>();
    col->size = {3, 0.6f};
    auto* mp = p->AddComponent<MovingPlatform>();
    mp->PathElements = ParseTileOffsets(r.String("Path"), r, "Path", 2);
    mp->Speed = r.FloatOr("Speed", 2);
    auto* sr = p->AddComponent<SpriteRenderer>();
    sr->sprite = LookVariant(*ctx.engine, "platform.moving", ctx.artSuffix);
    sr->offset = {-1.5f, -0.3f};
  };
  f["finish"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    GameObject* fo = AreaTrigger(ctx, o, "Finish");
    GameObject* arch = SpriteChild(fo, "Arch", "finish", 1);
    arch->SetLocalPosition({0, -ObjectWorldRect(*ctx.map, o).height / 2, 0});
    ctx.finish = fo;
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
    AddSprite(*p, LookVariant(e, "platform.moving", ctx.artSuffix), 0, {-1.5f, -0.3f});
    auto* pb = p->AddComponent<PlataformaBehavior>();
    pb->_movingPlatform = mp;
    pb->_comportamiento = "lever";

    // A lever standing on the board itself rides with it.
    float leverDx = r.FloatOr("LeverDx", -2), leverDy = r.FloatOr("LeverDy", 0);
    const float boardTop = 0.1f;  // the board's top edge above the object's point
    bool onBoard = leverDx >= -0.5f && leverDx <= 2.5f && std::fabs(leverDy - boardTop) <= 0.5f;
    GameObject* lever = e.CreateObject("Lever", onBoard ? p : nullptr);
    lever->SetPosition(pos + Vec3(leverDx, leverDy, 0));
    AddBox(*lever, {0.8f, 1.2f}, true, {0, 0.6f});
    AddSprite(*lever, "lever.off", 3);
    auto* cd = lever->AddComponent<ColisionDetector>();
    cd->_feeds = {Feedback(*lever, {FeedbackLog{"palanca 0"}}), Feedback(*lever, {FeedbackLog{"palanca 1"}}),
                  Feedback(*lever, {FeedbackSound{"sfx_chest", 0.8f}, FeedbackParticles{"sparkle.1", 6, 2, 0.4f}})};
    lever->AddComponent<LeverPull>()->platform = pb;
  };

  f["sign"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader&) {
    // A signpost: decoration only.
    GameObject* s = ctx.engine->CreateObject("Sign");
    s->SetPosition(ObjectPosition(*ctx.map, o));
    AddSprite(*s, "deco.sign", -1, {-0.375f, 0.875f});
  };
}

}  // namespace tazu
