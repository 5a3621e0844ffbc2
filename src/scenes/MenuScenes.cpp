#include <algorithm>

#include "ads/AdsInitializer.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/framework/SceneLoader.h"
#include "core/ProgressManagerTazu.h"
#include "scenes/Panels.h"
#include "platform/services/Settings.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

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
void BuildTitle(tz::Engine& e, const std::string& title) {
  tz::GameObject* cam = e.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(62, 44, 92);
  c2->backgroundBottom = tz::Tint::Rgb(214, 112, 140);
  tz::GameObject* progressObj = e.CreateObject("Progress");
  auto* pm = progressObj->AddComponent<ProgressManagerTazu>();
  pm->Levels = DefaultTazuLevels();
  if (!tz::LivesManager::Instance) {
    tz::GameObject* lo = e.CreateObject("LivesManager");
    auto* lm = lo->AddComponent<tz::LivesManager>();
    // Starting lives are a setting (1 makes the revive matter on every level).
    lm->MaximumLives = lm->CurrentLives = std::max(1, tz::Settings::Get().Int("startingLives", 1));
    lm->GameOverScene = "GameOver";
  }
  tz::GameObject* canvas = MakeCanvas(e, "UI");
  MakeLabel(canvas, "Title", 0, 50, 480, 40, "TAZU", 5, tz::TextAlign::Center, tz::Tint::Rgb(255, 226, 120));
  MakeLabel(canvas, "Subtitle", 0, 96, 480, 12, title, 1, tz::TextAlign::Center, tz::Tint::Rgb(255, 240, 250));
  tz::Ref<ProgressManagerTazu> rpm(pm);
  MakeButton(canvas, "Play", "Jugar: Nivel 1", 170, 140, 140, 24, [] { tz::SceneLoader::LoadScene("Level 1"); });
  MakeButton(canvas, "Continue", "Continuar", 170, 172, 140, 24,
             [rpm] { tz::SceneLoader::LoadScene(NextUnlockedLevel(rpm.Get())); });
}

}  // namespace

void RegisterMenuScenes(tz::Engine& engine) {
  engine.scenes().Register("StartScreenTazu", [](tz::Engine& e) {
    BuildTitle(e, "Un corazón te espera al final de cada nivel");
    // The ad manager lives in the first scene of the app and survives every load.
    e.Instantiate(tz::MakeAdsManagerPrefab(), {});
  });
  engine.scenes().Register("Inicio", [](tz::Engine& e) { BuildTitle(e, "Inicio"); });
  engine.scenes().Register("GameOver", [](tz::Engine& e) { MakeGameOverScene(e); });
  engine.scenes().Register("LoadingScreen", [](tz::Engine& e) {
    tz::GameObject* cam = e.CreateObject("Main Camera");
    cam->AddComponent<tz::Camera2D>()->background = tz::Tint::Rgb(20, 16, 28);
    cam->GetComponent<tz::Camera2D>()->backgroundBottom = tz::Tint::Rgb(20, 16, 28);
    tz::GameObject* canvas = MakeCanvas(e, "UI");
    MakeLabel(canvas, "Loading", 0, 125, 480, 20, "Cargando...", 2, tz::TextAlign::Center);
    canvas->AddComponent<tz::LoadingScreen>();
  });
}

}  // namespace tazu
