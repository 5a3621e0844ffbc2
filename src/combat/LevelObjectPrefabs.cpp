/*
 * Builds the templates for level objects and drives the falling spike. Each Make function returns
 * a prefab whose lambda adds the components and wires them to each other, so a component must be
 * added before another is given its pointer. Spikes start with a downward speed that FallingSpike
 * then controls through hanging, falling and landing. A boss links its health to BossCode, so that
 * its death starts the portal, the save and the removal.
 */
#include "combat/LevelObjectPrefabs.h"

#include <string>

#include "combat/Jefes.h"
#include "combat/Pocion.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/AIWalk.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"

namespace tazu {

using tz::GameObject;
using tz::Vec2;

namespace {

// Sprites are 16 pixels per world unit, pivoted at their feet; the renderer
// draws at the object's position + offset, the colliders are centred on it.
tz::SpriteRenderer* AddSprite(GameObject& o, const char* sprite, float halfHeight, int order) {
  auto* sr = o.AddComponent<tz::SpriteRenderer>();
  sr->sprite = sprite;
  // Moves the feet pivot from the object's centre to the collider's bottom edge; a potion 0.625
  // high needs 0.3125.
  sr->offset = {0, -halfHeight};
  sr->sortingOrder = order;
  return sr;
}


}  // namespace

// --- FallingSpike ---

void FallingSpike::Start() {
  // Looked up once and kept; without a body Update returns at once and the spike never falls.
  _body = gameObject()->GetComponent<tz::Body2D>();
  if (!_body) tz::Debug::Log("FallingSpike on \"" + gameObject()->name() + "\" has no Body2D");
  else if (hang > 0) _body->velocity = Vec2{0, 0};
}

void FallingSpike::Update() {
  if (!_body) return;
  // With hang at 0 this is false from the first frame, and the spike falls straight away.
  if (_hung < hang) {
    _hung += engine().time().deltaTime;
    // On the frame the time runs out the fall speed is set and the blink turned off together, so
    // the sprite does not stay white on the way down.
    const bool falling = _hung >= hang;
    _body->velocity = falling ? Vec2{0, -fallSpeed} : Vec2{0, 0};
    if (auto* sr = gameObject()->GetComponent<tz::SpriteRenderer>())
      sr->flashWhite = !falling && static_cast<int>(_hung * 10) % 2 == 0;
    // Leaves before the landing test, so a spike that is still hanging cannot shatter.
    return;
  }
  const tz::MoveResult& landed = _body->lastMove();
  if (landed.below) {
    // The player's body is solid, so a spike comes to rest on a head without
    // its trigger ever overlapping it: what it lands on is what it hits.
    if (landed.ground)
      if (auto* d = gameObject()->GetComponent<tz::DamageOnTouch>()) d->Colliding(landed.ground);
    // Played before the object is switched off, while it is still active.
    if (auto* f = gameObject()->GetComponent<tz::FeedbackPlayer>()) f->PlayFeedbacks();
    gameObject()->SetActive(false);
    return;
  }
  // Set again each frame so that the fall keeps its steady speed whatever else has changed the
  // velocity.
  _body->velocity = Vec2{0, -fallSpeed};
}

// --- templates ---

tz::Prefab MakePotionPrefab(float amount) {
  // The amount is captured by value, because the lambda outlives this call.
  return tz::MakePrefab("Potion", [amount](GameObject& o) {
    o.SetLayer(kLayerPickups);
    AddSprite(o, "potion", 0.3125f, 5);
    auto* col = o.AddComponent<tz::Collider2D>();
    col->isTrigger = true;
    col->size = {0.5f, 0.625f};
    auto* feed = o.AddComponent<tz::FeedbackPlayer>();
    feed->items.push_back(tz::FeedbackSound{"sfx_pickup", 1});
    auto* p = o.AddComponent<Pocion>();
    p->_cantidadVida = amount;
    p->_RecoverFeedbacks = feed;
  });
}

tz::Prefab MakeSpikePrefab(int damage) {
  return tz::MakePrefab("Spike", [damage](GameObject& o) {
    o.SetLayer(kLayerHazards);
    AddSprite(o, "spike.fall", 0.375f, 6);
    auto* col = o.AddComponent<tz::Collider2D>();
    col->isTrigger = true;
    col->size = {0.375f, 0.75f};
    auto* body = o.AddComponent<tz::Body2D>();
    body->velocity = Vec2{0, -kSpikeFallSpeed};
    o.AddComponent<FallingSpike>();
    auto* dmg = o.AddComponent<tz::DamageOnTouch>();
    dmg->DamageCaused = damage;
    // The mask has one bit per layer, so the spike hurts the player's layer and no other.
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    // It breaks where it lands.
    auto* shatter = o.AddComponent<tz::FeedbackPlayer>();
    shatter->items.push_back(tz::FeedbackParticles{"dust.0", 5, 2.5f, 0.35f});
    shatter->items.push_back(tz::FeedbackSound{"sfx_hit", 0.5f});
  });
}

tz::Prefab MakePortalPrefab() {
  return tz::MakePrefab("Portal", [](GameObject& o) {
    tz::AddAnimatedSprite(o, "portal", 2, 6, 4);
  });
}

tz::Prefab MakeBossPrefab(int bossId) {
  return tz::MakePrefab("Boss" + std::to_string(bossId), [bossId](GameObject& o) {
    o.SetLayer(kLayerEnemies);
    auto* col = o.AddComponent<tz::Collider2D>();
    col->size = {1.8f, 1.9f};
    col->isTrigger = true;  // the player passes through and is hurt by the touch
    o.AddComponent<tz::CharacterController>();
    auto* ch = o.AddComponent<tz::Character>();
    ch->characterType = tz::CharacterType::AI;
    auto* mov = o.AddComponent<tz::CharacterHorizontalMovement>();
    mov->WalkSpeed = 1.2f;
    auto* ai = o.AddComponent<tz::AIWalk>();
    // Copied from the movement component so that the AI and the movement agree on one speed.
    ai->WalkSpeed = mov->WalkSpeed;

    auto* h = o.AddComponent<tz::Health>();
    // All three are set together so the boss starts at full health.
    h->InitialHealth = h->MaximumHealth = h->CurrentHealth = kBossHealth;
    h->Invulnerable = true;      // until the fight starts (PlayBossMusic)
    h->DestroyOnDeath = false;   // DestruyeBoss removes it after the defeat

    auto* dmg = o.AddComponent<tz::DamageOnTouch>();
    dmg->DamageCaused = 10;
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = {8, 5};

    // The offset is half the collider's height of 1.9, which puts the feet on its bottom edge;
    // change both together.
    tz::AddAnimatedSprite(o, "boss.idle", 2, 3, 5)->offset = {0, -0.95f};

    auto* wake = o.AddComponent<tz::FeedbackPlayer>();
    wake->items.push_back(tz::FeedbackCameraShake{0.3f, 0.6f});
    wake->items.push_back(tz::FeedbackSound{"sfx_hit", 1});

    auto* boss = o.AddComponent<BossCode>();
    boss->_bossId = bossId;
    boss->_portal = MakePortalPrefab();
    boss->_wakeFeed = wake;
    boss->_health = h;

    // The callback holds a Ref instead of the raw pointer and checks it on death, in case the boss
    // component is already gone.
    tz::Ref<BossCode> ref(boss);
    h->AddOnDeath([ref] {
      if (BossCode* b = ref.Get()) {
        b->BossDerrotado();
        // The delay keeps the beaten boss in the scene for a second after the portal appears. The
        // string must match the name bound in BossCode's constructor.
        b->Invoke("DestruyeBoss", 1.0f);
      }
    });
  });
}

}  // namespace tazu
