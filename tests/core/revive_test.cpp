// Deaths, lives and the level's one revive, run through a small level built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/EndStage.h"
#include "core/GameOverTazu.h"
#include "core/LevelExtends.h"
#include "core/Lifes.h"
#include "core/MyNewLevelManager.h"
#include "core/Personaje.h"
#include "core/PhysicsLayers.h"
#include "core/ProgressManagerTazu.h"
#include "core/ResetVida.h"
#include "core/RevivirUi.h"
#include "core/GameSignals.h"
#include "core/TheManager.h"
#include "core/VidaChar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/framework/CharacterJump.h"
#include "platform/framework/CharacterWallClinging.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Events.h"
#include "platform/framework/Health.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/ProgressManager.h"
#include "scenes/LevelCatalog.h"
#include "scenes/Panels.h"
#include "ads/AdsInitializer.h"
#include "platform/services/Ads.h"

namespace {

class ReviveTest : public ::testing::Test {
 protected:
  // Has to outlive the engine that holds its address, hence its place before it.
  tz::MemoryPrefStore store;
  tz::Engine engine{tz::EngineConfig{&store}};
  tz::LogCapture log;

  // Set again by BuildLevel on each load of "Level 2"; once another scene is active, those that
  // pointed into the level must not be used.
  tz::LivesManager* lives = nullptr;
  MyNewLevelManager* deaths = nullptr;
  TheManager* manager = nullptr;
  EndStage* endStage = nullptr;
  tz::GameObject* canvas = nullptr;
  tz::GameObject* hud = nullptr;
  tz::CheckPoint* checkpoint = nullptr;
  tz::CheckPoint* startCheckpoint = nullptr;
  tz::GameObject* player = nullptr;
  tz::Character* character = nullptr;
  tz::Health* health = nullptr;
  Personaje* personaje = nullptr;

  // Scene values for the level built by Load().
  int maxLives = 1, currentLives = 1;
  // Like the lives above, read while the level is being built, so a test has to set it before
  // Load.
  bool useLevelExtends = false;

  void SetUp() override {
    engine.scenes().Register("GameOver", [](tz::Engine& e) { tazu::MakeGameOverScene(e); });
    // The level is built through the fixture, so loading it again, as Retry does, also renews the
    // fixture's pointers.
    engine.scenes().Register("Level 2", [this](tz::Engine& e) { BuildLevel(e); });
  }

