// The game's run on top of a built level: HUD, controls, the level's managers
// and the game components on the player, coins and monsters.
#include <algorithm>
#include <sstream>

#include "core/EndStage.h"
#include "core/LevelAdmin.h"
#include "core/MyNewLevelManager.h"
#include "core/NivelManager.h"
#include "core/PauseMenu.h"
#include "core/Personaje.h"
#include "core/ProgressManagerTazu.h"
#include "core/TerminoNivel.h"
#include "core/TheManager.h"
#include "economy/Clothes.h"
#include "scenes/ShopScenes.h"
#include "platform/engine/Log.h"
#include "platform/framework/CameraController.h"
#include "platform/services/LocalizedText.h"
#include "presentation/CharGlobal.h"
#include "presentation/LoveFeed.h"
#include "presentation/LoverSpawn.h"
#include "presentation/MensajeBehaviour.h"
#include "presentation/NivelTerminado.h"
#include "presentation/Musica.h"
#include "presentation/RotateBack.h"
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
#include "presentation/AssistRun.h"
#include "presentation/TouchLayout.h"
#include "presentation/ZoomBoton.h"
#include "platform/framework/TouchControls.h"
#include "platform/fx/FeedbackPlayer.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Panels.h"
#include "scenes/prefabs/Prefabs.h"
#include "scenes/ScreenLayout.h"
#include "platform/services/Settings.h"
#include "scenes/UiBuilder.h"
#include "scenes/CombatWiring.h"
#include "scenes/RunTuning.h"

