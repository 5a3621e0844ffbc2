#include "presentation/TouchLayout.h"
#include "presentation/TouchButtonsShown.h"
#include "scenes/CombatWiring.h"

#include <algorithm>
#include <array>

#include "combat/CharacterHandleExtraWeapons.h"
#include "combat/Moneda.h"
#include "combat/ProjectileDamage.h"
#include "combat/ProjectileWeaponSecond.h"
#include "combat/SkillButtons.h"
#include "scenes/SkillTreeScreen.h"
#include "combat/spells/CharacterSpells.h"
#include "core/Personaje.h"
#include "core/ProfileKeys.h"
#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/framework/Bounce.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterDash.h"
#include "platform/framework/DamageOnTouch.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/MeleeWeapon.h"
#include "platform/framework/ObjectPooler.h"
#include "platform/framework/Poolable.h"
#include "platform/framework/Projectile.h"
#include "platform/framework/TouchControls.h"
#include "platform/fx/BulletEmitter.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

using namespace tz;

namespace {

constexpr float kMeteorLife = 1.2f;  // seconds a meteor falls before it burns out
constexpr float kBoltSpeed = 12;     // units per second
constexpr float kBoltLife = 4;       // seconds: a bolt the view cannot lose (no camera) still goes
constexpr int kBoltBaseDamage = 4;   // on top of the fire-bolt rule (bonus damage / 3)
// The fire spit's flames: speed x life is its reach (about 7 tiles with the
// emitter's offset), enough to meet a walker before it reaches the character.
constexpr float kSpitSpeed = 12;     // units per second
constexpr float kFlameLife = 0.5f;   // seconds

// A skill projectile's hit: damage set by DamageSkill, a knock-back, and the
// projectile goes away on the hit.
DamageOnTouch* AddSkillDamage(GameObject& o, const char* skill, Vec2 knockback) {
  auto* dot = o.AddComponent<DamageOnTouch>();
  // The mask holds one bit per layer, so this selects the enemies' layer alone.
  dot->TargetLayerMask = 1u << kLayerEnemies;
  dot->DamageCausedKnockbackForce = knockback;
  dot->InvincibilityDuration = 0.3f;
  auto* ds = o.AddComponent<DamageSkill>();
  ds->_skillname = skill;
  // DamageSkill needs the very component that deals the hit, because no damage amount is set here.
  ds->_dmgOnTouch = dot;
  return dot;
}

GameObject* SpriteObject(GameObject& o, const char* sprite, int order) {
  auto* sr = o.AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  return &o;
}

// A flying bullet of the emitters: trigger box, sprite, gone on its first hit.
void BulletBody(GameObject& o, const char* sprite, Vec2 size, float life, const char* skill, Vec2 knockback) {
  o.SetLayer(kLayerPlayerAttack);
  auto* col = o.AddComponent<Collider2D>();
  // As a trigger the bullet reports overlaps without pushing what it touches.
  col->isTrigger = true;
  col->size = size;
  SpriteObject(o, sprite, 16);
  auto* b = o.AddComponent<Bullet>();
  b->LifeTime = life;
  DamageOnTouch* dot = AddSkillDamage(o, skill, knockback);
  // The callback keeps a Ref, so it can find out that the bullet is already gone.
  Ref<GameObject> self(&o);
  dot->AddOnHitDamageable([self](Health*) {
    // The bullet is switched off, not destroyed, so an emitter's pool can fire it again.
    if (GameObject* g = self.Get()) g->SetActive(false);
  });
}

// Falls at a slant ahead of the character and burns out after kMeteorLife.
class MeteorFall : public Component {
 public:
  void Start() override {
    // Without a character the meteor falls to the right.
    bool right = true;
    if (Personaje* p = Personaje::_instance.Get())
      if (auto* c = p->gameObject()->GetComponent<Character>()) right = c->isFacingRight();
    // At this speed, a full life of 1.2 s carries it 4.8 units sideways and 10.8 down.
    if (auto* b = gameObject()->GetComponent<Bullet>()) b->velocity = {right ? 4.0f : -4.0f, -9.0f};
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) sr->flipX = !right;
  }
  void Update() override {
    _t += engine().time().deltaTime;
    if (_t > kMeteorLife || !gameObject()->activeSelf()) engine().Destroy(gameObject());
  }

