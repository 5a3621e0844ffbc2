/*
 * Runs the level menu's details panel and star total. SetearNivel fills the panel and gives the
 * level selector its scene; the two launch methods then count a play and send the selector there,
 * one of them after granting coins and lives. The star total is computed separately, by a delayed
 * call after the menu starts.
 */
#include "core/NivelMenu.h"

#include "core/CoinBank.h"
#include "core/NivelNumber.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Log.h"
#include "platform/framework/LivesManager.h"
#include "platform/services/Settings.h"

std::optional<std::string_view> DificultadKey(std::string_view dificultad) {
  if (dificultad == "facil") return "easy";
  if (dificultad == "medio") return "medio";
  if (dificultad == "dificil") return "dificil";
  return std::nullopt;
}

std::string StoreLink() {
  return std::string(kStoreLinkPrefix) + tz::Settings::Get().String("storePackageId", "com.tazu.game");
}

NivelMenu::NivelMenu() {
  // Start schedules this method by the same string, so the two names must stay equal.
  Bind<&NivelMenu::ConteoEstrellas>("ConteoEstrellas");
  Bind<&NivelMenu::IrNivelSinExtra>("IrNivelSinExtra");
  Bind<&NivelMenu::GoLevelWithExtraLife>("GoLevelWithExtraLife");
  Bind<&NivelMenu::AbrirLink>("AbrirLink");
  Bind<&NivelMenu::CerrarPanel>("CerrarPanel");
}

// The buttons count their own stars when they start; the total waits a second
// so that every one of them has done so.
void NivelMenu::Start() { Invoke("ConteoEstrellas", 1.0f); }

// Reads _stageLevelNumber and _dificultad as they stand, so both must be set before the call. A
// missing reference skips only its own part of the panel.
void NivelMenu::SetearNivel(const std::string& _levelName) {
  if (tz::GameObject* panel = _panelLevel.Get())
    panel->SetActive(true);
  else
    tz::Debug::Log("NivelMenu: no details panel");
  if (tz::LevelSelector* sel = _levelSel.Get())
    sel->LevelName = _levelName;
  else
    tz::Debug::Log("NivelMenu: no level selector");
  if (tz::Text* t = _stageNumberText.Get()) t->text = std::to_string(_stageLevelNumber);
  if (auto key = DificultadKey(_dificultad))
    if (tz::LocalizedText* label = _dificultadText.Get()) label->SetKey(std::string(*key));
}

void NivelMenu::ConteoEstrellas() {
  for (const auto& ref : _nivelNumber) {
    // Buttons on a hidden world page never start: they count now.
    if (NivelNumber* n = ref.Get(); n && !n->Contado()) n->CantidadStars();
    if (NivelNumber* n = ref.Get())
      _conteoEstrellas = SatAdd(_conteoEstrellas, n->_estrellasTotales);
    else
      tz::Debug::Log("NivelMenu: a level button of the list is missing");
  }
  if (tz::Text* t = _totalStarText.Get()) t->text = std::to_string(_conteoEstrellas) + " /" + std::to_string(_maxEstrellas);
  kTotalStars.Set(_conteoEstrellas);
}

void NivelMenu::IrNivelSinExtra() {
  AgregarJugadas();
  if (tz::LevelSelector* sel = _levelSel.Get())
    sel->GoToLevel();
  else
    tz::Debug::Log("NivelMenu: no level selector");
}

// Without a lives keeper it returns before counting a play or paying coins. Lives are set to 3,
// whatever they were, before the level is requested.
void NivelMenu::GoLevelWithExtraLife() {
  tz::LivesManager* lives = tz::LivesManager::Instance.Get();
  if (!lives) return;
  AgregarJugadas();
  BonoCoins();
  lives->CurrentLives = 3;
  if (tz::LevelSelector* sel = _levelSel.Get())
    sel->GoToLevel();
  else
    tz::Debug::Log("NivelMenu: no level selector");
}

void NivelMenu::CerrarPanel() {
  if (tz::GameObject* panel = _panelLevel.Get()) panel->SetActive(false);
}

// Both launch methods call this before they look for the selector, so a press counts as a play
// even when no level can be opened.
void NivelMenu::AgregarJugadas() {
  kVecesJugadas.Add(1);
  tz::Debug::Log("jugaste " + std::to_string(kVecesJugadas.Get()));
}

void NivelMenu::BonoCoins() { CoinBank::Of(engine()).Earn(10); }

void NivelMenu::AbrirLink() { tz::ExternalLink::Open(StoreLink()); }