  void BuildLevel(tz::Engine& e) {
    lives = e.CreateObject("Lives")->AddComponent<tz::LivesManager>();
    lives->MaximumLives = maxLives;
    lives->CurrentLives = currentLives;
    lives->GameOverScene = "GameOver";

    if (useLevelExtends) deaths = e.CreateObject("LevelManager")->AddComponent<LevelExtends>();
    else deaths = e.CreateObject("LevelManager")->AddComponent<MyNewLevelManager>();
    tz::GameObject* cp = e.CreateObject("CheckPoint");
    cp->SetPosition({3, 4, 0});
    checkpoint = cp->AddComponent<tz::CheckPoint>();
    checkpoint->FacingDirection = tz::FacingDirection::Left;
    checkpoint->CheckPointOrder = 0;
    tz::GameObject* cp0 = e.CreateObject("StartCheckPoint");
    startCheckpoint = cp0->AddComponent<tz::CheckPoint>();
    startCheckpoint->CheckPointOrder = 1;

    canvas = e.CreateObject("Canvas");
    canvas->AddComponent<tz::Canvas>();
    hud = e.CreateObject("Hud", canvas);
    endStage = e.CreateObject("EndStage")->AddComponent<EndStage>();
    endStage->_padre = canvas;
    endStage->_panelRevivir = tazu::MakeRevivePanel();

    manager = e.CreateObject("TheManager")->AddComponent<TheManager>();
    manager->_hpText = e.CreateObject("Hp", hud)->AddComponent<tz::Text>();
    manager->_uiDisable = {hud};
    manager->_endStage = endStage;
    manager->_levelExtend = deaths;
    manager->_checkPoint = startCheckpoint;

    player = e.CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(tazu::kLayerPlayer);
    player->AddComponent<tz::Collider2D>();
    player->AddComponent<tz::CharacterController>();
    character = player->AddComponent<tz::Character>();
    health = player->AddComponent<tz::Health>();
    auto* mov = player->AddComponent<tz::CharacterHorizontalMovement>();
    auto* jump = player->AddComponent<tz::CharacterJump>();
    auto* wall = player->AddComponent<tz::CharacterWallClinging>();
    player->AddComponent<tz::CharacterHandleWeapon>();
    personaje = player->AddComponent<Personaje>();
    personaje->_expPorNivel = {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    personaje->_health = health;
    personaje->_charMov = mov;
    personaje->_charJump = jump;
    personaje->_charWall = wall;
    manager->SeguirPersonaje(*personaje);
    player->AddComponent<VidaChar>()->_health = health;  // "vidaPj" (default 5)
    deaths->AddPlayer(character);
  }

  void Load() {
    ASSERT_TRUE(engine.LoadSceneNow("Level 2"));
    engine.Tick();  // every Start
    lives = tz::LivesManager::Instance.Get();  // a keeper carried in from an earlier load wins
  }
  void RunFor(float seconds) {
    // The division is cut down to whole ticks, so two more are added to be sure that the full time
    // has passed.
    const int frames = static_cast<int>(seconds / tz::Time::kFixedDelta) + 2;
    for (int i = 0; i < frames; ++i) engine.Tick();
  }
  // Ticks until the character is back on its feet (the respawn runs at the end
  // of a tick, so it still stands where it was put); false after `seconds`.
  bool TickUntilRespawned(float seconds) {
    const int frames = static_cast<int>(seconds / tz::Time::kFixedDelta) + 2;
    // Checks after each tick and stops at the first one with the character back to normal, before
    // it can fall away from the checkpoint.
    for (int i = 0; i < frames; ++i) {
      engine.Tick();
      if (character->condition() == tz::CharacterCondition::Normal) return true;
    }
    return false;
  }
  // Far more than the 5 health points of the profile, so one hit always kills unless the character
  // is invulnerable.
  void Die() { health->Damage(1000, nullptr, 0, 0); }
  // Searches the scene at each call, so null means that no offer is open right now.
  RevivirUi* Panel() { return engine.FindObjectOfType<RevivirUi>(); }
  // Unlike its name suggests, this finds the button and leaves the click to the caller; null means
  // a wrong path or no button.
  tz::Button* Tap(const char* path) {
    tz::GameObject* o = engine.FindPath(path);
    return o ? o->GetComponent<tz::Button>() : nullptr;
  }
};

TEST_F(ReviveTest, StartingHealthComesFromTheProfile) {
  // The empty store has no "vidaPj", so its default of 5 has to reach the initial, maximum and
  // current health and the label.
  Load();
  EXPECT_EQ(health->InitialHealth, 5);
  EXPECT_EQ(health->MaximumHealth, 5);
  EXPECT_EQ(health->CurrentHealth, 5);
  EXPECT_EQ(manager->_hpText->text, "5/5");
}

TEST_F(ReviveTest, OneLifeReviveThenSecondDeathIsGameOver) {
  Load();
  // Moved away from the checkpoint, so that standing at (3, 4) later can only come from the
  // respawn.
  player->SetPosition({20, 1, 0});
  log.Clear();
  Die();
  EXPECT_TRUE(log.Has("killed"));
  EXPECT_TRUE(log.Has("hola"));
  // "ress" is logged for a death that finds no life left; here there was still one to lose.
  EXPECT_FALSE(log.Has("ress"));
  EXPECT_EQ(lives->CurrentLives, 0);  // 0 while the offer is open
  ASSERT_NE(Panel(), nullptr);
  EXPECT_NE(engine.FindPath("Canvas/RevivePanel/WatchAd"), nullptr);
  // While the offer is open the character is held frozen and invulnerable on layer 29, so nothing
  // can hurt it again. All three are undone by the respawn.
  EXPECT_EQ(character->condition(), tz::CharacterCondition::Frozen);
  EXPECT_TRUE(health->Invulnerable);
  EXPECT_EQ(player->layer(), 29);
  EXPECT_FALSE(hud->activeSelf());

  engine.Tick();
  ASSERT_NE(Panel(), nullptr);  // the panel waits for the player
  // Called directly in place of the ad's payout, since this level has no ad manager.
  Panel()->Revivir();           // the "revivir" ad was watched to the end
  const double revivedAt = engine.time().time;
  // The revive gives one life, from 0 to 1, and raises the maximum from 1 to 2. It also uses up
  // the level's single attempt.
  EXPECT_EQ(lives->CurrentLives, 1);
  EXPECT_EQ(lives->MaximumLives, 2);
  EXPECT_EQ(deaths->_intentos, 0);
  EXPECT_TRUE(hud->activeSelf());
  engine.Tick();
  EXPECT_EQ(Panel(), nullptr);  // destroyed at once

  ASSERT_TRUE(TickUntilRespawned(0.6f));
  // The lower bound is slightly under half a second to allow for rounding in the summed tick
  // times.
  EXPECT_GE(engine.time().time - revivedAt, 0.49);  // half a second after the payout
  EXPECT_EQ(health->CurrentHealth, health->MaximumHealth);
  EXPECT_EQ(health->CurrentHealth, 5);
  EXPECT_FALSE(health->Invulnerable);
  EXPECT_EQ(character->condition(), tz::CharacterCondition::Normal);
  EXPECT_EQ(player->layer(), 9);
  EXPECT_FLOAT_EQ(player->position().x, 3);
  EXPECT_FLOAT_EQ(player->position().y, 4);
  EXPECT_FALSE(character->isFacingRight());

  // The granted life is lost again, and with the attempts at 0 the run ends without an offer.
  Die();
  EXPECT_EQ(lives->CurrentLives, 0);
  EXPECT_EQ(Panel(), nullptr);  // no second offer
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "GameOver");
  EXPECT_NE(engine.FindObjectOfType<GameOverTazu>(), nullptr);
  // The name of the ended level is kept outside the scene, so it can still be read after the level
  // is gone.
  EXPECT_EQ(GameOverTazu::_ultimoNivel(), "Level 2");
}

TEST_F(ReviveTest, RefusingLoadsTheGameOverScene) {
  Load();
  Die();
  tz::Button* refuse = Tap("Canvas/RevivePanel/Refuse");
  ASSERT_NE(refuse, nullptr);
  EXPECT_TRUE(refuse->Click());
  // Checked before the next tick, because the scene change then removes the level manager.
  EXPECT_EQ(deaths->CurrentCheckPoint.Get(), startCheckpoint);  // the level's configured checkpoint
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "GameOver");
  // Retry goes back to the level that ended.
  tz::Button* retry = Tap("Canvas/Retry");
  ASSERT_NE(retry, nullptr);
  retry->Click();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 2");
}

