#include "presentation/AppLifecycle.h"

#include "core/TheManager.h"
#include "platform/engine/Log.h"
#include "platform/framework/Pause.h"
#include "platform/framework/ProgressManager.h"

namespace tazu {

void OnAppActiveChanged(tz::Engine& e, bool active) {
  if (active) {
    e.audio().SetMuted(false);
    tz::Debug::Log(tz::Pause::IsPaused() ? "app: back in the foreground, the level stays paused"
                                         : "app: back in the foreground");
    return;
  }
  e.audio().SetMuted(true);
  // Held buttons would stay held while the player is away.
  e.input().ReleaseAll();
  // A level in play pauses; one already stopped (paused, an ad, an end panel) stays as it is.
  if (TheManager::_instance.Get() && !tz::Pause::IsPaused() && e.time().timeScale > 0) tz::Pause::SetPaused(true);
  if (tz::ProgressManager* pm = tz::ProgressManager::Instance.Get()) pm->SaveProgress();
  e.SavePrefs();
  tz::Debug::Log("app: in the background, saved");
}

void InstallAppLifecycle(tz::Engine& e) {
  e.onAppActiveChanged.push_back([&e](bool active) { OnAppActiveChanged(e, active); });
}

}  // namespace tazu