 private:
  float _t = 0;
};

// Shows the experience of a kill ("+40 exp") on the HUD for a moment.
class ExpPopup : public Component {
 public:
  Ref<Text> label;
  ExpPopup() { Bind<&ExpPopup::Hide>("Hide"); }
  // Cancelling the pending Hide gives each kill its full time: with kills at 0 s and 1 s, the
  // label goes at 2.2 s instead of 1.2 s. It shows the latest kill's experience, not a sum.
  void Show(int exp) {
    if (Text* t = label.Get()) {
      t->text = "+" + std::to_string(exp) + " exp";
      t->gameObject()->SetActive(true);
    }
    CancelInvoke("Hide");
    Invoke("Hide", 1.2f);
  }
  void Hide() {
    if (Text* t = label.Get()) t->gameObject()->SetActive(false);
  }
};

// The level-up ring: rises from the character's feet over its head, following
// it, and goes after kLife seconds.
class LevelUpRing : public Component {
 public:
  static constexpr float kLife = 1.0f;   // seconds
  static constexpr float kRise = 1.6f;   // units risen over its life
  void Update() override {
    _t += engine().time().deltaTime;
    if (_t >= kLife) {
      engine().Destroy(gameObject());
      return;
    }
    if (Personaje* p = Personaje::_instance.Get())
      gameObject()->SetPosition(p->gameObject()->position() + Vec3{0, -0.6f + kRise * _t / kLife, 0});
  }

 private:
  float _t = 0;
};

// A killed monster stays a moment, unseen, so its death burst and sound play
// out before it goes.
class HideOnDeath : public Component {
 public:
  static constexpr float kLinger = 0.8f;  // seconds from the death to the removal
  void Start() override {
    auto* h = gameObject()->GetComponent<Health>();
    if (!h) return;
    h->DelayBeforeDestruction = std::max(h->DelayBeforeDestruction, kLinger);
    std::vector<SpriteRenderer*> looks;
    gameObject()->GetComponents(looks);
    for (SpriteRenderer* sr : looks) _looks.emplace_back(sr);
    Ref<HideOnDeath> self(this);
    h->AddOnDeath([self] {
      if (HideOnDeath* me = self.Get())
        for (const Ref<SpriteRenderer>& look : me->_looks)
          if (SpriteRenderer* sr = look.Get()) sr->SetEnabled(false);
    });
  }

 private:
  std::vector<Ref<SpriteRenderer>> _looks;  // found once, so a death allocates nothing
};

// Every call adds another FeedbackPlayer, so the player ends up with several. Use the returned
// pointer; a lookup by type can't tell them apart.
FeedbackPlayer* Feedback(GameObject* o, std::initializer_list<FeedbackItem> items) {
  auto* f = o->AddComponent<FeedbackPlayer>();
  for (const FeedbackItem& i : items) f->items.push_back(i);
  return f;
}

}  // namespace

Prefab MakeFlamePrefab() {
  return MakePrefab("Flame",
                    [](GameObject& o) { BulletBody(o, "projectile.spit", {0.45f, 0.45f}, kFlameLife, "fuego", {3, 2}); });
}

Prefab MakeJupiterBoltPrefab() {
  return MakePrefab("JupiterBolt",
                    [](GameObject& o) { BulletBody(o, "projectile.jupiter", {0.7f, 0.7f}, 0.9f, "jupiter", {7, 4}); });
}