// The countdown shows as a bar and as whole seconds, lasts at least 5 s, and
// running out refuses; the focus waits on the revive from the first frame.
TEST_F(ReviveTest, CountdownShowsSecondsAndRunningOutRefuses) {
  Load();
  Die();
  ASSERT_NE(Panel(), nullptr);
  engine.Tick();  // the panel's first frame
  const float limit = Panel()->_tiempoLimite;
  ASSERT_GE(limit, 5.0f);
  tz::Text* seconds = engine.FindPath("Canvas/RevivePanel/Seconds")->GetComponent<tz::Text>();
  EXPECT_EQ(seconds->text, std::to_string(static_cast<int>(limit)));
  EXPECT_EQ(engine.ui().Focused(), Tap("Canvas/RevivePanel/WatchAd")) << "the focus shows before any key";
  EXPECT_FALSE(engine.FindPath("Canvas/RevivePanel/Status", true)->activeSelf());

  RunFor(limit / 2);
  EXPECT_EQ(engine.ActiveSceneName(), "Level 2");
  // The pause menu holds the countdown.
  const float left = Panel()->TiempoRestante();
  tz::Pause::SetPaused(true);
  RunFor(limit);
  EXPECT_FLOAT_EQ(Panel()->TiempoRestante(), left);
  tz::Pause::SetPaused(false);
  tz::Image* bar = engine.FindPath("Canvas/RevivePanel/Bar")->GetComponent<tz::Image>();
  EXPECT_GT(bar->fillAmount(), 0.3f);
  EXPECT_LT(bar->fillAmount(), 0.7f);
  EXPECT_EQ(seconds->text, std::to_string(static_cast<int>(std::ceil(Panel()->TiempoRestante()))));
  EXPECT_LT(std::stoi(seconds->text), static_cast<int>(limit));
  RunFor(limit / 2 + 0.5f);
  EXPECT_EQ(engine.ActiveSceneName(), "GameOver");
}

