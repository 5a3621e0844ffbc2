#include "combat/EnemigoPiedra.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/MobExp.h"
#include "core/Personaje.h"
#include "core/TheManager.h"
#include "platform/framework/AIWalk.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

constexpr float kDefaultExp = 10;  // experience a monster gives when its map object names none

constexpr EnemySettings kWalker{"Walker", "walker", 4, {0.8f, 0.9f}, 0.45f, 12, 5, {6, 4}, true};
constexpr EnemySettings kFlyer{"Flyer", "flyer", 6, {0.8f, 0.6f}, 0, 8, 4, {0, 0}, false};

// The stone enemy's tunables; "Health", "Damage", "SpikeHeight", "Range" and
// "Interval" override them.
struct StoneSettings {
  tz::Vec2 collider = {1.1f, 1.2f};
  float lift = 0.6f;           // body centre above the placed point
  int health = 30;
  int damage = 5;
  tz::Vec2 knockback = {7, 4};
  float spikeHeight = 6;       // tiles above its feet the spikes fall from
  float range = 7;             // tiles: how near the player must be
  float interval = 2.5f;       // seconds between spikes
  float minInterval = 1.2f;    // the wind-up (1 s) and the drop must fit in it
};
constexpr StoneSettings kStone{};

// The stone enemy's eye: while the player is within range it winds up and
// asks for a spike (PrepareSpike, which drops it a second later) every
// `interval` seconds.
class StoneWatch : public Component {
 public:
  float range = kStone.range, interval = kStone.interval;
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

// A hit shows on the monster: its sprite turns white for a moment.
class HitFlash : public Component {
 public:
  static constexpr float kDuration = 0.12f;  // seconds
  Ref<SpriteRenderer> sprite;
  void Start() override {
    if (auto* h = gameObject()->GetComponent<Health>()) {
      Ref<HitFlash> self(this);
      h->AddOnHit([self] {
        if (HitFlash* f = self.Get()) f->_left = kDuration;
      });
    }
  }
  void Update() override {
    if (_left > 0) _left -= engine().time().deltaTime;
    if (SpriteRenderer* sr = sprite.Get()) sr->flashWhite = _left > 0;
  }

 private:
  float _left = 0;
};

// Every hit on a monster shows and sounds: the flash, a burst of sparks and a
// thud (the knock comes from the attack's knock-back).
void AddHitFeedback(GameObject& m, SpriteRenderer* sprite) {
  if (auto* h = m.GetComponent<Health>())
    h->DamageFeedbacks = Feedback(m, {FeedbackSound{"sfx_hit", 0.6f}, FeedbackParticles{"hit.0", 5, 3, 0.25f}});
  m.AddComponent<HitFlash>()->sprite = sprite;
}

// What every monster shares: a trigger body on the enemy layer (the player
// passes through and is hurt by the touch), health, damage on touch, its
// animation, a death feedback and the experience it gives. `moves` adds the
// kind's own movement.
GameObject* BuildEnemy(LevelContext& ctx, const TiledObject& o, PropertyReader& r, const EnemySettings& s,
                       const std::function<void(GameObject*)>& moves) {
  GameObject* m = ctx.engine->CreateObject(s.name);
  m->SetLayer(kLayerEnemies);
  m->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, s.lift, 0));
  auto* col = m->AddComponent<Collider2D>();
  col->size = s.collider;
  col->isTrigger = true;
  moves(m);
  auto* h = m->AddComponent<Health>();
  h->InitialHealth = h->MaximumHealth = h->CurrentHealth = r.IntOr("Health", s.health);
  auto* dmg = m->AddComponent<DamageOnTouch>();
  dmg->DamageCaused = r.IntOr("Damage", s.damage);
  dmg->TargetLayerMask = 1u << kLayerPlayer;
  dmg->DamageCausedKnockbackForce = s.knockback;
  SpriteRenderer* look = AddAnimatedSprite(*m, s.sprite, 2, static_cast<float>(s.fps));
  look->offset = {0, -s.lift};
  AddHitFeedback(*m, look);
  auto* death = m->AddComponent<FeedbackPlayer>();
  death->items.push_back(FeedbackSound{"sfx_kill", 0.8f});
  if (s.smokeOnDeath) death->items.push_back(FeedbackParticles{"smoke.0", 6, 2, 0.4f});
  h->DeathFeedbacks = death;
  // What every monster gets on top of its kind ("#mob": experience, and what others add).
  RunHook(ctx, "#mob", m, o, r);
  return m;
}

}  // namespace

