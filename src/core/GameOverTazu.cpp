#include "core/GameOverTazu.h"

#include "core/ProfileKeys.h"
#include "core/GameSignals.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/SceneLoader.h"

namespace {
struct LastLevel {
  std::string scene;
};
}  // namespace

std::string& GameOverTazu::_ultimoNivel() { return tz::Engine::CurrentOrStandIn().Get<LastLevel>().scene; }

GameOverTazu::GameOverTazu() {
  Bind<&GameOverTazu::Reintentar>("Reintentar");
  Bind<&GameOverTazu::IrInicio>("IrInicio");
}

void GameOverTazu::Start() {
  GameSignals& s = engine().Get<GameSignals>();
  if (kTimesPlayed.Get() > 4) s.mostrarInter.Emit();
  s.colocarTema.Emit(3);
  // The run is over: Retry, Home and every later launch start a new one with
  // the keeper's starting lives instead of the spent 0.
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) lives->ResetLives();
}

void GameOverTazu::Reintentar() {
  tz::SceneLoader::LoadScene(_ultimoNivel().empty() ? std::string(kPrimerNivel) : _ultimoNivel());
}

void GameOverTazu::IrInicio() { tz::SceneLoader::LoadScene(kInicio); }
