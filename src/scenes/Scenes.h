#pragma once
// Registers every named scene of the game with the engine.
#include <string>

#include "platform/engine/Engine.h"

namespace tazu {

// Run-wide settings from the command line.
struct GameSettings {
  std::string dataDir;          // saves and the settings file
  std::string adsMode = "complete";  // simulated ad network behaviour
  bool headless = false;
  bool adCards = false;          // ads show their on-screen cards (the window)
};

// Where assets live (levels, sprites, music, translations): the installed
// tree beside the executable (../share/tazu from its real path) when there is
// one, else $TAZU_ASSETS, else the source tree the game was built from.
std::string AssetDir();
// ../share/tazu from the executable at that path, when it holds the game's
// level catalogue; empty otherwise.
std::string InstalledAssetDir(const std::string& executable);
// Applies run-wide settings (save locations, ad network); call before RegisterScenes.
void Configure(tz::Engine& engine, const GameSettings& settings);
const GameSettings& Settings();
// Registers all scenes; call once per engine.
void RegisterScenes(tz::Engine& engine);
// The layout components of the settings, touch layout and assist mark (part of RegisterScenes).
void RegisterPhoneLayouts();
// Whether a level's scene can load (the level menu shows the others as
// "coming soon" and never unlocks or launches them).
bool LevelCanLoad(tz::Engine& engine, const std::string& sceneName);
// The first scene of the app: the consent scene, which leads on to the main menu.
std::string FirstScene();
inline constexpr const char* kConsentScene = "Privacidad";

}  // namespace tazu
