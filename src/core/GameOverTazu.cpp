#include "core/GameOverTazu.h"

#include "core/ProfileKeys.h"
#include "core/RunHooks.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/SceneLoader.h"

#include "ads/AdsInitializer.h"

GameOverTazu::GameOverTazu() {
  Bind<&GameOverTazu::Reintentar>("Reintentar");
  Bind<&GameOverTazu::IrInicio>("IrInicio");
}

void GameOverTazu::Start() {
  if (kTimesPlayed.Get() > 4) {
    if (AdsInitializer* ads = AdsInitializer::instance.Get()) ads->MostrarInter();
  }
  if (RunHooks::colocarTema) RunHooks::colocarTema(3);
  // The run is over: Retry, Home and every later launch start a new one with
  // the keeper's starting lives instead of the spent 0.
  if (tz::LivesManager* lives = tz::LivesManager::Instance.Get()) lives->ResetLives();
}

void GameOverTazu::Reintentar() {
  tz::SceneLoader::LoadScene(_ultimoNivel.empty() ? std::string(kPrimerNivel) : _ultimoNivel);
}

void GameOverTazu::IrInicio() { tz::SceneLoader::LoadScene(kInicio); }
