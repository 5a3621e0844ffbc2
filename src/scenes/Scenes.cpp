/*
 * Locates the asset folder, copies the run-wide settings into the engine and the platform
 * services, and registers the scenes. Configure runs first: it stores GameSettings in the engine,
 * where Settings() reads them back, then points the services at dataDir and at the i18n folder
 * under AssetDir(). RegisterScenes follows, calling one register function after another and ending
 * with RegisterPhoneLayouts, which fills the component table that layout nodes refer to by name.
 */
#include "scenes/Scenes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/framework/ProgressManager.h"
#include "platform/services/Ads.h"
#include "platform/services/Localization.h"
#include "platform/services/Settings.h"
#include "core/GameOptions.h"
#include "presentation/AppLifecycle.h"
#include "presentation/AssistRun.h"
#include "scenes/BackKey.h"
#include "presentation/FullscreenButton.h"
#include "presentation/SettingsScreen.h"
#include "scenes/ChestQuestion.h"
#include "scenes/CombatWiring.h"
#include "scenes/EndingScene.h"
#include "scenes/KeyBindingsScreen.h"
#include "core/GameButtons.h"
#include "platform/framework/InputManager.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TouchLayoutEditor.h"
#include "scenes/UiBuilder.h"

namespace tazu {

std::string InstalledAssetDir(const std::string& executable) {
  namespace fs = std::filesystem;
  if (executable.empty()) return {};
  // /opt/t/bin/tazu gives /opt/t/bin/../share/tazu, which normalises to /opt/t/share/tazu. This
  // works on the text alone; the check for levels.json below is what touches the disk.
  fs::path dir = (fs::path(executable).parent_path() / ".." / "share" / "tazu").lexically_normal();
  std::error_code ec;
  // The error_code overload returns false for an unreachable path where the plain one would throw.
  if (!fs::is_regular_file(dir / "levels" / "levels.json", ec)) return {};
  return dir.string();
}

std::string AssetDir() {
  // An installed game's own data, found from the executable's real path
  // (bin/tazu or games/tazu next to share/tazu), wherever the tree was put.
  static const std::string installed = [] {
#ifdef __EMSCRIPTEN__
    return std::string();
#else
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : InstalledAssetDir(exe.string());
#endif
  }();
  if (!installed.empty()) return installed;
  if (const char* env = std::getenv("TAZU_ASSETS"); env && *env) return env;
  // The source tree's, for a game run from its build folder; empty in a package build.
  return TAZU_ASSET_DIR;
}

void Configure(tz::Engine& engine, const GameSettings& settings) {
  engine.Get<GameSettings>() = settings;
  engine.Get<tz::KnownButtons>().names.assign(kGameButtons.begin(), kGameButtons.end());
  // Has to come before the language is read from the settings a few lines down.
  tz::Settings::Load(settings.dataDir);
  tz::ProgressManager::DataDir() = settings.dataDir;
  tz::Ads::SetMode(settings.adsMode);
  tz::Ads::SetInteractive(settings.adCards);
  tz::Localization::SetDirectory(AssetDir() + "/i18n");
  tz::Localization::SetLanguage(tz::Settings::Get().String("language", ""));
  // A headless run has no one to show a browser to: it logs the link instead.
  if (settings.headless)
    engine.Get<tz::ExternalLink>().opener.Connect(
        [](const std::string& url) { tz::Debug::Log("headless: not opening " + url); });
  // The player's own settings (volumes, language, comfort, view, assists).
  options::ApplyAll(engine);
  InstallAppLifecycle(engine);
  InstallBackKey(engine);
}

const GameSettings& Settings() { return tz::Engine::CurrentOrStandIn().Get<GameSettings>(); }

std::string FirstScene() { return kConsentScene; }

void RegisterScenes(tz::Engine& engine) {
  RegisterCombatLayouts();
  RegisterChestQuestion();
  RegisterMenuScenes(engine);
  RegisterLevelScenes(engine);
  RegisterRewardScreens(engine);
  RegisterEndingScene(engine);
  RegisterPhoneLayouts();
}

// The table is looked up through the current engine, not an argument, so the engine meant to
// receive these types must be current when this runs. Running it again replaces the entries.
void RegisterPhoneLayouts() {
  RegisterLayoutComponent("SettingsScreen", [](tz::GameObject& o) { o.AddComponent<SettingsScreen>(); });
  RegisterLayoutComponent("AssistMark", [](tz::GameObject& o) { o.AddComponent<AssistMark>(); });
  RegisterLayoutComponent("TouchLayoutEditor", [](tz::GameObject& o) { o.AddComponent<TouchLayoutEditor>(); });
  RegisterLayoutComponent("KeyBindingsScreen", [](tz::GameObject& o) { o.AddComponent<KeyBindingsScreen>(); });
  RegisterLayoutComponent("FullscreenButton", [](tz::GameObject& o) { o.AddComponent<FullscreenButton>(); });
}

}  // namespace tazu
