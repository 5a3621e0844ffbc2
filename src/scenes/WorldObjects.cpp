#include "scenes/WorldObjects.h"

#include "combat/BossPattern.h"
#include "combat/Jefes.h"
#include "combat/LevelObjectPrefabs.h"
#include "combat/MobExperiencia.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/fx/FeedbackPlayer.h"
#include "scenes/CombatWiring.h"
#include "scenes/UiBuilder.h"
#include "scenes/prefabs/Prefabs.h"

namespace tazu {

using namespace tz;

namespace {

// The exit portal opens the arena's far door (the BossGlobal wall) when it
// appears, after a fight or on a later visit.
class PortalOpensWay : public Component {
 public:
  // With no BossGlobal registered there is no wall to open, and the portal only writes its log
  // line.
  void Start() override {
    if (BossGlobal* g = BossGlobal::_instance.Get()) g->DestruyeBoss();
    Debug::Log("portal abierto");
  }
};


// A health bar for the boss: a canvas named "HealthBar|Jefe" + id (the boss
// removes it by that name) with a fill that follows the boss's health. One
// strip at the top, under the banner and the HUD's timer, right of its
// experience line and clear of the touch buttons at the bottom: the boss's
// name and its bar on a dark plate.
void BuildBossBar(Engine& e, Health* h, int bossId, const std::string& titleKey) {
  GameObject* canvas = MakeCanvas(e, BossCode::HealthBarName(bossId), 12);
  MakeImage(canvas, "Plate", "", 200, 42, 180, 16)->color = Tint{0.08f, 0.06f, 0.11f, 0.7f};
  Localize(MakeLabel(canvas, "Name", 204, 45, 66, 10, "", 1, TextAlign::Left, Tint::White()), titleKey);
  MakeImage(canvas, "Frame", "bar.boss.frame", 272, 46, 104, 8);
  Image* fill = MakeImage(canvas, "Fill", "bar.boss.fill", 273, 47, 102, 6);
  fill->fillMode = FillMethod::Horizontal;
  Ref<Image> ref(fill);
  h->AddOnHealthChanged([ref](int cur, int max) {
    if (Image* i = ref.Get()) i->SetFillAmount(max > 0 ? static_cast<float>(cur) / static_cast<float>(max) : 0);
  });
}

}  // namespace

Prefab ArenaPortalPrefab() {
  Prefab base = MakePortalPrefab();
  return MakePrefab("Portal", [base](GameObject& o) {
    base->build(o);
    o.AddComponent<PortalOpensWay>();
  });
}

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
    // However fast the hits come, a boss takes one every kBossHitGap: its
    // fight keeps its length.
    Ref<Health> hr(h);
    h->AddOnHit([hr] {
      if (Health* b = hr.Get(); b && !b->isDead()) {
        b->DamageDisabled();
        b->CancelInvoke("DamageEnabled");
        b->Invoke("DamageEnabled", kBossHitGap);
      }
    });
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
    BuildBossBar(o.engine(), h, bossId, looks.titleKey);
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
    pat->_tellFeed = MakeBossTellFeedback(o);
    pat->_tellMark = MakeBossTellMark(o, ArenaBossLooks{}.box.y);
  });
}

FeedbackPlayer* MakeBossTellFeedback(GameObject& o) {
  return Feedback(o, {FeedbackSound{"sfx_tell", 0.9f}, FeedbackParticles{"hit.1", 6, 2, 0.4f}});
}

GameObject* MakeBossTellMark(GameObject& o, float height) {
  GameObject* mark = o.engine().CreateObject("TellMark", &o);
  mark->SetLocalPosition({0, height + 0.5f, 0});
  AddSprite(*mark, "boss.tell", 7);
  mark->SetActive(false);
  return mark;
}

void RegisterWorldObjectFactories() {
  auto& f = Factories();
  // Monsters with a "Drops" property drop that many coins when they die
  // (MobExperiencia gives the experience and the drops in one call).
  if (auto mob = f.find("#mob"); mob != f.end()) {
    // Copied before the entry is overwritten, so the new factory can still call the old one.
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
      // One list entry per coin, so 3 gives three coin templates. The range check above keeps a
      // negative count from becoming a huge size_t here.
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
