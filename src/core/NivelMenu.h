#pragma once
// The level menu: the details panel of the chosen level, its two launch
// buttons, the star total over every level button and the store link.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/LevelSelector.h"
#include "platform/services/LocalizedText.h"

class NivelNumber;

// The translation key the difficulty label takes for a level's difficulty:
// "facil" -> "easy", "medio" -> "medio", "dificil" -> "dificil"; anything else
// gives none (the label keeps its key).
std::optional<std::string_view> DificultadKey(std::string_view dificultad);

// Store page of the game's own package (setting "storePackageId").
inline constexpr std::string_view kStoreLinkPrefix = "https://play.google.com/store/apps/details?id=";
std::string StoreLink();

class NivelMenu : public tz::Component {
 public:
  std::vector<tz::Ref<NivelNumber>> _nivelNumber;
  tz::Ref<tz::GameObject> _panelLevel;
  tz::Ref<tz::LevelSelector> _levelSel;
  tz::Ref<tz::Text> _stageNumberText;
  tz::Ref<tz::LocalizedText> _dificultadText;  // the difficulty label
  tz::Ref<tz::Text> _totalStarText;
  int _maxEstrellas = 0;  // scene: the stars of every level of the game (3 each), shown after the total
  tz::Ref<tz::GameObject> _mostrarCalificaPanel;  // kept for the scene; unused
  int _conteoEstrellas = 0;
  std::string _dificultad;
  int _stageLevelNumber = 0;

  NivelMenu();
  void Start() override;

  void ComprobarJugadas() {}
  // Opens the details panel for a level and points the selector at its scene.
  void SetearNivel(const std::string& _levelName);
  // Sums the stars of every level button, shows "N /MAX" (MAX: _maxEstrellas)
  // and stores "totalStars".
  void ConteoEstrellas();
  // Hides the details panel.
  void CerrarPanel();
  void IrNivelSinExtra();
  void GoLevelWithExtraLife();
  void AgregarJugadas();
  void BonoCoins();
  void AbrirLink();
  void PreguntarCalificar() {}
  void MostrarRewInt() {}
  void CalificarYa() {}
};