namespace tazu {

using namespace tz;

namespace {

// A part of a built layout by name, or null with a log line.
template <class T>
T* Part(GameObject* root, const char* name) {
  GameObject* o = root ? root->FindChild(name) : nullptr;
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) Debug::Log(std::string("Level UI: no ") + name + " in " + (root ? root->name() : std::string("?")));
  return c;
}

// A layout's canvas; an empty canvas of that name when the layout cannot be read.
GameObject* LayoutCanvas(Engine& e, const char* layout, const char* canvas, int sortOrder) {
  if (GameObject* c = BuildLayout(e, layout)) return c;
  return MakeCanvas(e, canvas, sortOrder);
}

void BuildHud(LevelContext& ctx, TheManager* tm) {
  GameObject* hud = LayoutCanvas(*ctx.engine, "hud", "HUD", 10);
  if (auto* cv = hud->GetComponent<Canvas>()) cv->navigable = false;  // the arrows steer the character here
  ctx.hud = hud;
  tm->_hpText = Part<Text>(hud, "Hp");
  tm->_coinCounterText = Part<Text>(hud, "Coins");
  tm->_mobsCounterText = Part<Text>(hud, "Kills");
  tm->_cofreCounterText = Part<Text>(hud, "Chests");
  tm->_lvText = Part<Text>(hud, "Level");
  tm->_barra = Part<tz::Image>(hud, "ExpBar");
  tm->_expText = Part<Text>(hud, "Exp");
  ctx.uiDisable.push_back(hud);
}

// Presses the zoom button each time its input button goes down (its touch
// button, laid out with the other touch controls).
class ZoomOnPress : public Component {
 public:
  Ref<ZoomBoton> boton;
  void Update() override {
    if (engine().input().GetButtonDown(kZoomButton))
      if (ZoomBoton* b = boton.Get()) b->Zoom();
  }
  static constexpr const char* kZoomButton = "Zoom";
};

// The zoom button on the touch button "Zoom": the level starts on the wide
// view, so its first press comes closer.
void AttachZoom(LevelContext& ctx, GameObject* controls) {
  GameObject* b = controls->FindChild(ZoomOnPress::kZoomButton);
  if (!b) {
    Debug::Log("Level UI: no Zoom in Controls");
    return;
  }
  auto* zoom = b->AddComponent<ZoomBoton>();
  zoom->_typeZoom = ZoomBoton::kZoomIn;
  zoom->_zoomIn = "touch.zoomin";
  zoom->_zoomOut = "touch.zoomout";
  if (ctx.camera) zoom->_pixelCamera = ctx.camera->GetComponent<PixelPerfectCamera>();
  controls->AddComponent<ZoomOnPress>()->boton = zoom;
}

// The on-screen controls: every image of the layout holds the input button of its name.
void BuildControls(LevelContext& ctx) {
  GameObject* c = LayoutCanvas(*ctx.engine, "controls", "Controls", 20);
  if (auto* cv = c->GetComponent<Canvas>()) cv->navigable = false;
  auto* tc = c->AddComponent<TouchControls>();
  for (GameObject* b : c->children())
    if (b->GetComponent<tz::Image>()) tc->AddButton(b, b->name());
  c->AddComponent<tazu::TouchLayout>();
  AttachZoom(ctx, c);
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

// Stops the HUD timer once the player reaches the finish.
class StopTimerAtFinish : public Component {
 public:
  Ref<NivelManager> timer;
  void OnTriggerEnter2D(Collider2D* other) override {
    if (!other->gameObject()->CompareTag("Player")) return;
    if (NivelManager* t = timer.Get()) t->_timeEnabled = false;
  }
};

// The end of the love scene ends the level by itself: a moment after the
// heart's final effects the finish fires (the end panel comes) unless the
// player has walked into the finish already.
class FinishAfterLove : public Component {
 public:
  Ref<NivelTerminado> love;
  Ref<TerminoNivel> finish;
  float delay = 1.0f;  // seconds after the heart's final effects
  void Update() override {
    NivelTerminado* n = love.Get();
    if (_done || !n || n->_enabled) return;  // the heart has not arrived yet
    _t += engine().time().deltaTime;
    if (_t < NivelTerminado::kHeartDelay + delay) return;
    _done = true;
    if (TerminoNivel* f = finish.Get()) f->Terminar();
  }

 private:
  float _t = 0;
  bool _done = false;
};

// The pause menu: a dimmed card with resume, restart and back-to-menu buttons.
// The back key (Escape, the touch pause button) opens and closes it through
// the scene's screen stack, which first takes down any screen on top.
void BuildPauseMenu(Engine& e, GameObject* managers) {
  GameObject* pauseCanvas = LayoutCanvas(e, "pause_menu", "PauseOverlay", 60);
  auto* admin = pauseCanvas->AddComponent<LevelAdmin>();
  auto* pauseButton = pauseCanvas->AddComponent<PauseButton>();
  pauseButton->pauseMenu = pauseCanvas;
  admin->_pause = pauseButton;
  // Restart reloads the active scene; the menu button goes to the title.
  auto* sel = pauseCanvas->AddComponent<LevelSelector>();
  sel->LevelName = "StartScreenTazu";
  admin->_levelSel = sel;
  pauseCanvas->SetActive(false);
  auto* menu = managers->AddComponent<PauseMenu>();
  menu->_admin = admin;
  menu->_overlay = pauseCanvas;
  ScreenStack::Of(e).backAction = "call:PauseMenu.Alternar";
}

}  // namespace

void AttachRun(LevelContext& ctx) {
  Engine& e = *ctx.engine;
  PropertyReader mp(*ctx.map);
  GameObject* managers = e.CreateObject("Managers");
  ctx.managers = managers;
  if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});

  EnsureLivesManager(e);
  // A catalogued level is the scene being built; a map built under another
  // name (a test's small map) names its own scene.
  const LevelCatalog& catalog = LevelCatalog::Of(e);
  const LevelEntry* entry = catalog.Find(e.ActiveSceneName());
  const std::string scene = entry ? entry->scene : mp.StringOr("sceneActual", e.ActiveSceneName());
  if (!entry) entry = catalog.Find(scene);
  // The next scene and the theme are the catalogue's; older maps carried them.
  for (const char* old : {"sceneSiguiente", "idMusica"})
    if (mp.Has(old))
      Debug::LogWarning(ctx.map->file + ": map property \"" + old +
                        "\" is not used: levels.json gives each level's next scene and theme");
  auto* progress = managers->AddComponent<ProgressManagerTazu>();
  progress->Levels = catalog.DefaultProgress();
  auto* level = managers->AddComponent<MyNewLevelManager>();
  level->_respawnDelay = RunTuning::Game().respawnSeconds;
  managers->AddComponent<AssistRun>();
  auto* sel = managers->AddComponent<LevelSelector>();
  sel->LevelName = scene;

  GameObject* fadeCanvas = MakeCanvas(e, "Fade", 100);
  tz::Image* shade = MakeFullscreenShade(fadeCanvas, "Shade", 1);
  auto* fader = shade->gameObject()->AddComponent<Fader>();

  // The timer is created before the run manager so that the run manager's
  // level theme is the one that plays when both start.
  auto* timer = managers->AddComponent<NivelManager>();
  {
    std::stringstream ss(mp.StringOr("lapsoTiempo", "0,60,120"));
    std::string item;
    while (std::getline(ss, item, ',')) {
      try {
        timer->_lapsoTiempo.push_back(std::stoi(item));
      } catch (...) {
        throw mp.Error("lapsoTiempo", "expected whole seconds separated by commas");
      }
    }
  }
  auto* tm = managers->AddComponent<TheManager>();
  tm->_levelExtend = level;
  tm->_mobsRequeridos = mp.IntOr("mobsRequeridos", 0, 0, 100000);
  tm->_cofresRequeridos = mp.IntOr("cofresRequeridos", 0, 0, 100000);
  tm->_sceneActual = scene;
  tm->_sceneSiguiente = catalog.NextToLoad(e, scene);
  tm->_idMusica = entry ? entry->theme : 1;
  tm->_levelSel = sel;
  tm->_fader = fader;
  if (!ctx.checkpoints.empty()) tm->_checkPoint = ctx.checkpoints.front()->GetComponent<CheckPoint>();
  BuildHud(ctx, tm);
  timer->_tiempoTranscurridoText = Part<Text>(ctx.hud, "Timer");
  BuildControls(ctx);
  BuildSkillHud(ctx);
  for (GameObject* end : {ctx.loveZone, ctx.finish})
    if (end) end->AddComponent<StopTimerAtFinish>()->timer = timer;

  // End-of-level, shop and revive panels are spawned under their own canvas.
  GameObject* panels = MakeCanvas(e, "Panels", 50);
  tz::Image* backdrop = MakeFullscreenShade(panels, "Backdrop", 0.45f);
  backdrop->gameObject()->SetActive(false);
  GameObject* anchor = MakeNode(panels, "Anchor", 0, 0);
  auto* endStage = managers->AddComponent<EndStage>();
  endStage->_padre = anchor;
  endStage->_imagepanel = backdrop->gameObject();
  endStage->_finalPanel = MakeEndLevelPanel();
  endStage->_compras = MakeShopPanel();
  endStage->_panelRevivir = MakeRevivePanel();
  tm->_endStage = endStage;
  if (ctx.finish) {
    auto* fin = ctx.finish->AddComponent<TerminoNivel>();
    fin->_boxCol = ctx.finish->GetComponent<Collider2D>();
    if (ctx.heartTarget)
      if (auto* love = ctx.heartTarget->GetComponent<NivelTerminado>()) {
        auto* after = ctx.heartTarget->AddComponent<FinishAfterLove>();
        after->love = love;
        after->finish = fin;
        after->delay = RunTuning::Game().finishAfterLoveSeconds;
      }
  }
  for (GameObject* o : ctx.uiDisable) tm->_uiDisable.push_back(o);
  managers->AddComponent<LivesLabel>()->label = Part<Text>(ctx.hud, "Lives");
  BuildPauseMenu(e, managers);

  // The player's progression and equipment.
  GameObject* p = ctx.player;
  auto* health = p->GetComponent<Health>();
  health->InitialHealth = health->MaximumHealth = health->CurrentHealth = mp.IntOr("vidaEscena", 20);
  auto* clothes = p->AddComponent<Clothes>();
  clothes->_health = health;
  // The equipment slots the player prefab puts under the body.
  auto slot = [p](const char* name) -> SpriteResolver* {
    GameObject* o = p->FindChild(name);
    if (!o) Debug::Log(std::string("the player has no equipment slot \"") + name + "\"");
    return o ? o->GetComponent<SpriteResolver>() : nullptr;
  };
  GameObject* hair = p->FindChild("Hair");
  clothes->_hairSpr = hair ? hair->GetComponent<SpriteRenderer>() : nullptr;
  clothes->_helmetResolver = slot("Helmet");
  clothes->_chestResolver = slot("Chest");
  clothes->_leftShoulderResolver = slot("LeftShoulder");
  clothes->_rightShoulderResolver = slot("RightShoulder");
  clothes->_armaResolver = slot("Weapon");
  // The hat worn in the wardrobe sits on the character's head.
  PutHatOnHead(p);
  GameObject* pivot = MakeNode(p, "ModelPivot", 0, 0);
  auto* cg = p->AddComponent<CharGlobal>();
  cg->_modelTrans = pivot;
  // Debug watcher: "hi" while the model faces away (debug function 1 turns it).
  p->AddComponent<RotateBack>()->_rotateObj = pivot;
  auto* pj = p->AddComponent<Personaje>();
  std::vector<int> table(static_cast<size_t>(mp.IntOr("expLength", 11, 2, 1000)), 0);
  table[1] = mp.IntOr("expSeed", 100);
  pj->_expPorNivel = table;
  pj->_health = health;
  pj->_charMov = p->GetComponent<CharacterHorizontalMovement>();
  pj->_charJump = p->GetComponent<CharacterJump>();
  pj->_charWall = p->GetComponent<CharacterWallClinging>();
  if (clothes) clothes->SeguirNivel(*pj);
  tm->SeguirPersonaje(*pj);
  auto* lvl = p->AddComponent<FeedbackPlayer>();
  lvl->items.push_back(FeedbackSound{"sfx_levelup", 0.8f});
  lvl->items.push_back(FeedbackParticles{"sparkle.1", 10, 3, 0.6f});
  lvl->items.push_back(FeedbackFlash{Tint{1, 1, 0.8f, 0.35f}, 0.25f});
  lvl->items.push_back(FeedbackSpawn{MakeLevelUpRingPrefab(), {}});
  pj->_levelUpFeed = lvl;
  // The love scene: camera close-up, the heart's trip and a love message.
  if (ctx.prince) ctx.prince->AddComponent<LoverSpawn>()->_fatherSpawn = ctx.prince;  // spawns nothing
  if (ctx.loveZone) {
    if (auto* lf = ctx.loveZone->GetComponent<LoveFeed>()) lf->_cameraControl = ctx.camera->GetComponent<CameraController>();
    GameObject* msgCanvas = MakeCanvas(e, "LoveMessage", 40);
    // Below the HUD's rows (y 30..64), above the character.
    Text* label = MakeLabel(msgCanvas, "Message", 0, 76, 480, 16, "", 2, TextAlign::Center, Tint::Rgb(255, 200, 220));
    auto* lt = label->gameObject()->AddComponent<LocalizedText>();
    lt->key = "mensaje1";  // replaced by the drawn message when the scene starts
    auto* mb = label->gameObject()->AddComponent<MensajeBehaviour>();
    mb->_textoMensaje = lt;
    msgCanvas->SetActive(false);
    auto* stage = ctx.loveZone->GetComponent<LoveStage>();
    stage->target = ctx.heartTarget;
    stage->message = msgCanvas;
    endStage->_mensajeAmor = msgCanvas;
  }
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
