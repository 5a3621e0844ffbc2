#include <algorithm>
#include <tuple>

#include "ads/AdsAdventure.h"
#include "ads/AdsInitializer.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/framework/SceneLoader.h"
#include "core/ProgressManagerTazu.h"
#include "core/RunHooks.h"
#include "presentation/Musica.h"
#include "scenes/Panels.h"
#include "platform/services/Settings.h"
#include "platform/fx/SpriteAnimation.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

// Plays the menu theme when the menu starts (the music player survives loads).
class MenuTheme : public tz::Component {
 public:
  void Start() override {
    if (RunHooks::colocarTema) RunHooks::colocarTema(0);
  }
};

// The first level that is unlocked and not yet complete, else the last unlocked.
std::string NextUnlockedLevel(const tz::ProgressManager* pm) {
  std::string best = "Level 1";
  if (!pm) return best;
  for (auto& l : pm->Levels) {
    if (!l.LevelUnlocked) break;
    best = l.SceneName;
    if (!l.LevelComplete) break;
  }
  return best;
}

// A simple title screen with buttons to play Level 1 and the next unlocked level.
void BuildTitle(tz::Engine& e, const std::string& titleKey) {
  tz::GameObject* cam = e.CreateObject("Main Camera");
  cam->SetPosition({15.5f, 8.4375f});
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(62, 44, 92);
  c2->backgroundBottom = tz::Tint::Rgb(214, 112, 140);
  // A meadow with the hero and the sweetheart, a heart floating between them.
  tz::GameObject* ground = e.CreateObject("Ground");
  auto* tiles = ground->AddComponent<tz::TileMapRenderer>();
  tiles->width = 31;
  tiles->height = 3;
  tiles->sprites = {"tile.grass_top", "tile.dirt"};
  tiles->cells.assign(31 * 3, 2);
  for (int x = 0; x < 31; ++x) tiles->cells[2 * 31 + x] = 1;
  auto figure = [&](const char* name, const char* base, int frames, float x, float y, bool flip) {
    tz::GameObject* o = e.CreateObject(name);
    o->SetPosition({x, y});
    tz::AddAnimatedSprite(*o, base, frames, 2)->flipX = flip;
  };
  figure("Hero", "hero.idle", 2, 12.5f, 3, false);
  for (auto [name, sprite, point] : {std::tuple{"Hair", "hair", "head"}, {"Chest", "armadura.composite", "chest"},
                                     {"Weapon", "Armas.wooden", "hand"}}) {
    tz::GameObject* part = e.CreateObject(name, e.Find("Hero"));
    part->AddComponent<tz::SpriteRenderer>()->sprite = sprite;
    part->GetComponent<tz::SpriteRenderer>()->sortingOrder = 1;
    part->AddComponent<tz::SpriteAttach>()->point = point;
  }
  figure("Prince", "prince.idle", 2, 17.5f, 3, false);
  figure("Heart", "heart", 2, 15, 4.2f, false);
  if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});
  e.CreateObject("MenuTheme")->AddComponent<MenuTheme>();
  tz::GameObject* progressObj = e.CreateObject("Progress");
  auto* pm = progressObj->AddComponent<ProgressManagerTazu>();
  pm->Levels = DefaultTazuLevels();
  EnsureLivesManager(e);
  tz::GameObject* canvas = MakeCanvas(e, "UI");
  MakeLabel(canvas, "Title", 0, 30, 480, 40, "TAZU", 5, tz::TextAlign::Center, tz::Tint::Rgb(255, 226, 120));
  Localize(MakeLabel(canvas, "Subtitle", 0, 74, 480, 12, "", 1, tz::TextAlign::Center, tz::Tint::Rgb(255, 240, 250)),
           titleKey);
  tz::Ref<ProgressManagerTazu> rpm(pm);
  Localize(MakeButton(canvas, "Play", "Jugar: Nivel 1", 170, 100, 140, 24, [] { tz::SceneLoader::LoadScene("Level 1"); }), "play_level1");
  Localize(MakeButton(canvas, "Continue", "Continuar", 170, 132, 140, 24,
                      [rpm] { tz::SceneLoader::LoadScene(NextUnlockedLevel(rpm.Get())); }),
           "continue");
  Localize(MakeButton(canvas, "Levels", "Niveles", 170, 164, 140, 24, [] { tz::SceneLoader::LoadScene("Niveles"); }),
           "levels");
  Localize(MakeButton(canvas, "Skills", "Habilidades", 170, 196, 140, 24, [&e] { ScreenStack::Of(e).Push("skill_tree"); }), "skills");
}

}  // namespace

void RegisterMenuScenes(tz::Engine& engine) {
  engine.scenes().Register("StartScreenTazu", [](tz::Engine& e) {
    BuildTitle(e, "tagline");
    // The ad manager lives in the first scene of the app and survives every load.
    e.Instantiate(tz::MakeAdsManagerPrefab(), {});
    e.CreateObject("AdsAdventure")->AddComponent<AdsAdventure>();
  });
  engine.scenes().Register("Inicio", [](tz::Engine& e) { BuildTitle(e, "home"); });
  RegisterLevelMenuScene(engine);
  engine.scenes().Register("GameOver", [](tz::Engine& e) { MakeGameOverScene(e); });
  engine.scenes().Register("LoadingScreen", [](tz::Engine& e) {
    tz::GameObject* cam = e.CreateObject("Main Camera");
    cam->AddComponent<tz::Camera2D>()->background = tz::Tint::Rgb(20, 16, 28);
    cam->GetComponent<tz::Camera2D>()->backgroundBottom = tz::Tint::Rgb(20, 16, 28);
    tz::GameObject* canvas = MakeCanvas(e, "UI");
    Localize(MakeLabel(canvas, "Loading", 0, 125, 480, 20, "Cargando...", 2, tz::TextAlign::Center), "loading");
    canvas->AddComponent<tz::LoadingScreen>();
  });
}

}  // namespace tazu
