// A new engine starts clean: what a run (the main menu, then Level 1) left in the class-wide state of the
// game (instances, pause, shake, flash, save folder, ads, texts, settings ...)
// belongs to its engine and is gone with it, with no reset by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "ads/AdsInitializer.h"
#include "core/GameOverTazu.h"
#include "core/Personaje.h"
#include "core/TheManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Haptics.h"
#include "platform/engine/Log.h"
#include "platform/framework/CameraController.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/ProgressManager.h"
#include "platform/framework/SceneLoader.h"
#include "platform/fx/CameraShake.h"
#include "platform/fx/ScreenFlash.h"
#include "platform/services/Ads.h"
#include "platform/services/DailyRewards.h"
#include "platform/services/Localization.h"
#include "platform/services/Settings.h"
#include "presentation/Musica.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Scenes.h"

namespace {

// One piece of state to follow across two engines. The same `clean` must be false in the first
// engine after the `leave` calls and true in the next, so a check that could never fail is caught
// too.
struct StateCase {
  const char* what;
  std::function<void()> leave;   // run in the first engine, after Level 1 started
  std::function<bool()> clean;   // true in a new engine
};

// An entry with an empty `leave` relies on the scenes themselves having set its state. Every
// `leave` runs before the first `clean`, so a new entry must not undo what another one left.
const StateCase kStates[] = {
    {"pause", [] { tz::Pause::SetPaused(true); },
     [] { return !tz::Pause::IsPaused() && tz::Engine::Current().time().timeScale == 1; }},
    {"camera shake", [] { tz::CameraShake::Trigger(2, 30); }, [] { return !tz::CameraShake::Active(); }},
    {"screen flash", [] { tz::ScreenFlash::Trigger(tz::Tint{1, 1, 1, 1}, 30); },
     [] { return !tz::ScreenFlash::Active(); }},
    {"comfort settings",
     [] {
       // Each value set here is the opposite of what `clean` expects: the zoom goes to 2, for
       // instance, where a new engine must show 1.
       tz::CameraShake::reduced = true;
       tz::ScreenFlash::reduced = true;
       tz::Haptics::enabled = false;
       tz::CameraController::viewZoom = 2;
     },
     [] {
       return !tz::CameraShake::reduced && !tz::ScreenFlash::reduced && tz::Haptics::enabled &&
              tz::CameraController::viewZoom == 1;
     }},
    {"level instances", [] {},
     [] {
       // One instance still set is enough to make this false.
       return !TheManager::_instance && !Personaje::_instance && !tz::LivesManager::Instance &&
              !tz::ProgressManager::Instance && !Musica::_instance && !AdsInitializer::instance;
     }},
    {"data dir", [] { tz::ProgressManager::DataDir() = "/tmp/tazu-fresh-engine"; },
     [] { return tz::ProgressManager::DataDir().empty(); }},
    {"last level", [] { GameOverTazu::_ultimoNivel() = "Level 1"; }, [] { return GameOverTazu::_ultimoNivel().empty(); }},
    {"loading target", [] { tz::SceneLoader::pendingTarget() = "Level 2"; },
     [] { return tz::SceneLoader::pendingTarget().empty(); }},
    {"fixed day", [] { tz::DailyRewards::fixedToday() = tz::ParseDate("2026-12-20"); },
     [] { return !tz::DailyRewards::fixedToday(); }},
    {"settings file", [] { tz::Settings::LoadText(R"({"startingLives": 4})"); },
     [] { return !tz::Settings::Get().Has("startingLives"); }},
    {"texts", [] { tz::Localization::LoadText("en", R"({"only": "one"})"); },
     [] { return !tz::Localization::Has("only"); }},
    {"ads", [] { tz::Ads::SetMode("skip"); },
     [] { return tz::Ads::Mode() == tz::AdMode::Complete && !tz::Ads::IsInitialized() && !tz::Ads::BannerVisible(); }},
    {"ad events",
     [] { tz::Engine::Current().Get<tz::AdSignals>().rewardedSkipped.Connect([](const std::string&, const std::string&) {}); },
     [] {
       // Looked up on every call, because the current engine differs between the two passes; a
       // reference kept from the first would dangle in the second.
       auto& s = tz::Engine::Current().Get<tz::AdSignals>();
       return !s.rewardedCompleted.HasListeners() && !s.rewardedSkipped.HasListeners();
     }},
    {"factories", [] {}, [] { return tazu::Factories().empty(); }},
};

TEST(FreshEngine, NothingOfAnEarlierEngineIsSeen) {
  {
    // The inner block ends this engine's life before `next` is built, so the two never overlap.
    tz::Engine engine;
    tazu::Configure(engine, tazu::GameSettings{});
    tazu::RegisterScenes(engine);
    for (const char* scene : {"StartScreenTazu", "Level 1"}) {
      ASSERT_TRUE(engine.LoadSceneNow(scene));
      for (int i = 0; i < 30; ++i) engine.Tick();
    }
    // The entries with an empty `leave` need proof that the run really set something; without it
    // their later success would mean nothing.
    ASSERT_NE(TheManager::_instance.Get(), nullptr);
    ASSERT_NE(AdsInitializer::instance.Get(), nullptr);
    ASSERT_FALSE(tazu::Factories().empty());
    for (const StateCase& c : kStates) c.leave();
    // No tick comes between leaving and checking, so timed effects such as the shake and the flash
    // have had no frames in which to run out.
    for (const StateCase& c : kStates) EXPECT_FALSE(c.clean()) << c.what << " was not left behind";
  }
  // Left without `Configure`, `RegisterScenes` or a scene, so the checks see only what a bare
  // engine starts with.
  tz::Engine next;
  // EXPECT keeps the loop going after a failure, so one run names every state that leaked.
  for (const StateCase& c : kStates) EXPECT_TRUE(c.clean()) << c.what;
}

}  // namespace