Prefab MakeMeteorPrefab() {
  return MakePrefab("Meteor", [](GameObject& o) {
    // The lifetime of 0 leaves the timing to MeteorFall, which destroys the meteor after
    // kMeteorLife.
    BulletBody(o, "projectile.meteor", {1.0f, 1.0f}, 0, "meteor", {6, 5});
    // BulletBody has just added the Bullet, so this lookup can't give null.
    o.GetComponent<Bullet>()->DestroyOnSolid = true;
    o.AddComponent<MeteorFall>();
  });
}

Prefab MakeFireBoltPrefab() {
  return MakePrefab("FireBolt", [](GameObject& o) {
    o.SetLayer(kLayerPlayerAttack);
    auto* col = o.AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.6f, 0.4f};
    SpriteObject(o, "projectile.fire", 16);
    auto* pr = o.AddComponent<Projectile>();
    pr->Speed = kBoltSpeed;
    // It flies until a wall, a monster or the edge of the view: slanting down
    // ahead of the character, then along the ground it meets.
    pr->SkimsGround = true;
    pr->LeavesView = true;
    o.AddComponent<Poolable>()->LifeTime = kBoltLife;
    AddSkillDamage(o, "firebolt", {5, 3});
    o.GetComponent<DamageSkill>()->_danoBase = kBoltBaseDamage;
    o.AddComponent<FireBoltBullets>();
  });
}

Prefab MakeLevelUpRingPrefab() {
  return MakePrefab("LevelUpRing", [](GameObject& o) {
    AddAnimatedSprite(o, "levelup", 2, 8, 17);
    o.AddComponent<LevelUpRing>();
  });
}

Prefab MakeDropCoinPrefab() {
  return MakePrefab("DropCoin", [](GameObject& c) {
    c.SetLayer(kLayerPickups);
    auto* col = c.AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.5f, 0.5f};
    AddAnimatedSprite(c, "coin", 4, 8);
    auto* pr = c.AddComponent<Projectile>();
    pr->DestroyOnHitWall = false;
    auto* b = c.AddComponent<Bounce>();
    b->BounceForce = 6;
    auto* df = c.AddComponent<DropForce>();
    df->_projectil = pr;
    df->_bounce = b;
    df->_tiempo = 0.6f;
    auto* fx = c.AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackSound{"sfx_levelcoin", 0.7f});
    auto* m = c.AddComponent<Moneda>();
    m->PickFeedbacks = fx;
  });
}