// A video that pays nothing (it fails to show, none is ready, or the player
// skips it) never leaves the panel waiting: the countdown goes on, with a few
// seconds left at least and a line saying so, and the video can be asked again.
TEST_F(ReviveTest, AVideoThatPaysNothingLetsTheCountdownGoOn) {
  for (const char* mode : {"fail", "off", "skip"}) {
    SCOPED_TRACE(mode);
    tz::Ads::SetMode(mode);
    Load();
    engine.Build([&] { engine.Instantiate(tz::MakeAdsManagerPrefab(), {}); });
    Die();
    ASSERT_NE(Panel(), nullptr);
    RunFor(Panel()->_tiempoLimite - 1);  // a second left when the player asks
    ASSERT_TRUE(Tap("Canvas/RevivePanel/WatchAd")->Click());
    RunFor(1.5f);  // a skipped video resolves after half a second
    ASSERT_NE(Panel(), nullptr) << "the panel ended while the video was asked for";
    EXPECT_FALSE(Panel()->EsperandoAnuncio());
    EXPECT_TRUE(engine.FindPath("Canvas/RevivePanel/Status")->activeSelf());
    EXPECT_GE(Panel()->TiempoRestante(), Panel()->_tiempoTrasAnuncio - 1.6f);
    EXPECT_EQ(lives->CurrentLives, 0);
    EXPECT_TRUE(Tap("Canvas/RevivePanel/WatchAd")->Click()) << "the video can be asked for again";
    RunFor(Panel()->_tiempoTrasAnuncio + 2);
    EXPECT_EQ(engine.ActiveSceneName(), "GameOver") << "the panel waited for ever";
    if (tz::GameObject* ads = engine.Find("AdsManager")) engine.Destroy(ads);
    engine.Tick();
  }
  tz::Ads::SetMode("complete");
}

TEST_F(ReviveTest, WatchAdWithoutAdManagerDoesNothing) {
  Load();
  Die();
  tz::Button* watch = Tap("Canvas/RevivePanel/WatchAd");
  ASSERT_NE(watch, nullptr);
  watch->Click();
  engine.Tick();
  ASSERT_NE(Panel(), nullptr);
  // The offer is still undecided, so the player can yet refuse it or let it run out.
  EXPECT_FALSE(Panel()->Resuelto());
  EXPECT_EQ(lives->CurrentLives, 0);
}

TEST_F(ReviveTest, DeathWithLivesLeftRespawnsAtTheCheckpoint) {
  maxLives = currentLives = 2;
  Load();
  player->SetPosition({20, 1, 0});
  Die();
  EXPECT_EQ(lives->CurrentLives, 1);
  EXPECT_EQ(Panel(), nullptr);
  // Dead and not Frozen: with a life left the normal respawn runs and no offer is made.
  EXPECT_EQ(character->condition(), tz::CharacterCondition::Dead);
  EXPECT_EQ(deaths->_intentos, 1);  // the revive is still there for the last life
  const double diedAt = engine.time().time;
  // This respawn takes about a second, twice as long as the one after a revive. The bounds of 0.99
  // and 1.1 leave room for whole ticks.
  ASSERT_TRUE(TickUntilRespawned(1.1f));
  EXPECT_GE(engine.time().time - diedAt, 0.99);
  EXPECT_FALSE(health->isDead());
  EXPECT_EQ(health->CurrentHealth, 5);
  EXPECT_FLOAT_EQ(player->position().x, 3);
  EXPECT_FLOAT_EQ(player->position().y, 4);
  EXPECT_FALSE(character->isFacingRight());
  EXPECT_EQ(manager->_hpText->text, "5/5");

  Die();  // the last life: now the revive is offered
  EXPECT_EQ(lives->CurrentLives, 0);
  EXPECT_NE(Panel(), nullptr);
}

// A death with no life left still ends the run: the revive offer while the
// level's revive lasts, else the game over (never a character lying dead).
TEST_F(ReviveTest, DeathWithNoLivesLeftStillEndsTheRun) {
  for (int intentos : {1, 0}) {
    SCOPED_TRACE("intentos " + std::to_string(intentos));
    Load();
    // Set after loading, because a level entered with no lives has them reset.
    lives->CurrentLives = 0;
    deaths->_intentos = intentos;
    log.Clear();
    // Calls the level manager directly, without damage, so the method itself must mark the health
    // as dead and must not take the lives below 0.
    deaths->KillPlayer(character);
    EXPECT_TRUE(log.Has("ress"));
    EXPECT_TRUE(health->isDead());
    EXPECT_EQ(lives->CurrentLives, 0);
    engine.Tick();
    if (intentos == 1) {
      EXPECT_NE(Panel(), nullptr);
      EXPECT_EQ(engine.ActiveSceneName(), "Level 2");
    } else {
      // Without an attempt left there is no panel to wait for, and the game over arrives by
      // itself.
      RunFor(2);
      EXPECT_EQ(engine.ActiveSceneName(), "GameOver");
    }
  }
}

