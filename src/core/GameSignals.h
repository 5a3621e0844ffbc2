#pragma once
// The game's events between components of different folders: the run manager
// asks for end-of-level panels, lives, music and ads; screens ask for the main
// menu. The components that answer connect while they exist (with themselves
// as owner), so an absent one is simply not called: senders that must know
// check HasListeners() or the count Emit returns. One set per engine:
// `engine.Get<GameSignals>()`.
//
// Signals that name a target (`tz::Component*`) are for that one component
// (the run's EndStage, the run's deaths manager): each listener acts only when
// the target is itself.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

struct GameSignals {
  // EndStage: the end-of-level panel, the revive offer, the shop panel.
  tz::Signal<tz::Component*> mostrarPostEnd, mostrarRevivirPanel, mostrarCompraPanel;

  // MyNewLevelManager: the revive is used up; game over.
  tz::Signal<tz::Component*> reducirIntentos, finDeJuego;

  // Musica: play a theme, stop all music, play a sound effect (0 = level end).
  tz::Signal<int> colocarTema;
  tz::Signal<> detenerTodo;
  tz::Signal<int> playSfx;

  // The ad manager: banner, interstitial, and the rewarded ad at a placement
  // whose reward goes to `target` (the chest, the revive dialog; may be null).
  tz::Signal<> mostrarBanner, ocultarBanner, mostrarInter;
  tz::Signal<const std::string& /*placement*/, tz::Component* /*target*/> mostrarAd;
  // Going on to the next level: the banner goes, a rewarded interstitial that pays nothing shows.
  tz::Signal<> anuncioSiguienteNivel;
  // The ad entry point: the P-key debug chest ad.
  tz::Signal<> mostrarAdPorCofre;

  // The main menu: show (true) or hide it behind a coin panel.
  tz::Signal<bool> mostrarMainMenu;

  // Live listeners of every signal above (tests: scene churn keeps it flat).
  int ListenerCount() const {
    return mostrarPostEnd.ListenerCount() + mostrarRevivirPanel.ListenerCount() + mostrarCompraPanel.ListenerCount() +
           reducirIntentos.ListenerCount() + finDeJuego.ListenerCount() + colocarTema.ListenerCount() +
           detenerTodo.ListenerCount() + playSfx.ListenerCount() + mostrarBanner.ListenerCount() +
           ocultarBanner.ListenerCount() + mostrarInter.ListenerCount() + mostrarAd.ListenerCount() +
           anuncioSiguienteNivel.ListenerCount() + mostrarAdPorCofre.ListenerCount() +
           mostrarMainMenu.ListenerCount();
  }
};
