// The level menu scene "Niveles" (layout "niveles"): one page per world of the
// level catalogue, with a cell (layout "level_cell") for each of its levels in
// rows of three, the star total, the lives label and the details panel that
// launches the chosen level.
#include <string>

#include "core/Mundos.h"
#include "core/NivelMenu.h"
#include "core/NivelNumber.h"
#include "core/ProgressManagerTazu.h"
#include "core/ResetVida.h"
#include "platform/engine/Log.h"
#include "platform/framework/LevelSelector.h"
#include "platform/services/LocalizedText.h"
#include "presentation/Musica.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

// A child by path of names ("Details/Number").
tz::GameObject* Child(tz::GameObject* root, const std::string& path) {
  size_t start = 0;
  while (root && start <= path.size()) {
    size_t slash = path.find('/', start);
    root = root->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return root;
}

template <class T>
T* Part(tz::GameObject* root, const std::string& path) {
  tz::GameObject* o = Child(root, path);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) tz::Debug::Log("Niveles: layout part \"" + path + "\" is missing");
  return c;
}

// One level cell built from its layout: the button with the level's number,
// the lock icon, three star images and the "coming soon" label.
NivelNumber* MakeLevelCell(tz::Engine& e, tz::GameObject* page, const LevelEntry& level, float x, float y,
                           NivelMenu* menu, tz::AudioSource* lockedSound) {
  tz::GameObject* cell = MakeNode(page, "Level" + std::to_string(level.number), x, y);
  BuildLayout(e, "level_cell", cell);
  auto* lb = cell->AddComponent<LevelButton>();
  lb->SceneName = level.scene;
  lb->Available = LevelCanLoad(e, level.scene);
  auto* nn = cell->AddComponent<NivelNumber>();
  nn->_levelButton = lb;
  nn->_nivelMenu = menu;
  nn->_dificultadNivel = level.difficulty;
  nn->_queNivelEs = level.number;
  nn->_sonidoBloqueado = lockedSound;
  if (tz::GameObject* b = cell->FindChild("Button")) {
    lb->PlayButton = b->GetComponent<tz::Button>();
    if (tz::GameObject* l = b->FindChild("Label"))
      if (auto* t = l->GetComponent<tz::Text>()) t->text = std::to_string(level.number), t->scale = 2;
  }
  lb->LockIcon = cell->FindChild("Lock");
  lb->SoonLabel = cell->FindChild("Soon");
  for (int s = 1; s <= 3; ++s)
    if (auto* star = Part<tz::Image>(cell, "Star" + std::to_string(s))) lb->Stars.push_back(star);
  return nn;
}

void BuildLevelMenu(tz::Engine& e) {
  const LevelCatalog& catalog = LevelCatalog::Of(e);
  tz::GameObject* cam = e.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(44, 52, 92);
  c2->backgroundBottom = tz::Tint::Rgb(120, 160, 120);
  if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});
  EnsureLivesManager(e);
  tz::GameObject* progressObj = e.CreateObject("Progress");
  progressObj->AddComponent<ProgressManagerTazu>()->Levels = catalog.DefaultProgress();

  // The world pages come first, so that the layout's controls and the details
  // panel draw over them.
  tz::GameObject* canvas = MakeCanvas(e, "Menu", 0);
  std::vector<tz::GameObject*> pages;
  for (const WorldEntry& w : catalog.Worlds()) pages.push_back(MakeNode(canvas, "World" + std::to_string(w.page), 0, 0));
  if (!BuildLayout(e, "niveles", canvas)) {
    tz::Debug::Log("Niveles: no layout, the menu cannot show");
    return;
  }
  auto* menu = canvas->AddComponent<NivelMenu>();
  auto* sel = canvas->AddComponent<tz::LevelSelector>();
  menu->_levelSel = sel;
  menu->_maxEstrellas = catalog.MaxStars();
  auto* mundos = canvas->AddComponent<Mundos>();
  auto* locked = canvas->AddComponent<tz::AudioSource>();
  locked->clip = "sfx_hit";
  locked->volume = 0.7f;

  mundos->_textoMundos = Part<tz::Text>(canvas, "WorldTitle");
  mundos->_btnBack = canvas->FindChild("Back");
  mundos->_btnNext = canvas->FindChild("Next");
  for (size_t w = 0; w < pages.size(); ++w) {
    mundos->_mundos.push_back(pages[w]);
    mundos->_titulos.push_back(catalog.Worlds()[w].key);
    int i = 0;
    for (const LevelEntry* level : catalog.World(catalog.Worlds()[w].page)) {
      float x = 108 + 104.0f * static_cast<float>(i % 3);
      float y = 56 + 58.0f * static_cast<float>(i / 3);
      ++i;
      NivelNumber* cell = MakeLevelCell(e, pages[w], *level, x, y, menu, locked);
      if (menu->_nivelNumber.empty())
        if (tz::Button* b = cell->_levelButton->PlayButton.Get()) b->firstFocus = true;
      menu->_nivelNumber.push_back(cell);
    }
  }
  // The first page shows, with its title and the page buttons it offers.
  mundos->SetearMapa(0);

  menu->_totalStarText = Part<tz::Text>(canvas, "Total");
  // The menu starts every run afresh: its lives label resets the keeper.
  if (tz::GameObject* livesLabel = canvas->FindChild("Lives"))
    livesLabel->AddComponent<ResetVida>()->_txtLifes = livesLabel->GetComponent<tz::Text>();
  menu->_panelLevel = canvas->FindChild("Details");
  menu->_stageNumberText = Part<tz::Text>(canvas, "Details/Number");
  menu->_dificultadText = Part<tz::LocalizedText>(canvas, "Details/Difficulty");
}

}  // namespace

// Level scenes are registered from the level catalogue only when their map exists,
// so a registered scene is one that can load.
bool LevelCanLoad(tz::Engine& engine, const std::string& sceneName) { return engine.scenes().IsRegistered(sceneName); }

void RegisterLevelMenuScene(tz::Engine& engine) {
  engine.scenes().Register("Niveles", [](tz::Engine& e) { BuildLevelMenu(e); });
}

}  // namespace tazu