void RegisterEnemyPrefabs(std::map<std::string, ObjectFactory>& f) {
  // Every monster gives experience when it dies.
  f["#mob"] = [](LevelContext& ctx, const TiledObject&, PropertyReader& r) {
    GameObject* m = ctx.lastObject;
    Health* h = m ? m->GetComponent<Health>() : nullptr;
    if (!h) return;
    auto* giver = m->AddComponent<MobExp>();
    giver->_cantidadExp = r.FloatOr("Exp", kDefaultExp);
    Ref<MobExp> g(giver);
    h->AddOnDeath([g] {
      if (MobExp* x = g.Get()) x->DarExp();
      if (TheManager* t = TheManager::_instance.Get()) t->ActualizarTextos();
    });
  };
  f["walker"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    BuildEnemy(ctx, o, r, kWalker, [&](GameObject* m) {
      m->AddComponent<CharacterController>();
      m->AddComponent<Character>()->characterType = CharacterType::AI;
      auto* mov = m->AddComponent<CharacterHorizontalMovement>();
      mov->WalkSpeed = r.FloatOr("WalkSpeed", 1.6f);
      m->AddComponent<AIWalk>()->WalkSpeed = mov->WalkSpeed;
    });
  };
  f["flyer"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    BuildEnemy(ctx, o, r, kFlyer, [&](GameObject* m) {
      auto* fly = m->AddComponent<AIFly>();
      fly->Range = r.FloatOr("Range", 3);
      fly->Speed = r.FloatOr("Speed", 2);
      fly->SineAmplitude = 0.3f;
    });
  };
  f["stone_enemy"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    const StoneSettings& s = kStone;
    GameObject* m = ctx.engine->CreateObject("StoneEnemy");
    m->SetLayer(kLayerEnemies);
    Vec3 feet = ObjectPosition(*ctx.map, o);
    m->SetPosition(feet + Vec3(0, s.lift, 0));
    AddBox(*m, s.collider, true);
    auto* h = m->AddComponent<Health>();
    h->InitialHealth = h->MaximumHealth = h->CurrentHealth = r.IntOr("Health", s.health);
    auto* dmg = m->AddComponent<DamageOnTouch>();
    dmg->DamageCaused = r.IntOr("Damage", s.damage);
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = s.knockback;
    auto* sr = AddSprite(*m, "stone.0", 4, {0, -s.lift});
    auto* death = Feedback(*m, {FeedbackSound{"sfx_kill", 0.8f}, FeedbackParticles{"smoke.0", 8, 2, 0.5f}});
    h->DeathFeedbacks = death;
    AddHitFeedback(*m, sr);
    auto* stone = m->AddComponent<EnemigoPiedra>();
    // Its spikes hurt as much as its touch.
    stone->_spikeRight = MakeSpikePrefab(dmg->DamageCaused);
    stone->_sprite = sr;
    float spikeHeight = r.FloatOr("SpikeHeight", s.spikeHeight);
    if (spikeHeight < 1 || spikeHeight > 20) throw r.Error("SpikeHeight", "expected 1 to 20 tiles");
    stone->_yValue = feet.y + spikeHeight;
    auto* watch = m->AddComponent<StoneWatch>();
    watch->range = r.FloatOr("Range", s.range);
    watch->interval = r.FloatOr("Interval", s.interval);
    if (watch->interval < s.minInterval) throw r.Error("Interval", "expected at least 1.2 seconds");
    watch->stone = stone;
    watch->sprite = sr;
    RunHook(ctx, "#mob", m, o, r);
  };
  // One of the stone enemy's falling spikes, placed by itself: it falls from
  // the placed point as soon as the level starts and hurts the player it hits.
  f["spike"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    const int damage = r.IntOr("Damage", kSpikeDamage);
    const float speed = r.FloatOr("Speed", kSpikeFallSpeed);
    if (speed <= 0) throw r.Error("Speed", "expected a positive speed");
    GameObject* s = ctx.engine->Instantiate(MakeSpikePrefab(), ObjectPosition(*ctx.map, o));
    if (!s) return;
    if (auto* d = s->GetComponent<DamageOnTouch>()) d->DamageCaused = damage;
    if (auto* fall = s->GetComponent<FallingSpike>()) fall->fallSpeed = speed;
  };
}

}  // namespace tazu
