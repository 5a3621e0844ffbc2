#pragma once
// The back button (Escape, a gamepad's back, a phone's back key, all the
// "Pause" input button), screen by screen:
//
//   a screen on the screen stack   it closes (the top one only)
//   a level                        its pause menu opens or closes (the level's own pause key)
//   a panel with its own back key  that key closes it (the shop panels, the wardrobe)
//   the main menu                  a panel asks before quitting ("quit_confirm")
//   the level menu, "Inicio", the game-over scene   back to the main menu
//   the first-launch privacy question               nothing: it waits for an answer
#include <string_view>

#include "platform/engine/Engine.h"

namespace tazu {

enum class BackAction { PopScreen, LevelPause, OwnBackKey, AskQuit, ToMainMenu, Nothing };
std::string_view BackActionName(BackAction a);

// What the back button does in the engine's current state (the table above).
BackAction DecideBack(tz::Engine& e);

// One per scene (InstallBackKey adds it). The scene's screen stack closes its
// top screen by itself; with none up it calls Back, unless the scene named a
// back action of its own (a level's pause menu).
class BackKey : public tz::Component {
 public:
  BackKey();
  // Does what DecideBack says for a scene with no screen up.
  void Back();
  // The quit panel's "Quit" button: the save is committed, the app ends after this frame.
  void Quit();
};

// Every scene gets a BackKey object as it loads.
void InstallBackKey(tz::Engine& e);

}  // namespace tazu
