/*
 * Builds the templates of the final boss and his three shots. ShotPrefab holds what the shots have
 * in common, and their makers supply the sprite, box, lift, damage and life. MakeFinalBossPrefab
 * starts from the shared arena boss and adds a BossFinalPattern, which receives the arena bounds,
 * the shots and the feedbacks.
 */
#include "scenes/FinalBoss.h"

#include "combat/BossFinalPattern.h"
#include "combat/Jefes.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/fx/FeedbackPlayer.h"
#include "scenes/LevelBuilder.h"
#include "scenes/WorldObjects.h"

namespace tazu {

using namespace tz;

namespace {

// A shot: its sprite centred on the object (raised by `lift` when the art
// stands on its feet), a trigger box, a body moved by BossShot, touch damage.
Prefab ShotPrefab(const char* name, const char* sprite, Vec2 box, float lift, int damage, float life) {
  // The arguments are captured by value because the builder can run after this call has returned.
  // For name and sprite that copies just the pointer, so pass string literals.
  return MakePrefab(name, [=](GameObject& o) {
    o.SetLayer(kLayerHazards);
    auto* sr = o.AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = 6;
    sr->offset = {0, -lift};
    auto* col = o.AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = box;
    o.AddComponent<Body2D>();
    o.AddComponent<BossShot>()->life = life;
    auto* dmg = o.AddComponent<DamageOnTouch>();
    dmg->DamageCaused = damage;
    dmg->TargetLayerMask = 1u << kLayerPlayer;
    dmg->DamageCausedKnockbackForce = {6, 4};
  });
}

// Adds a new player on each call, so the boss carries separate ones for the roar and the slam,
// told apart by the pattern's pointers.
FeedbackPlayer* Feedback(GameObject& o, std::initializer_list<FeedbackItem> items) {
  auto* f = o.AddComponent<FeedbackPlayer>();
  for (const FeedbackItem& i : items) f->items.push_back(i);
  return f;
}

}  // namespace

// The last two numbers are damage, then life: the wave deals 6 with a life of 4.
Prefab MakeBossBoltPrefab() { return ShotPrefab("BossBolt", "boss2.bolt", {0.6f, 0.4f}, 0, 5, 5); }
Prefab MakeBossWavePrefab() { return ShotPrefab("BossWave", "boss2.wave", {0.8f, 0.5f}, 0.3125f, 6, 4); }
Prefab MakeBossOrbPrefab() { return ShotPrefab("BossOrb", "boss2.orb", {0.4f, 0.4f}, 0, 5, 4); }

Prefab MakeFinalBossPrefab(int bossId, float minX, float maxX, float ceilingY, int health) {
  ArenaBossLooks looks;
  looks.sprite = "boss2.idle.0";
  looks.box = {2.0f, 2.3f};
  looks.touchDamage = 8;
  looks.theme = BossCode::kFinalBossTheme;
  looks.titleKey = "boss_shadow_king";
  // The lambda copies looks as it stands here, so fields must be set before this call; box.y
  // reaches the tell mark as 2.3.
  return MakeArenaBoss(bossId, health, looks, [=](GameObject& o, Health* h, SpriteRenderer* sr) {
    auto* pat = o.AddComponent<BossFinalPattern>();
    pat->_minX = minX;
    pat->_maxX = maxX;
    pat->_ceilingY = ceilingY;
    pat->_bolt = MakeBossBoltPrefab();
    pat->_wave = MakeBossWavePrefab();
    pat->_orb = MakeBossOrbPrefab();
    pat->_health = h;
    pat->_sprite = sr;
    pat->_roarFeed = Feedback(o, {FeedbackCameraShake{0.5f, 1.0f}, FeedbackSound{"sfx_meteor", 1},
                                  FeedbackFlash{Tint{1, 0.3f, 0.3f, 0.35f}, 0.3f}});
    pat->_slamFeed = Feedback(o, {FeedbackCameraShake{0.25f, 0.7f}, FeedbackSound{"sfx_hit", 1},
                                  FeedbackParticles{"smoke.0", 8, 3, 0.5f}});
    pat->_tellFeed = MakeBossTellFeedback(o);
    pat->_tellMark = MakeBossTellMark(o, looks.box.y);
    // Looked up, not added: the touch damage must already be on the object when MakeArenaBoss
    // calls this builder.
    pat->_touch = o.GetComponent<DamageOnTouch>();
  });
}

}  // namespace tazu