// A level entered with no lives (the run before it ended in a game over)
// starts with the keeper's starting lives, so the first death offers the revive.
TEST_F(ReviveTest, LevelEnteredWithNoLivesStartsWithTheStartingLives) {
  maxLives = 2;
  currentLives = 2;
  Load();
  // Maximum 2, current 0: the state a finished run leaves in the keeper, which then survives the
  // second load.
  lives->SetLives(2, 0);
  Load();  // the keeper of the first load stays
  EXPECT_EQ(lives->CurrentLives, 2);
  EXPECT_TRUE(log.Has("MyNewLevelManager: level entered with no lives, lives reset to 2"));
}

TEST_F(ReviveTest, PlayerWithoutHealthIsIgnored) {
  Load();
  tz::Character* ghost = nullptr;
  engine.Build([&] { ghost = engine.CreateObject("Ghost")->AddComponent<tz::Character>(); });
  log.Clear();
  deaths->KillPlayer(ghost);
  // Comparing the complete log shows that the method stops right after its first line, before it
  // takes a life or starts a respawn.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"killed"}));
  EXPECT_EQ(lives->CurrentLives, 1);
  deaths->KillPlayer(nullptr);  // a missing reference: logged, no crash
  EXPECT_EQ(lives->CurrentLives, 1);
}

TEST_F(ReviveTest, EmptyGameOverSceneStopsAfterCleanup) {
  Load();
  // With no scene name there is nothing to load, so the level has to stay active.
  lives->GameOverScene.clear();
  deaths->FinDeJuego();
  engine.Tick();
  EXPECT_EQ(engine.ActiveSceneName(), "Level 2");
}

// LevelExtends raises the game-over event (the progress save is discarded);
// MyNewLevelManager never does.
TEST_F(ReviveTest, OnlyLevelExtendsRaisesGameOver) {
  const std::string dir = testing::TempDir() + "tazu_revive_progress";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (bool extends : {false, true}) {
    SCOPED_TRACE(extends ? "LevelExtends" : "MyNewLevelManager");
    useLevelExtends = extends;
    tz::ProgressManager::DataDir() = dir;
    Load();
    ProgressManagerTazu* pm = nullptr;
    engine.Build([&] {
      pm = engine.CreateObject("Progress")->AddComponent<ProgressManagerTazu>();
      pm->Levels = tazu::LevelCatalog::Game().DefaultProgress();
    });
    pm->SalvarJuego();
    ASSERT_TRUE(std::filesystem::exists(tz::ProgressManager::SavePath()));
    int gameOvers = 0;
    tz::Connection counting = engine.Get<tz::FrameworkSignals>().gameEvent.Connect(
        [&](const tz::GameEvent& e) { gameOvers += e.type == tz::GameEventType::GameOver; });
    deaths->FinDeJuego();
    EXPECT_EQ(gameOvers, extends ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(tz::ProgressManager::SavePath()), !extends);
    engine.Tick();
    EXPECT_EQ(engine.ActiveSceneName(), "GameOver");
    counting.Disconnect();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(ReviveTest, LivesLabels) {
  maxLives = currentLives = 3;
  Load();
  tz::Text *a = nullptr, *b = nullptr;
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("Lifes");
    a = o->AddComponent<tz::Text>();
    o->AddComponent<Lifes>()->_txtLifes = a;
  });
  engine.Tick();
  EXPECT_EQ(a->text, "x3");
  // Two losses from 3 leave 1, and the label follows on the next tick.
  lives->LoseLife();
  lives->LoseLife();
  engine.Tick();
  EXPECT_EQ(a->text, "x1");
  engine.Build([&] {
    tz::GameObject* o = engine.CreateObject("ResetVida");
    b = o->AddComponent<tz::Text>();
    o->AddComponent<ResetVida>()->_txtLifes = b;
  });
  // Starting ResetVida restores the lives, and the older label shows the new count within the same
  // tick.
  engine.Tick();
  EXPECT_EQ(lives->CurrentLives, 3);  // back to the initial lives
  EXPECT_EQ(b->text, "x3");
  EXPECT_EQ(a->text, "x3");
}

TEST_F(ReviveTest, HurtUpdatesTheHealthLabel) {
  Load();
  health->Damage(2, nullptr, 0, 0);
  // The hurt handler is called by hand and brings the label up to date: 5 - 2 = 3, with the
  // maximum still 5.
  player->GetComponent<VidaChar>()->RecibioDamage();
  EXPECT_EQ(manager->_hpText->text, "3/5");
}

}  // namespace
