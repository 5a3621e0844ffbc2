#include <algorithm>
#include <tuple>

#include "ads/AdsAdventure.h"
#include "ads/AdsInitializer.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/framework/SceneLoader.h"
#include "core/ProgressManagerTazu.h"
#include "core/GameSignals.h"
#include "presentation/GetPath.h"
#include "presentation/Musica.h"
#include "presentation/ResizeStart.h"
#include "scenes/Panels.h"
#include "platform/services/Settings.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenLayout.h"
#include "scenes/ShopScenes.h"
#include "scenes/UiBuilder.h"
#include "core/ProfileKeys.h"
#include "economy/EquipmentCatalog.h"
#include "economy/SpawnHat.h"
#include "presentation/MenuMain.h"
#include "presentation/SceneGlue.h"

namespace tazu {

namespace {

// Plays the menu theme when the menu starts (the music player survives loads).
class MenuTheme : public tz::Component {
 public:
  void Start() override {
    engine().Get<GameSignals>().colocarTema.Emit(0);
  }
};

// The first level that is unlocked and not yet complete, else the last unlocked
// (a level that cannot load yet, "coming soon", counts as locked).
std::string NextUnlockedLevel(const tz::ProgressManager* pm) {
  std::string best = "Level 1";
  if (!pm) return best;
  for (auto& l : pm->Levels) {
    if (!l.LevelUnlocked || !LevelCanLoad(pm->engine(), l.SceneName)) break;
    best = l.SceneName;
    if (!l.LevelComplete) break;
  }
  return best;
}

// The meadow behind the menus: the hero (in its chosen equipment and hat)
// and the sweetheart, a heart floating between them. The hero is the posed
// model: ResizeStart puts it in its showcase pose when the menu starts, and
// the meadow is laid out around that place (positions below are from the
// hero's feet).
void BuildMeadow(tz::Engine& e) {
  const tz::Vec3 pose = ResizeStart::kPosicion;
  auto at = [&](float dx, float dy) { return tz::Vec3{pose.x + dx, pose.y + dy, 0}; };
  tz::GameObject* cam = e.CreateObject("Main Camera");
  cam->SetPosition(at(3, 5.4375f));
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(62, 44, 92);
  c2->backgroundBottom = tz::Tint::Rgb(214, 112, 140);
  tz::GameObject* ground = e.CreateObject("Ground");
  auto* tiles = ground->AddComponent<tz::TileMapRenderer>();
  // Wide enough for the widest screen (640 pixels at the nearest view).
  constexpr int kGroundW = 41;
  tiles->width = kGroundW;
  tiles->height = 3;
  tiles->origin = at(-17.5f, -3).xy();
  tiles->sprites = {"tile.grass_top", "tile.dirt"};
  tiles->cells.assign(kGroundW * 3, 2);
  for (int x = 0; x < kGroundW; ++x) tiles->cells[2 * kGroundW + x] = 1;
  auto figure = [&](const char* name, const char* base, int frames, tz::Vec3 p, bool flip) {
    tz::GameObject* o = e.CreateObject(name);
    o->SetPosition(p);
    tz::AddAnimatedSprite(*o, base, frames, 2)->flipX = flip;
    return o;
  };
  tz::GameObject* hero = figure("Hero", "hero.idle", 2, at(0, 0), false);
  hero->AddComponent<ResizeStart>()->_sizeTrans = hero;
  const std::string casco = kHeadgear.Get();
  const std::string armadura = kArmadura.Get();
  for (auto [name, sprite, point, order] :
       {std::tuple{"Hair", std::string("hair"), "head", 3}, {"LeftShoulder", "L_shoulder." + armadura, "lshoulder", 0},
        {"Chest", "armadura." + armadura, "chest", 1}, {"RightShoulder", "R_shoulder." + armadura, "rshoulder", 2},
        {"Helmet", "headgear." + casco, "head", 4}, {"Weapon", "Armas." + kArma.Get(), "hand", 5}}) {
    tz::GameObject* part = e.CreateObject(name, hero);
    auto* sr = part->AddComponent<tz::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    part->AddComponent<tz::SpriteAttach>()->point = point;
  }
  // Helmet 0 is the bare head.
  if (tz::GameObject* hidden = hero->FindChild(casco == equipment::kSinCasco ? "Helmet" : "Hair")) hidden->SetActive(false);
  PutHatOnHead(hero);
  figure("Prince", "prince.idle", 2, at(5, 0), false);
  figure("Heart", "heart", 2, at(2.5f, 1.2f), false);
  if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});
  tz::GameObject* progressObj = e.CreateObject("Progress");
  auto* pm = progressObj->AddComponent<ProgressManagerTazu>();
  pm->Levels = LevelCatalog::Of(e).DefaultProgress();
  EnsureLivesManager(e);
}

