#include "scenes/Scenes.h"

#include <cstdlib>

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
#include "core/GameButtons.h"
#include "platform/framework/InputManager.h"
#include "scenes/ScreenLayout.h"
#include "scenes/TouchLayoutEditor.h"
#include "scenes/UiBuilder.h"

namespace tazu {

std::string AssetDir() {
  if (const char* env = std::getenv("TAZU_ASSETS"); env && *env) return env;
  return TAZU_ASSET_DIR;
}

void Configure(tz::Engine& engine, const GameSettings& settings) {
  engine.Get<GameSettings>() = settings;
  engine.Get<tz::KnownButtons>().names.assign(kGameButtons.begin(), kGameButtons.end());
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

void RegisterPhoneLayouts() {
  RegisterLayoutComponent("SettingsScreen", [](tz::GameObject& o) { o.AddComponent<SettingsScreen>(); });
  RegisterLayoutComponent("AssistMark", [](tz::GameObject& o) { o.AddComponent<AssistMark>(); });
  RegisterLayoutComponent("TouchLayoutEditor", [](tz::GameObject& o) { o.AddComponent<TouchLayoutEditor>(); });
  RegisterLayoutComponent("FullscreenButton", [](tz::GameObject& o) { o.AddComponent<FullscreenButton>(); });
}

}  // namespace tazu
