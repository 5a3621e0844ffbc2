#include "combat/MobExp.h"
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

constexpr EnemySettings kWalker{"Walker", "walker", 4, {0.8f, 0.9f}, 0.45f, 20, 5, {6, 4}, true};
constexpr EnemySettings kFlyer{"Flyer", "flyer", 6, {0.8f, 0.6f}, 0, 10, 4, {0, 0}, false};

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
  AddAnimatedSprite(*m, s.sprite, 2, static_cast<float>(s.fps))->offset = {0, -s.lift};
  auto* death = m->AddComponent<FeedbackPlayer>();
  death->items.push_back(FeedbackSound{"sfx_kill", 0.8f});
  if (s.smokeOnDeath) death->items.push_back(FeedbackParticles{"smoke.0", 6, 2, 0.4f});
  h->DeathFeedbacks = death;
  // What every monster gets on top of its kind ("#mob": experience, and what others add).
  ctx.lastObject = m;
  if (auto hook = Factories().find("#mob"); hook != Factories().end()) hook->second(ctx, o, r);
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
}

}  // namespace tazu