void AddPlayerCombat(LevelContext& ctx, GameObject* p) {
  Engine& e = *ctx.engine;
  PropertyReader mp(*ctx.map);
  std::string fireSpell = mp.StringOr("fireSpell", "fuego");
  if (fireSpell != "fuego" && fireSpell != "fire")
    throw mp.Error("fireSpell", "expected \"fuego\" or \"fire\", got \"" + fireSpell + "\"");

  // The fire spit: a fan of short flames while the pattern fires by itself.
  GameObject* spitObj = e.CreateObject("FireSpit", p);
  spitObj->SetLocalPosition({0, 0.15f, 0});
  auto* spitEmitter = spitObj->AddComponent<BulletEmitter>();
  spitEmitter->BulletTemplate = MakeFlamePrefab();
  spitEmitter->PoolSize = 40;
  spitEmitter->BulletsPerShot = 3;
  spitEmitter->SpreadDegrees = 24;
  spitEmitter->Speed = kSpitSpeed;
  spitEmitter->Offset = {0.5f, 0};
  auto* spread = spitObj->AddComponent<SpreadPattern>();
  spread->Emitter = spitEmitter;
  spread->Interval = 0.12f;
  if (fireSpell == "fuego") {
    auto* fuego = p->AddComponent<CharacterFuego>();
    fuego->_spread = spread;
    fuego->AbilityStartFeedbacks =
        Feedback(p, {FeedbackSound{"sfx_fire", 0.8f}, FeedbackParticles{"hit.0", 6, 2.5f, 0.3f}});
  } else {
    auto* boltEmitter = e.CreateObject("FireShot", p)->AddComponent<BulletEmitter>();
    boltEmitter->BulletTemplate = MakeFlamePrefab();
    boltEmitter->PoolSize = 6;
    boltEmitter->Speed = 10;
    boltEmitter->Offset = {0.5f, 0.15f};
    auto* fire = p->AddComponent<CharacterFire>();
    fire->_fireBullet = boltEmitter;
    fire->AbilityStartFeedbacks = Feedback(p, {FeedbackSound{"sfx_fire", 0.8f}});
  }

  // The jupiter strike: the emitter registers with the spell when it starts.
  GameObject* jw = e.CreateObject("JupiterWeapon", p);
  jw->SetLocalPosition({0, 0.2f, 0});
  auto* jEmitter = jw->AddComponent<BulletEmitter>();
  jEmitter->BulletTemplate = MakeJupiterBoltPrefab();
  jEmitter->PoolSize = 6;
  jEmitter->Speed = 13;
  jEmitter->Offset = {0.6f, 0};
  jw->AddComponent<JupiterWeapon>()->_fireBullet = jEmitter;
  auto* jupiter = p->AddComponent<CharacterJupiter>();
  jupiter->AbilityStartFeedbacks = Feedback(p, {FeedbackSound{"sfx_jupiter", 0.9f}, FeedbackFlash{Tint{0.8f, 0.9f, 1, 0.4f}, 0.15f},
                                                FeedbackParticles{"sparkle.1", 8, 3, 0.4f}});

  // The meteor: its start feedback drops a burning rock ahead of the character.
  auto* meteor = p->AddComponent<CharacterMeteor>();
  meteor->AbilityStartFeedbacks = Feedback(p, {FeedbackSound{"sfx_meteor", 0.9f}, FeedbackSpawn{MakeMeteorPrefab(), {0, 6, 0}},
                                               FeedbackCameraShake{0.15f, 0.3f}});

  // The fire-bolt weapon on the third shoot button.
  GameObject* fb = e.CreateObject("FireBoltWeapon", p);
  fb->SetLocalPosition({0, 0.3f, 0});
  auto* pool = fb->AddComponent<SimpleObjectPooler>();
  pool->GameObjectToPool = MakeFireBoltPrefab();
  pool->PoolSize = 30;
  auto* bolt = fb->AddComponent<ProjectileWeaponSecond>();
  bolt->ProjectileSpawnOffset = {0.8f, 0, 0};
  bolt->TimeBetweenUses = 0.35f;
  bolt->RandomSpread = false;
  bolt->WeaponUsedFeedbacks = Feedback(fb, {FeedbackSound{"sfx_shoot", 0.7f}});
  auto* third = p->AddComponent<CharacterHandleThirdWeapon>();
  third->InitialWeapon = bolt;

  // A melee weapon on the fourth shoot button; its damage follows the bonus damage.
  GameObject* sw = e.CreateObject("Sword", p);
  sw->SetLayer(kLayerPlayerAttack);
  auto* melee = sw->AddComponent<MeleeWeapon>();
  melee->DamageCaused = 4;
  melee->AreaSize = {1.2f, 1.2f};
  melee->AreaOffset = {0.8f, 0};
  melee->TargetLayerMask = 1u << kLayerEnemies;
  melee->TimeBetweenUses = 0.3f;
  melee->KnockbackForce = {5, 3};
  sw->AddComponent<DamageFisico>()->_meleeWeapon = melee;
  auto* fourth = p->AddComponent<CharacterHandleFourthWeapon>();
  fourth->InitialWeapon = melee;

  // A skill whose key reads 0 has no ability for the whole level.
  auto* gate = p->AddComponent<SkillAbilities>();
  if (auto* dash = p->GetComponent<CharacterDash>()) gate->_entries.push_back({"dash", dash});
  gate->_entries.push_back({"jupiter", jupiter});
  gate->_entries.push_back({"firebolt", third});
}

