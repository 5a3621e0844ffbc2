#pragma once
// The level menu's level buttons.
//
// LevelButton stands for the framework's level button: it holds the level's
// scene name, its lock icon, its star images and its play button, and sets
// them up from the level progress list when it starts (lock icon shown while
// the level is locked, one full star per collected star flag).
//
// A level that cannot load yet (no scene or no map) is "coming soon": its
// button stays locked whatever the progress list says and shows the Soon label.
//
// NivelNumber sits beside it: it counts the level's stars and, when the level
// is unlocked, opens the menu's details panel for it; a press on a locked
// level shakes the button and plays the locked sound.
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
  bool Available = true;              // false: the level cannot load yet ("coming soon")
  tz::Ref<tz::GameObject> SoonLabel;  // shown while the level is not available

  void Start() override;
  // Reads the progress list again and updates the lock icon and the stars.
  void Refresh();
  // Unlocked in the progress list and able to load.
  bool Unlocked() const;
};

class NivelNumber : public tz::Component {
 public:
  tz::Ref<LevelButton> _levelButton;
  tz::Ref<NivelMenu> _nivelMenu;
  std::string _dificultadNivel;
  int _queNivelEs = 0;
  int _estrellasTotales = 0;
  tz::Ref<tz::AudioSource> _sonidoBloqueado;  // played when a locked level is pressed
  float _sacudida = 0.35f;                    // seconds the locked button shakes

  NivelNumber();
  void Start() override;
  // Adds the true star flags of every progress entry of this level's scene
  // (once: the menu asks buttons on hidden pages, which never start, itself).
  void CantidadStars();
  bool Contado() const { return _contado; }
  // The level button's press: opens the details panel when the level is
  // unlocked; a locked level only gives its feedback.
  void SetLevel();

 private:
  // Shakes the level button sideways and plays the locked sound.
  void Bloqueado();
  tz::Routine Sacudir();
  bool _contado = false;
  tz::Vec3 _reposo{};  // the button's resting place while it shakes
  bool _reposoTomado = false;
};
