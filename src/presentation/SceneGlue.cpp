/*
 * Gives three small scene components their behaviour: key presses that destroy the lives keeper,
 * one debug action chosen by `_idFunc`, and a delayed scene load. The constructors bind method
 * names so that Invoke can find the methods by text. The framework's singletons are looked up at
 * the moment of use and tested for null, so a scene without them is left alone.
 */
#include "presentation/SceneGlue.h"

#include "core/GameSignals.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/ProgressManager.h"
#include "platform/framework/SceneLoader.h"
#include "presentation/CharGlobal.h"

MainScene::MainScene() { Bind<&MainScene::MostrarBanner>("MostrarBanner"); }

void MainScene::Start() { Invoke("MostrarBanner", 2); }

void MainScene::Update() {
  tz::Input& in = engine().input();
  if (in.GetKeyDown("X"))
    if (tz::LivesManager* lm = tz::LivesManager::Instance.Get()) engine().Destroy(lm);
  if (in.GetKeyDown("Z"))
    if (tz::LivesManager* lm = tz::LivesManager::Instance.Get()) engine().Destroy(lm->gameObject());
}

GlobalScript::GlobalScript() { Bind<&GlobalScript::MultiFuncion>("MultiFuncion"); }

void GlobalScript::Update() {
  if (engine().input().GetKeyDown("Q")) MultiFuncion();
}

void GlobalScript::MultiFuncion() {
  auto tema = [this](int t) {
    engine().Get<GameSignals>().colocarTema.Emit(t);
  };
  // The theme cases send their own numbers, not the function's: `_idFunc` 2 emits 0, 3 emits 1 and
  // 6 emits 4. An id without a case does nothing.
  switch (_idFunc) {
    case 0:
      if (tz::LivesManager* lm = tz::LivesManager::Instance.Get()) {
        lm->CurrentLives = 7;
        lm->MaximumLives = 7;
      }
      break;
    case 1:
      if (CharGlobal* c = CharGlobal::_instance.Get()) c->DisableControl();
      break;
    case 2: tema(0); break;
    case 3: tema(1); break;
    case 4: tz::SceneLoader::LoadScene("Inicio"); break;
    case 5:
      if (tz::LevelSelector* s = _levelsel.Get()) s->GoToLevel();
      break;
    case 6: tema(4); break;
    case 7: SetearSceneSave(); break;
    default: break;
  }
}

void GlobalScript::SetearSceneSave() {
  tz::ProgressManager* pm = tz::ProgressManager::Instance.Get();
  // Index 5 needs six entries, so a shorter list is refused before anything is written.
  if (!pm || pm->Levels.size() < 6) {
    tz::Debug::Log("GlobalScript: no progress list of 6 levels to change");
    return;
  }
  pm->Levels[5].LevelComplete = true;
  pm->Levels[5].LevelUnlocked = true;
  if (_escenasNiveles.empty()) {
    tz::Debug::Log("GlobalScript: no level scenes to size the progress list by");
    return;
  }
  // The empty check above is what makes both back() calls valid here.
  pm->Levels.resize(_escenasNiveles.size());
  pm->Levels.back().SceneName = _escenasNiveles.back();
}

PruebaReu::PruebaReu() { Bind<&PruebaReu::CambiarEscena>("CambiarEscena"); }

void PruebaReu::CambiarEscena() {
  if (_load.empty()) tz::Debug::Log("PruebaReu: no scene to load");
  else tz::SceneLoader::LoadScene(_load);
}