void RegisterCombatFactories() {
  auto& f = Factories();
  // Monsters: a burst and the experience shown when they die (after the run's
  // own experience giver).
  if (auto mob = f.find("#mob"); mob != f.end()) {
    ObjectFactory inner = mob->second;
    mob->second = [inner](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
      inner(ctx, o, r);
      GameObject* m = ctx.lastObject;
      Health* h = m ? m->GetComponent<Health>() : nullptr;
      if (!h) return;
      if (h->DeathFeedbacks) h->DeathFeedbacks->items.push_back(FeedbackParticles{"sparkle.1", 14, 4, 0.6f});
      m->AddComponent<HideOnDeath>();
      int exp = static_cast<int>(r.FloatOr("Exp", 10));
      Engine* e = ctx.engine;
      h->AddOnDeath([e, exp] {
        if (auto* pop = e->FindObjectOfType<ExpPopup>()) pop->Show(exp);
      });
    };
  }
}

void BuildSkillHud(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  GameObject* canvas = MakeCanvas(e, "SkillHud", 21);
  GameObject* root = BuildLayout(e, "hud_skills", canvas);
  ctx.uiDisable.push_back(canvas);
  if (!root) return;
  root->AddComponent<TouchLayout>();
  InputManager* input = ctx.player ? ctx.player->GetComponent<InputManager>() : nullptr;
  // Each child with a "Touch" area and a "Fill" ring is one skill button:
  // name = input button, "skill" from the table below.
  // The cooldown ring's step time by skill level (the button is usable again
  // 19 steps after a use): the skill tree's higher levels bring it back sooner.
  struct Def {
    const char* node;
    const char* button;
    const char* skill;
    std::array<float, 5> time;  // levels 1..5 (the last entry serves higher levels)
  } defs[] = {{"Dash", "Dash", "dash", {0.05f, 0.035f, 0.025f, 0.025f, 0.025f}},
              {"Jupiter", "Jupiter", "jupiter", {0.25f, 0.18f, 0.12f, 0.12f, 0.12f}},
              {"Firebolt", "ThirdShoot", "firebolt", {0.1f, 0.1f, 0.1f, 0.07f, 0.05f}}};
  auto* tc = canvas->AddComponent<TouchControls>();
  for (const Def& d : defs) {
    GameObject* b = root->FindChild(d.node);
    GameObject* touch = b ? b->FindChild("Touch") : nullptr;
    GameObject* fill = b ? b->FindChild("Fill") : nullptr;
    if (!b || !touch || !fill) {
      Debug::Log(std::string("hud_skills: no button \"") + d.node + "\" with Touch and Fill");
      continue;
    }
    auto* bb = b->AddComponent<BotonBehaviour>();
    bb->_btnFil = fill->GetComponent<Image>();
    if (Image* img = bb->_btnFil.Get()) img->fillMode = FillMethod::Radial360;
    bb->_mmTouch = touch->GetComponent<UiElement>();
    bb->_skillName = d.skill;
    bb->_button = d.button;
    const int level = std::clamp(SkillKeyByName(d.skill).Get(), 1, static_cast<int>(d.time.size()));
    bb->_time = d.time[static_cast<size_t>(level - 1)];
    bb->_input = input;
    tc->AddButton(touch, d.button);
    b->AddComponent<TouchButtonsShown>();
  }
  if (GameObject* gain = root->FindChild("ExpGain")) {
    auto* pop = canvas->AddComponent<ExpPopup>();
    pop->label = gain->GetComponent<Text>();
    gain->SetActive(false);
  }
}

// Lets a layout ask for the skill tree screen by name; register it before such a layout is built.
void RegisterCombatLayouts() {
  RegisterLayoutComponent("SkillTreeScreen", [](GameObject& o) { o.AddComponent<SkillTreeScreen>(); });
}

}  // namespace tazu
