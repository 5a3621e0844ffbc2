// The game's run on top of a built level: HUD, controls, the level's managers
// and the game components on the player, coins and monsters.
#include <sstream>

#include "combat/MobExp.h"
#include "combat/Moneda.h"
#include "core/Personaje.h"
#include "core/TheManager.h"
#include "economy/Clothes.h"
#include "platform/engine/Log.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Fader.h"
#include "platform/framework/Health.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/TouchControls.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/LevelBuilder.h"
#include "scenes/UiBuilder.h"

namespace tazu {

using namespace tz;

namespace {

Text* HudLabel(GameObject* parent, const std::string& name, float x, float y, float w, const std::string& text) {
  return MakeLabel(parent, name, x, y, w, 10, text);
}

void BuildHud(LevelContext& ctx, TheManager* tm) {
  Engine& e = *ctx.engine;
  GameObject* hud = MakeCanvas(e, "HUD", 10);
  ctx.hud = hud;
  MakeImage(hud, "HpIcon", "icon.heart", 6, 6, 8, 8);
  tm->_hpText = HudLabel(hud, "Hp", 17, 5, 60, "0/0");
  MakeImage(hud, "CoinIcon", "icon.coin", 6, 18, 8, 8);
  tm->_coinCounterText = HudLabel(hud, "Coins", 17, 17, 40, "0");
  MakeImage(hud, "KillIcon", "icon.skull", 60, 18, 8, 8);
  tm->_mobsCounterText = HudLabel(hud, "Kills", 71, 17, 30, "0");
  MakeImage(hud, "ChestIcon", "icon.chest", 100, 18, 8, 8);
  tm->_cofreCounterText = HudLabel(hud, "Chests", 111, 17, 30, "0/0");
  tm->_lvText = HudLabel(hud, "Level", 6, 29, 30, "Lv 1");
  MakeImage(hud, "ExpFrame", "bar.frame", 36, 31, 48, 6);
  tz::Image* bar = MakeImage(hud, "ExpBar", "bar.fill.exp", 37, 32, 46, 4);
  bar->fillMode = FillMethod::Horizontal;
  bar->SetFillAmount(0);
  tm->_barra = bar;
  tm->_expText = HudLabel(hud, "Exp", 88, 29, 140, "0 / 0");
  MakeImage(hud, "LivesIcon", "icon.lives", 400, 6, 8, 8);
  HudLabel(hud, "Lives", 411, 5, 30, "x1");
  ctx.uiDisable.push_back(hud);
}

void BuildControls(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  GameObject* c = MakeCanvas(e, "Controls", 20);
  auto* tc = c->AddComponent<TouchControls>();
  struct B {
    const char* name;
    const char* sprite;
    float x, y;
    const char* button;
  } bs[] = {
      {"Left", "touch.left", 8, 238, "Left"},       {"Right", "touch.right", 40, 238, "Right"},
      {"Fire", "touch.fire", 416, 238, "Fire"},     {"Jump", "touch.jump", 448, 238, "Jump"},
      {"Dash", "touch.shoot", 416, 206, "Dash"},    {"Pause", "touch.pause", 452, 4, "Pause"},
  };
  for (auto& b : bs) {
    tz::Image* img = MakeImage(c, b.name, b.sprite, b.x, b.y, 24, 24);
    tc->AddButton(img->gameObject(), b.button);
  }
  ctx.uiDisable.push_back(c);
}

// Shows the current lives as "x3".
class LivesLabel : public Component {
 public:
  Ref<Text> label;
  void Update() override {
    if (auto* lm = LivesManager::Instance.Get())
      if (Text* t = label.Get()) t->text = "x" + std::to_string(lm->CurrentLives);
  }
};

// Escape or the pause button toggles the pause.
class PauseKey : public Component {
 public:
  void Update() override {
    if (engine().input().GetButtonDown("Pause")) Pause::TogglePause();
  }
};

}  // namespace

void RegisterRunFactories() {
  auto& f = Factories();
  if (f.count("coin")) return;
  f["coin"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* c = ctx.engine->CreateObject("Coin");
    c->SetLayer(kLayerPickups);
    c->SetPosition(ObjectPosition(*ctx.map, o) + Vec3(0, -0.25f, 0));
    auto* col = c->AddComponent<Collider2D>();
    col->isTrigger = true;
    col->size = {0.6f, 0.6f};
    col->offset = {0, 0.25f};
    auto* sr = c->AddComponent<SpriteRenderer>();
    sr->sprite = "coin.0";
    auto* anim = c->AddComponent<SpriteAnimation>();
    anim->base = "coin";
    anim->frames = 4;
    auto* fx = c->AddComponent<FeedbackPlayer>();
    fx->items.push_back(FeedbackSound{"sfx_pickup", 0.7f});
    auto* m = c->AddComponent<Moneda>();
    m->PointsToAdd = r.IntOr("PointsToAdd", 10);
    m->PickFeedbacks = fx;
  };
  // Every monster gives experience when it dies.
  f["#mob"] = [](LevelContext& ctx, const TiledObject& o, PropertyReader& r) {
    GameObject* m = ctx.lastObject;
    if (!m) return;
    auto* giver = m->AddComponent<MobExp>();
    giver->_cantidadExp = r.FloatOr("Exp", 10);
    if (auto* h = m->GetComponent<Health>()) {
      Ref<MobExp> g(giver);
      h->AddOnDeath([g] {
        if (MobExp* x = g.Get()) x->DarExp();
      });
    }
  };
}

void AttachRun(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  PropertyReader mp(*ctx.map);
  GameObject* managers = e.CreateObject("Managers");
  ctx.managers = managers;

  if (!LivesManager::Instance) {
    GameObject* lo = e.CreateObject("LivesManager");
    auto* lm = lo->AddComponent<LivesManager>();
    lm->MaximumLives = lm->CurrentLives = 1;
    lm->GameOverScene = "GameOver";
  }
  auto* level = managers->AddComponent<LevelManager>();
  (void)level;
  auto* sel = managers->AddComponent<LevelSelector>();
  sel->LevelName = mp.StringOr("sceneActual", e.ActiveSceneName());

  GameObject* fadeCanvas = MakeCanvas(e, "Fade", 100);
  tz::Image* shade = MakeFullscreenShade(fadeCanvas, "Shade", 1);
  auto* fader = shade->gameObject()->AddComponent<Fader>();

  auto* tm = managers->AddComponent<TheManager>();
  tm->_mobsRequeridos = mp.IntOr("mobsRequeridos", 0);
  tm->_cofresRequeridos = mp.IntOr("cofresRequeridos", 0);
  tm->_sceneActual = mp.StringOr("sceneActual", e.ActiveSceneName());
  tm->_sceneSiguiente = mp.StringOr("sceneSiguiente", "StartScreenTazu");
  tm->_idMusica = mp.IntOr("idMusica", 1);
  tm->_levelSel = sel;
  tm->_fader = fader;
  if (!ctx.checkpoints.empty()) tm->_checkPoint = ctx.checkpoints.front()->GetComponent<CheckPoint>();
  BuildHud(ctx, tm);
  BuildControls(ctx);
  for (GameObject* o : ctx.uiDisable) tm->_uiDisable.push_back(o);
  auto* lives = managers->AddComponent<LivesLabel>();
  if (GameObject* l = ctx.hud->FindChild("Lives")) lives->label = l->GetComponent<Text>();
  managers->AddComponent<PauseKey>();

  // The player's progression and equipment.
  GameObject* p = ctx.player;
  auto* health = p->GetComponent<Health>();
  health->InitialHealth = health->MaximumHealth = health->CurrentHealth = mp.IntOr("vidaEscena", 20);
  auto* clothes = p->AddComponent<Clothes>();
  clothes->_health = health;
  clothes->_hairSpr = p->FindChild("Hair")->GetComponent<SpriteRenderer>();
  clothes->_helmetResolver = p->FindChild("Helmet")->GetComponent<SpriteResolver>();
  clothes->_chestResolver = p->FindChild("Chest")->GetComponent<SpriteResolver>();
  clothes->_leftShoulderResolver = p->FindChild("LeftShoulder")->GetComponent<SpriteResolver>();
  clothes->_rightShoulderResolver = p->FindChild("RightShoulder")->GetComponent<SpriteResolver>();
  clothes->_armaResolver = p->FindChild("Weapon")->GetComponent<SpriteResolver>();
  auto* pj = p->AddComponent<Personaje>();
  std::vector<int> table(static_cast<size_t>(std::max(2, mp.IntOr("expLength", 11))), 0);
  table[1] = mp.IntOr("expSeed", 100);
  pj->_expPorNivel = table;
  pj->_health = health;
  pj->_charMov = p->GetComponent<CharacterHorizontalMovement>();
  pj->_charJump = p->GetComponent<CharacterJump>();
  pj->_charWall = p->GetComponent<CharacterWallClinging>();
  pj->_clothes = clothes;
  auto* lvl = p->AddComponent<FeedbackPlayer>();
  lvl->items.push_back(FeedbackSound{"sfx_levelup", 0.8f});
  lvl->items.push_back(FeedbackParticles{"sparkle.1", 10, 3, 0.6f});
  lvl->items.push_back(FeedbackFlash{Tint{1, 1, 0.8f, 0.35f}, 0.25f});
  pj->_levelUpFeed = lvl;
  if (health) {
    Ref<TheManager> rtm(tm);
    Ref<Health> rh(health);
    health->AddOnHealthChanged([rtm, rh](int, int) {
      if (TheManager* t = rtm.Get())
        if (Health* h = rh.Get()) {
          t->_actualHp = h->CurrentHealth;
          t->_maxHp = h->MaximumHealth;
          t->HpData();
        }
    });
  }
}

}  // namespace tazu
