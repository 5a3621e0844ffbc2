#pragma once
// Small components that glue the menu scenes together: debug keys that remove
// the lives keeper (MainScene), a debug multi-function on Q (GlobalScript) and
// a timer that leaves its scene after 5 seconds (PruebaReu).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/framework/LevelSelector.h"

class MainScene : public tz::Component {
 public:
  MainScene();
  void Start() override;
  // X destroys the lives keeper component, then Z its whole object.
  void Update() override;
  void MostrarBanner() {}
  void CerrarBanner() {}
};

class GlobalScript : public tz::Component {
 public:
  int _idFunc = 0;  // debug function run by Q
  tz::Ref<tz::LevelSelector> _levelsel;
  std::vector<std::string> _escenasNiveles;  // scene: the game's level scenes, in order

  GlobalScript();
  void Update() override;
  void MultiFuncion();
  // Level 6 complete and unlocked, the list exactly as long as the game's
  // levels (_escenasNiveles), the last entry named for the last level.
  void SetearSceneSave();
};

class PruebaReu : public tz::Component {
 public:
  static constexpr float kEspera = 5;  // seconds before leaving the scene
  std::string _load;                    // the scene it loads

  PruebaReu();
  void Start() override { Invoke("CambiarEscena", kEspera); }
  void CambiarEscena();
};
