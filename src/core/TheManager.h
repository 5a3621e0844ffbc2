#pragma once
// The hub of a level run: counts the run's coins, kills and chests, drives the
// level HUD (coins, chests got/required, kills, health, experience bar, text
// and level label), turns experience into level-ups with Personaje, and carries
// out the ends of a run (finish, revive offered/granted, game over). One per
// level scene; `_instance` names the current one.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineRef.h"
#include "platform/engine/Ui.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Fader.h"
#include "platform/framework/LevelSelector.h"

// HUD label texts, shared with tests and other HUD writers.
namespace hud {
// General float form: 30 -> "30", 12.5 -> "12.5" (decimal point).
std::string FormatFloat(float value);
std::string Contador(int got, int required);              // "1/3"
std::string Vida(int actual, int maximo);                 // "30/120"
std::string Experiencia(float actual, int necesaria);      // "30 / 120"
std::string Nivel(int nivel);                              // "Lv 3"
inline constexpr const char* kMaxLevel = "You are at max level";
}  // namespace hud

class Personaje;

class TheManager : public tz::Component {
 public:
  static inline tz::EngineRef<TheManager> _instance;

  // Run counters (not saved, except the coins banked at the finish).
  int _coins = 0;
  int _mobsObtenidos = 0;
  int _mobsRequeridos = 0;  // scene
  int _cofresObtenidos = 0;
  int _cofresRequeridos = 0;  // scene

  int _expNecesaria = 0;
  float _expActual = 0;
  int _actualHp = 0, _maxHp = 0;

  // HUD (scene).
  tz::Ref<tz::Text> _hpText, _coinCounterText, _cofreCounterText, _mobsCounterText, _expText, _lvText;
  tz::Ref<tz::Image> _barra;

  tz::Ref<tz::LevelSelector> _levelSel;
  std::string _sceneActual, _sceneSiguiente;
  int _idMusica = 1;
  tz::Ref<tz::Component> _endStage;     // EndStage, reached through GameSignals
  tz::Ref<tz::Fader> _fader;
  std::vector<tz::Ref<tz::GameObject>> _uiDisable;
  tz::Ref<tz::Component> _levelExtend;  // MyNewLevelManager, reached through GameSignals
  tz::Ref<tz::CheckPoint> _checkPoint;

  TheManager();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Shows the character's experience, level and starting health on the HUD
  // and counts its kills, from its signals (the level's builder hands it over).
  void SeguirPersonaje(Personaje& p);

  // HUD.
  void GetExpData();
  void ActualizarCofres(int _cantidad);
  void ActualizarTextoExp();
  void HpData();
  void ActualizarTextos();

  // Experience.
  void GanarExperiencia(float _experiencia);
  void SubirExp(float _exp);
  void SubirBarra();
  void SetExpNecesaria(int _expToNextLevel) { _expNecesaria = _expToNextLevel; }
  void SubirPersonaje() {}
  void SetearNivel() {}

  // Run end and navigation.
  void DisableUi();
  void EnableUi();
  void RevivirOption();
  void Resurrection();
  void ResTerminado();
  void Perdiste();
  void MostrarFinal();
  void MostrarComprasPanel();
  void JugarSiguienteNivel();
  void IrAlNivel();
  void MostrarReward();
  void VioAnuncio();
  void FadeOutScene();
  void FadeInScene();

 private:
  void SetLabel(const tz::Ref<tz::Text>& label, const std::string& text, const char* what);
  void SetFill(float fill);
  float BarFill() const;
  void SetUiActive(bool active);
  unsigned _missingLogged = 0;  // labels already reported missing (one line each)
};
