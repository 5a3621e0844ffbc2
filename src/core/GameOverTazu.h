#pragma once
// The game-over scene's start: an interstitial ad for players past their
// fourth level start (one time in three, the ad manager's rule) and the
// game-over music theme; the lives keeper goes back to its starting lives.
#include <string>

#include "platform/engine/Engine.h"

class GameOverTazu : public tz::Component {
 public:
  // The level whose run ended last (written when the game-over scene is
  // requested); the scene's Retry button goes back to it. Kept by the engine.
  static std::string& _ultimoNivel();
  static constexpr const char* kPrimerNivel = "Level 1";
  static constexpr const char* kInicio = "StartScreenTazu";

  GameOverTazu();
  void Start() override;
  // Back to the level that ended (the first level when none is known).
  void Reintentar();
  void IrInicio();
};