// The main menu: layout main_menu under canvas "UI" with MenuMain, and the
// canvas "Shops" over it where the shop panels are spawned.
void BuildMainMenu(tz::Engine& e) {
  BuildMeadow(e);
  tz::GameObject* ui = BuildLayout(e, "main_menu");
  tz::GameObject* shops = MakeCanvas(e, "Shops", 20);
  tz::GameObject* anchor = MakeNode(shops, "Anchor", 0, 0);
  tz::GameObject* glue = e.CreateObject("MenuMain");
  e.Build([&] {
    auto* menu = glue->AddComponent<MenuMain>();
    menu->_mainMenuPanel = ui;
    menu->_padre = anchor;
    menu->_shopPanel = MakeEquipmentShopPanel();
    menu->_coinShopPanel = MakeCoinShopPanel();
    if (tz::GameObject* l = ui ? ui->FindChild("CoinText") : nullptr) menu->_coinText = l->GetComponent<tz::Text>();
    glue->AddComponent<MainScene>();
    auto* debug = glue->AddComponent<GlobalScript>();
    debug->_idFunc = 0;
    for (const LevelEntry& l : LevelCatalog::Of(e).Levels()) debug->_escenasNiveles.push_back(l.scene);
    glue->AddComponent<GetPath>();  // every run launched from the menu starts with the starting lives
  });
  tz::Ref<ProgressManagerTazu> rpm(e.FindObjectOfType<ProgressManagerTazu>(true));
  if (tz::GameObject* play = ui ? ui->FindChild("Play") : nullptr)
    play->GetComponent<tz::Button>()->AddListener([rpm] { tz::SceneLoader::LoadScene(NextUnlockedLevel(rpm.Get())); });
}

// "Inicio", the home the end-of-level panel goes back to: the meadow with the
// title, which moves on to the main menu after a few seconds (or at a tap).
void BuildHome(tz::Engine& e) {
  BuildMeadow(e);
  e.CreateObject("MenuTheme")->AddComponent<MenuTheme>();
  BuildLayout(e, "home");
  tz::GameObject* glue = e.CreateObject("Glue");
  e.Build([&] { glue->AddComponent<PruebaReu>()->_load = "StartScreenTazu"; });
}

}  // namespace

void RegisterMenuScenes(tz::Engine& engine) {
  engine.scenes().Register("StartScreenTazu", [](tz::Engine& e) {
    BuildMainMenu(e);
    // The ad manager lives in the first scene of the app and survives every load.
    e.Instantiate(tz::MakeAdsManagerPrefab(), {});
    e.CreateObject("AdsAdventure")->AddComponent<AdsAdventure>();
  });
  engine.scenes().Register("Inicio", BuildHome);
  RegisterShopScenes(engine);
  RegisterLevelMenuScene(engine);
  engine.scenes().Register("GameOver", [](tz::Engine& e) { MakeGameOverScene(e); });
  engine.scenes().Register("LoadingScreen", [](tz::Engine& e) { MakeLoadingScene(e); });
}

}  // namespace tazu
