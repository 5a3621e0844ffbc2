/*
 * Works out what the back button means from the engine's current state and carries it out. Each
 * scene load creates a BackKey object and points the screen stack's default back action at its
 * Back method, which asks DecideBack again at every press.
 */
#include "scenes/BackKey.h"

#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenLayout.h"

namespace tazu {

std::string_view BackActionName(BackAction a) {
  switch (a) {
    case BackAction::PopScreen: return "close the top screen";
    case BackAction::LevelPause: return "pause";
    case BackAction::OwnBackKey: return "the panel's own back key";
    case BackAction::AskQuit: return "ask before quitting";
    case BackAction::ToMainMenu: return "main menu";
    case BackAction::Nothing: return "nothing";
  }
  return "nothing";
}

BackAction DecideBack(tz::Engine& e) {
  // The tests run in order and the first match wins: an open screen comes before the level's
  // pause, and both come before the scene names.
  if (auto* stack = e.FindObjectOfType<ScreenStack>(); stack && stack->Depth() > 0) return BackAction::PopScreen;
  if (TheManager::_instance.Get()) return BackAction::LevelPause;
  if (e.FindComponentByType("OnBack")) return BackAction::OwnBackKey;
  const std::string& scene = e.ActiveSceneName();
  if (scene == "StartScreenTazu") return BackAction::AskQuit;
  if (scene == "Niveles" || scene == "Inicio" || scene == "GameOver") return BackAction::ToMainMenu;
  return BackAction::Nothing;
}

BackKey::BackKey() {
  Bind<&BackKey::Back>("Back");
  Bind<&BackKey::Quit>("Quit");
}

void BackKey::Back() {
  switch (DecideBack(engine())) {
    case BackAction::PopScreen: ScreenStack::Of(engine()).Pop(); break;
    case BackAction::AskQuit: ScreenStack::Of(engine()).Push("quit_confirm"); break;
    case BackAction::ToMainMenu: engine().LoadScene("StartScreenTazu"); break;
    // The level's pause key and the panels' own back keys answer by themselves.
    case BackAction::LevelPause:
    case BackAction::OwnBackKey:
    case BackAction::Nothing: break;
  }
}

void BackKey::Quit() {
  tz::Debug::Log("app: quit");
  // Prefs are written before the app is asked to end.
  engine().SavePrefs();
  engine().RequestQuit();
}

void InstallBackKey(tz::Engine& e) {
  // The earlier callback is kept and runs first, so a back action it sets is found non-empty below
  // and stays.
  auto previous = e.onSceneLoaded;
  e.onSceneLoaded = [&e, previous](const std::string& name) {
    if (previous) previous(name);
    e.CreateObject("BackKey")->AddComponent<BackKey>();
    ScreenStack& stack = ScreenStack::Of(e);
    if (stack.backAction.empty()) stack.backAction = "call:BackKey.Back";
  };
}

}  // namespace tazu
