#pragma once
// Calls of the level run into components that live elsewhere (the end-stage
// spawner, the deaths-and-lives manager, the music player, the ad manager and
// the ad entry point). Each of those components installs its hook when it
// exists; the run manager calls a hook only when it is set, so an absent
// component is skipped (which is the rule for the optional music player and
// ads) and a missing end-stage or lives manager is a log line, not a crash.
//
// Scene-referenced collaborators (`TheManager::_endStage`, `_levelExtend`) are
// held as tz::Ref<tz::Component>; their hooks receive that component, so the
// owner casts it back to its own type:
//   RunHooks::mostrarPostEnd = [](tz::Component* c) {
//     if (auto* e = dynamic_cast<EndStage*>(c)) e->MostrarPostEnd();
//   };
// Global collaborators (music, ads) install plain hooks while registered and
// clear them when they go away.
#include <functional>

#include "platform/engine/Component.h"

struct RunHooks {
  // EndStage (end-of-level panels), called with TheManager::_endStage.
  static inline std::function<void(tz::Component* endStage)> mostrarPostEnd;       // end-of-level panel
  static inline std::function<void(tz::Component* endStage)> mostrarRevivirPanel;  // revive offer panel
  static inline std::function<void(tz::Component* endStage)> mostrarCompraPanel;   // shop panel

  // MyNewLevelManager (deaths and lives), called with TheManager::_levelExtend.
  static inline std::function<void(tz::Component* levelExtend)> reducirIntentos;  // the revive is used up
  static inline std::function<void(tz::Component* levelExtend)> finDeJuego;       // game over

  // Musica, installed while a music player is registered.
  static inline std::function<void(int theme)> colocarTema;  // play a theme
  static inline std::function<void()> detenerTodo;           // stop all music
  static inline std::function<void(int sfx)> playSfx;        // play a sound effect (0 = level end)

  // AdsInitializer, installed while the ad manager is registered.
  static inline std::function<void()> ocultarBanner;  // hide the top banner

  // AdsAdventure, installed while the ad entry point is registered.
  static inline std::function<void()> mostrarAdPorCofre;  // P-key debug: chest ad

  // Clears every hook (tests, or an app shutting a run down).
  static void Clear() {
    mostrarPostEnd = nullptr;
    mostrarRevivirPanel = nullptr;
    mostrarCompraPanel = nullptr;
    reducirIntentos = nullptr;
    finDeJuego = nullptr;
    colocarTema = nullptr;
    detenerTodo = nullptr;
    playSfx = nullptr;
    ocultarBanner = nullptr;
    mostrarAdPorCofre = nullptr;
  }
};
