#include "core/GameOverTazu.h"

#include "core/ProfileKeys.h"
#include "core/RunHooks.h"
#include "platform/engine/Log.h"
#include "platform/framework/SceneLoader.h"

#if __has_include("ads/AdsInitializer.h")
#include "ads/AdsInitializer.h"
#define TAZU_HAS_ADS 1
#else
#define TAZU_HAS_ADS 0
#endif

void GameOverTazu::Start() {
  if (kTimesPlayed.Get() > 4) {
#if TAZU_HAS_ADS
    if (AdsInitializer* ads = AdsInitializer::instance.Get()) ads->MostrarInter();
#endif
  }
  if (RunHooks::colocarTema) RunHooks::colocarTema(3);
}

void GameOverTazu::Reintentar() {
  tz::SceneLoader::LoadScene(_ultimoNivel.empty() ? std::string(kPrimerNivel) : _ultimoNivel);
}

void GameOverTazu::IrInicio() { tz::SceneLoader::LoadScene(kInicio); }
