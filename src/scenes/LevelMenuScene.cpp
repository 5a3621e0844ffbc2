// The level menu scene "Niveles": two world pages of nine level buttons each,
// the star total, and the details panel that launches the chosen level.
#include <algorithm>
#include <string>

#include "core/Mundos.h"
#include "core/NivelMenu.h"
#include "core/NivelNumber.h"
#include "core/ProgressManagerTazu.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/SceneLoader.h"
#include "platform/services/Settings.h"
#include "presentation/Musica.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

constexpr int kLevelsPerWorld = 9;
const char* const kWorldTitles[] = {"Pradera", "Castillo"};

// Levels 1-6 are easy, 7-12 medium, 13-18 hard.
const char* DifficultyOf(int level) {
  if (level <= 6) return "facil";
  if (level <= 12) return "medio";
  return "dificil";
}

// One level cell: the button with the level's number, the lock icon over its
// corner and three star images under it.
NivelNumber* MakeLevelCell(tz::GameObject* page, int level, float x, float y, NivelMenu* menu) {
  tz::GameObject* cell = MakeNode(page, "Level" + std::to_string(level), x, y);
  auto* lb = cell->AddComponent<LevelButton>();
  lb->SceneName = "Level " + std::to_string(level);
  auto* nn = cell->AddComponent<NivelNumber>();
  nn->_levelButton = lb;
  nn->_nivelMenu = menu;
  nn->_dificultadNivel = DifficultyOf(level);
  nn->_queNivelEs = level;
  tz::Ref<NivelNumber> rnn(nn);
  tz::Button* b = MakeButton(cell, "Button", std::to_string(level), 0, 0, 56, 30, [rnn] {
    if (NivelNumber* n = rnn.Get()) n->SetLevel();
  });
  if (tz::GameObject* l = b->gameObject()->FindChild("Label")) l->GetComponent<tz::Text>()->scale = 2;
  lb->PlayButton = b;
  lb->LockIcon = MakeImage(cell, "Lock", "lock", 45, 3, 8, 10)->gameObject();
  for (int s = 0; s < 3; ++s)
    lb->Stars.push_back(MakeImage(cell, "Star" + std::to_string(s + 1), "star.empty", 4 + 16.0f * s, 32, 16, 16));
  return nn;
}

void BuildLevelMenu(tz::Engine& e) {
  tz::GameObject* cam = e.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(44, 52, 92);
  c2->backgroundBottom = tz::Tint::Rgb(120, 160, 120);
  if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});
  tz::GameObject* progressObj = e.CreateObject("Progress");
  progressObj->AddComponent<ProgressManagerTazu>()->Levels = DefaultTazuLevels();
  EnsureLivesManager(e);

  tz::GameObject* canvas = MakeCanvas(e, "Menu");
  auto* menu = canvas->AddComponent<NivelMenu>();
  auto* sel = canvas->AddComponent<tz::LevelSelector>();
  menu->_levelSel = sel;
  auto* mundos = canvas->AddComponent<Mundos>();

  tz::Text* title = MakeLabel(canvas, "WorldTitle", 0, 12, 480, 16, kWorldTitles[0], 2, tz::TextAlign::Center,
                              tz::Tint::Rgb(255, 226, 120));
  mundos->_textoMundos = title;
  tz::Ref<Mundos> rm(mundos);
  tz::Button* back = Localize(MakeButton(canvas, "Back", "Volver", 10, 10, 60, 20, [rm] {
                                if (Mundos* m = rm.Get()) m->SetearMapa(-1);
                              }),
                              "back");
  tz::Button* next = Localize(MakeButton(canvas, "Next", "Siguiente", 410, 10, 60, 20, [rm] {
                                if (Mundos* m = rm.Get()) m->SetearMapa(+1);
                              }),
                              "next");
  mundos->_btnBack = back->gameObject();
  mundos->_btnNext = next->gameObject();

  for (int w = 0; w < 2; ++w) {
    tz::GameObject* page = MakeNode(canvas, "World" + std::to_string(w + 1), 0, 0);
    mundos->_mundos.push_back(page);
    mundos->_titulos.push_back(kWorldTitles[w]);
    for (int i = 0; i < kLevelsPerWorld; ++i) {
      int level = w * kLevelsPerWorld + i + 1;
      float x = 108 + 104.0f * (i % 3);
      float y = 44 + 60.0f * (i / 3);
      menu->_nivelNumber.push_back(MakeLevelCell(page, level, x, y, menu));
    }
  }
  // Page 0 first: only the next button.
  mundos->_mundos[1]->SetActive(false);
  back->gameObject()->SetActive(false);

  MakeImage(canvas, "TotalIcon", "icon.star", 10, 251, 8, 8);
  menu->_totalStarText = MakeLabel(canvas, "Total", 21, 250, 80, 10, "");
  tz::Ref<NivelMenu> rmenu(menu);
  Localize(MakeButton(canvas, "Rate", "Calificar", 320, 244, 70, 20, [rmenu] {
             if (NivelMenu* m = rmenu.Get()) m->AbrirLink();
           }),
           "rate");
  Localize(MakeButton(canvas, "Home", "Inicio", 400, 244, 70, 20,
                      [] { tz::SceneLoader::LoadScene("StartScreenTazu"); }),
           "home");

  // The details panel of the chosen level, over the pages.
  tz::GameObject* details = MakePanel(canvas, "Details", 150, 46, 180, 160)->gameObject();
  const tz::Tint ink = tz::Tint::Rgb(60, 36, 20);
  tz::Text* caption = Localize(MakeLabel(details, "Caption", 0, 10, 180, 12, "Nivel", 1, tz::TextAlign::Center, ink), "level");
  tz::Text* number = MakeLabel(details, "Number", 0, 26, 180, 20, "-", 2, tz::TextAlign::Center, ink);
  tz::Text* difficulty =
      Localize(MakeLabel(details, "Difficulty", 0, 52, 180, 12, "", 1, tz::TextAlign::Center, ink), "easy");
  for (tz::Text* t : {caption, number, difficulty}) t->shadow = false;
  menu->_stageNumberText = number;
  menu->_dificultadText = difficulty->gameObject()->GetComponent<tz::LocalizedText>();
  Localize(MakeButton(details, "Play", "Jugar", 30, 70, 120, 22, [rmenu] {
             if (NivelMenu* m = rmenu.Get()) m->IrNivelSinExtra();
           }),
           "play");
  Localize(MakeButton(details, "PlayExtra", "Jugar con 3 vidas", 30, 98, 120, 22, [rmenu] {
             if (NivelMenu* m = rmenu.Get()) m->GoLevelWithExtraLife();
           }),
           "play_extra");
  tz::Ref<tz::GameObject> rdetails(details);
  Localize(MakeButton(details, "Close", "Cerrar", 30, 126, 120, 22, [rdetails] {
             if (tz::GameObject* d = rdetails.Get()) d->SetActive(false);
           }),
           "close");
  details->SetActive(false);
  menu->_panelLevel = details;
}

}  // namespace

void RegisterLevelMenuScene(tz::Engine& engine) {
  engine.scenes().Register("Niveles", [](tz::Engine& e) { BuildLevelMenu(e); });
}

}  // namespace tazu
