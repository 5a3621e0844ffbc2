#include "scenes/Scenes.h"

#include <cstdlib>

#include "scenes/UiBuilder.h"

namespace tazu {

namespace {
GameSettings g_settings;
}

std::string AssetDir() {
  if (const char* env = std::getenv("TAZU_ASSETS"); env && *env) return env;
  return TAZU_ASSET_DIR;
}

void Configure(tz::Engine& engine, const GameSettings& settings) { g_settings = settings; }

const GameSettings& Settings() { return g_settings; }

std::string FirstScene() { return "StartScreenTazu"; }

void RegisterScenes(tz::Engine& engine) {
  RegisterMenuScenes(engine);
  RegisterLevelScenes(engine);
}

}  // namespace tazu
