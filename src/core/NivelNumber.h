#pragma once
// The level menu's level buttons.
//
// LevelButton stands for the framework's level button: it holds the level's
// scene name, its lock icon, its star images and its play button, and sets
// them up from the level progress list when it starts (lock icon shown while
// the level is locked, one full star per collected star flag).
//
// NivelNumber sits beside it: it counts the level's stars and, when the level
// is unlocked, opens the menu's details panel for it.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

class NivelMenu;

class LevelButton : public tz::Component {
 public:
  std::string SceneName;
  tz::Ref<tz::GameObject> LockIcon;          // active while the level is locked
  std::vector<tz::Ref<tz::Image>> Stars;      // one per star flag, in order
  tz::Ref<tz::Button> PlayButton;             // the button the player presses
  std::string FullStarSprite = "star.full";
  std::string EmptyStarSprite = "star.empty";

  void Start() override;
  // Reads the progress list again and updates the lock icon and the stars.
  void Refresh();
};

class NivelNumber : public tz::Component {
 public:
  tz::Ref<LevelButton> _levelButton;
  tz::Ref<NivelMenu> _nivelMenu;
  std::string _dificultadNivel;
  int _queNivelEs = 0;
  int _estrellasTotales = 0;

  void Start() override;
  // Adds the true star flags of every progress entry of this level's scene.
  void CantidadStars();
  // The level button's press: opens the details panel when the level is unlocked.
  void SetLevel();
};
