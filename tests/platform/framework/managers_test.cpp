/*
 * Runs the game's managers inside a real engine, moved by ticks, and checks what they leave
 * behind: lives, events, the active scene, the time scale, the view and the inventory. Objects are
 * made inside engine.Build with their settings filled in before it returns. Events travel over
 * signals held by each engine, and most tests with events record them through a listener. The
 * lives keeper, the pause flag, the scene loader's target and the camera's view setting are
 * reached through their classes, so the tests also watch that these hold the right value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/CameraController.h"
#include "platform/framework/Character.h"
#include "platform/framework/CheckPoint.h"
#include "platform/framework/Events.h"
#include "platform/framework/Fader.h"
#include "platform/framework/Health.h"
#include "platform/framework/Inventory.h"
#include "platform/framework/LevelManager.h"
#include "platform/framework/LevelSelector.h"
#include "platform/framework/LivesManager.h"
#include "platform/framework/Pause.h"
#include "platform/framework/SceneLoader.h"

using namespace tz;

namespace {

class ManagersTest : public ::testing::Test {
 protected:
  void TearDown() override {
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.Tick();
  }
  // The numbers are set inside the Build callback because the keeper takes them as its starting
  // values when it comes to life, and ResetLives returns to those.
  LivesManager* AddLives(int max, int current) {
    LivesManager* lm = nullptr;
    engine.Build([&] {
      lm = engine.CreateObject("Lives")->AddComponent<LivesManager>();
      lm->MaximumLives = max;
      lm->CurrentLives = current;
    });
    return lm;
  }
  Engine engine;
};

// ---------------------------------------------------------------- lives keeper

TEST_F(ManagersTest, LivesKeeperFirstRegistersLaterOneRemovesItself) {
  engine.scenes().Register("A", [](Engine& e) { e.CreateObject("A-root"); });
  LivesManager* first = AddLives(3, 2);
  // The first keeper registers itself during Build, before any tick.
  EXPECT_EQ(LivesManager::Instance.Get(), first);
  EXPECT_TRUE(first->gameObject()->persistent());
  EXPECT_EQ(first->InitialMaximumLives, 3);
  EXPECT_EQ(first->InitialCurrentLives, 2);

  // The second keeper is already marked as destroyed when Build returns. The pointer is read
  // before the next tick, while the object is still there to be asked.
  LivesManager* second = AddLives(9, 9);
  EXPECT_TRUE(second->gameObject()->IsDestroyed());
  Ticks(1);
  EXPECT_EQ(LivesManager::Instance.Get(), first);

  ASSERT_TRUE(engine.LoadSceneNow("A"));  // the keeper survives scene loads
  EXPECT_EQ(LivesManager::Instance.Get(), first);
  EXPECT_EQ(first->MaximumLives, 3);
}

TEST_F(ManagersTest, LivesKeeperOperations) {
  LivesManager* lm = AddLives(1, 1);
  lm->LoseLife();
  lm->LoseLife();
  EXPECT_EQ(lm->CurrentLives, -1);  // no floor
  // Both numbers grow by 2: the maximum goes from 1 to 3 and the current lives from -1 to 1.
  lm->AddLives(2);
  EXPECT_EQ(lm->MaximumLives, 3);
  EXPECT_EQ(lm->CurrentLives, 1);
  lm->SetLives(5, 4);
  EXPECT_EQ(lm->MaximumLives, 5);
  EXPECT_EQ(lm->CurrentLives, 4);
  // Goes back to the 1 and 1 the keeper was created with, not to the values given to SetLives.
  lm->ResetLives();
  EXPECT_EQ(lm->MaximumLives, 1);
  EXPECT_EQ(lm->CurrentLives, 1);
}

// ---------------------------------------------------------------- event bus

TEST_F(ManagersTest, GameEventsReachTheEnginesListenersUntilTheirOwnerDies) {
  GameObject* o = engine.CreateObject("L");
  // The fader does no fading here. It just serves as a component whose lifetime the connection can
  // follow.
  Component* owner = o->AddComponent<Fader>();
  std::vector<std::string> got;
  Signal<const GameEvent&>& events = engine.Get<FrameworkSignals>().gameEvent;
  events.Connect(owner, [&](const GameEvent& e) { got.push_back(std::string("owned:") + ToString(e.type)); });
  // This listener has no owner, so it stays connected until Disconnect is called on the returned
  // connection.
  Connection free = events.Connect([&](const GameEvent& e) {
    got.push_back(std::string("free:") + ToString(e.type));
    if (e.type == GameEventType::LevelComplete) RaiseGameEvent(engine, GameEventType::LevelStart);  // nested
  });
  RaiseGameEvent(engine, GameEventType::LevelComplete);
  // The nested LevelStart is delivered before the outer call returns. The order is still clean
  // because the listener that raises it is the last one connected, so the owned one has already
  // seen LevelComplete.
  EXPECT_EQ(got, (std::vector<std::string>{"owned:LevelComplete", "free:LevelComplete", "owned:LevelStart",
                                           "free:LevelStart"}));
  got.clear();
  engine.Destroy(o);
  Ticks(1);
  // The owned listener is gone once the tick after Destroy has run, which leaves the free one.
  EXPECT_EQ(events.ListenerCount(), 1);
  free.Disconnect();
  RaiseGameEvent(engine, GameEventType::Pause);
  EXPECT_TRUE(got.empty());
  // Another engine has its own listeners.
  Engine other;
  EXPECT_EQ(other.Get<FrameworkSignals>().gameEvent.ListenerCount(), 0);
}

// ---------------------------------------------------------------- level manager

struct Level {
  LevelManager* lm = nullptr;
  Character* player = nullptr;
  Health* health = nullptr;
  // Kept in the order of creation, not by CheckPointOrder, so an index into it can differ from one
  // into the manager's sorted list.
  std::vector<CheckPoint*> cps;
};

// Each pair gives a checkpoint's order and position. The player stands at x = 20, away from the
// checkpoints the tests use, and has no collider, so contacts have to be made by hand.
Level BuildLevel(Engine& e, std::vector<std::pair<int, Vec3>> checkpoints) {
  Level L;
  e.Build([&] {
    L.lm = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
    for (auto& [order, pos] : checkpoints) {
      GameObject* o = e.CreateObject("CP" + std::to_string(order));
      o->SetPosition(pos);
      auto* col = o->AddComponent<Collider2D>();
      col->isTrigger = true;
      auto* cp = o->AddComponent<CheckPoint>();
      cp->CheckPointOrder = order;
      // Facing left differs from the character's usual right, which lets a respawn test see that
      // the checkpoint's direction was used.
      cp->FacingDirection = FacingDirection::Left;
      L.cps.push_back(cp);
    }
    GameObject* p = e.CreateObject("Player");
    p->SetTag("Player");
    p->SetPosition({20, 1, 0});
    L.health = p->AddComponent<Health>();
    L.player = p->AddComponent<Character>();
  });
  L.lm->AddPlayer(L.player);
  return L;
}

TEST_F(ManagersTest, CheckpointsCollectedByOrderAndReachedOnlyForward) {
  // The orders come in as 2, 0, 1 on purpose. After sorting, cps[1] with order 0 must be first and
  // become the current one.
  Level L = BuildLevel(engine, {{2, {10, 0, 0}}, {0, {1, 0, 0}}, {1, {5, 0, 0}}});
  Ticks(1);
  ASSERT_EQ(L.lm->Checkpoints.size(), 3u);
  EXPECT_EQ(L.lm->Checkpoints[0].Get(), L.cps[1]);
  EXPECT_EQ(L.lm->CurrentCheckPoint.Get(), L.cps[1]);
  EXPECT_TRUE(L.cps[1]->activated);

  int reached = 0;
  engine.Get<FrameworkSignals>().gameEvent.Connect([&](const GameEvent& e) {
    if (e.type == GameEventType::CheckpointReached) {
      ++reached;
      EXPECT_EQ(e.character, L.player);
    }
  });
  Collider2D* playerCol = nullptr;
  // The handler needs a collider to tell who entered, and the player made by BuildLevel has none.
  engine.Build([&] { playerCol = L.player->gameObject()->AddComponent<Collider2D>(); });
  struct Step {
    size_t enter;    // index into L.cps (orders 2, 0, 1)
    size_t current;  // expected current checkpoint after the contact
    int reached;     // CheckpointReached events so far
  };
  // Forward to order 1, then 2; a lower order or the current one again changes nothing.
  for (Step s : {Step{2, 2, 1}, Step{0, 0, 2}, Step{2, 0, 2}, Step{0, 0, 2}, Step{1, 0, 2}}) {
    // The handler is called directly, so the result does not depend on physics. The steps enter
    // orders 1, 2, 1, 2 and 0: the first two move forward and raise the count to 2, and the other
    // three change nothing.
    L.cps[s.enter]->OnTriggerEnter2D(playerCol);
    EXPECT_EQ(L.lm->CurrentCheckPoint.Get(), L.cps[s.current]);
    EXPECT_EQ(reached, s.reached);
  }
  // Only the current checkpoint stays activated; moving forward switches off the one before.
  EXPECT_TRUE(L.cps[0]->activated);
  EXPECT_FALSE(L.cps[1]->activated);
  EXPECT_FALSE(L.cps[2]->activated);
  // A contact by an object not tagged "Player" does nothing.
  L.lm->SetCurrentCheckpoint(L.cps[1]);
  // The checkpoint has just been set back to order 0, so entering order 1 would count as progress
  // for a player. The changed tag is all that stops it.
  L.player->gameObject()->SetTag("Enemy");
  L.cps[2]->OnTriggerEnter2D(playerCol);
  EXPECT_EQ(reached, 2);
  EXPECT_EQ(L.lm->CurrentCheckPoint.Get(), L.cps[1]);
}

TEST_F(ManagersTest, DeathRespawnsAtCurrentCheckpointAfterDelay) {
  // The keeper is added before the level, so it is there when the death takes a life.
  LivesManager* lives = AddLives(3, 3);
  Level L = BuildLevel(engine, {{0, {1, 2, 0}}});
  Ticks(1);
  std::vector<GameEventType> events;
  engine.Get<FrameworkSignals>().gameEvent.Connect([&](const GameEvent& e) { events.push_back(e.type); });
  ASSERT_TRUE(engine.Get<FrameworkSignals>().playerDeath.HasListeners());
  L.health->Damage(100, nullptr, 0, 0);  // the signal runs the level manager's death
  EXPECT_TRUE(L.health->isDead());
  EXPECT_EQ(lives->CurrentLives, 2);
  EXPECT_EQ(events, (std::vector<GameEventType>{GameEventType::PlayerDeath}));
  // The player must still be dead after 60 ticks, or 1 s, and alive after 100, or about 1.67 s.
  // The respawn delay has to fall between the two.
  Ticks(60);  // 1 s < RespawnDelay
  EXPECT_TRUE(L.health->isDead());
  Ticks(40);
  EXPECT_FALSE(L.health->isDead());
  EXPECT_EQ(L.player->gameObject()->position(), Vec3(1, 2, 0));
  // The player faced right before, so facing left shows that the checkpoint's direction was
  // applied.
  EXPECT_FALSE(L.player->isFacingRight());
  EXPECT_EQ(events.back(), GameEventType::Respawn);
}

TEST_F(ManagersTest, LastLifeRaisesGameOverAndLoadsGameOverScene) {
  bool gameOverBuilt = false;
  engine.scenes().Register("GameOver", [&](Engine&) { gameOverBuilt = true; });
  LivesManager* lives = AddLives(1, 1);
  Level L = BuildLevel(engine, {{0, {1, 2, 0}}});
  Ticks(1);
  int gameOvers = 0;
  engine.Get<FrameworkSignals>().gameEvent.Connect([&](const GameEvent& e) { gameOvers += e.type == GameEventType::GameOver; });
  // Half speed serves two checks: the delay must follow game time, and leaving the level must put
  // the scale back to 1.
  engine.time().timeScale = 0.5f;
  L.lm->KillPlayer(L.player);
  EXPECT_EQ(lives->CurrentLives, 0);
  // At half speed 200 ticks are about 1.67 s of game time, a little more than the 1.5 s needed.
  Ticks(200);  // 1.5 s of game time at half speed
  EXPECT_EQ(gameOvers, 1);
  EXPECT_TRUE(gameOverBuilt);
  EXPECT_EQ(engine.ActiveSceneName(), "GameOver");
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);  // clean-up on leaving
  // The keeper has to survive the load of the game over scene, since it holds the count across
  // scenes.
  EXPECT_EQ(LivesManager::Instance.Get(), lives);
}

TEST_F(ManagersTest, GotoLevelGoesThroughLoadingScreen) {
  engine.scenes().Register("Level 2", [](Engine& e) { e.CreateObject("L2"); });
  engine.scenes().Register("LoadingScreen",
                           [](Engine& e) { e.CreateObject("Loading")->AddComponent<LoadingScreen>(); });
  Level L = BuildLevel(engine, {});
  // Starts paused because leaving for another level has to lift the pause. That must happen inside
  // GoToLevel, as the check after it runs before a tick.
  Pause::SetPaused(true);
  auto* sel = engine.CreateObject("Sel")->AddComponent<LevelSelector>();
  sel->LevelName = "Level 2";
  sel->GoToLevel();  // no fader: straight to the loader
  EXPECT_FALSE(Pause::IsPaused());
  Ticks(1);
  EXPECT_EQ(engine.ActiveSceneName(), "LoadingScreen");
  // The target stays with the loader while the loading screen is up, since the scene that asked
  // for it is already gone.
  EXPECT_EQ(SceneLoader::pendingTarget(), "Level 2");
  Ticks(30);
  EXPECT_EQ(engine.ActiveSceneName(), "Level 2");

  // Unknown targets are refused by the engine, not stranded on the loading screen.
  LogCapture log;
  // No scene of this name is registered. The current level must stay active and the refusal must
  // show in the log.
  SceneLoader::LoadScene("Nowhere");
  Ticks(1);
  EXPECT_EQ(engine.ActiveSceneName(), "Level 2");
  EXPECT_FALSE(log.Lines().empty());
}

TEST_F(ManagersTest, GotoLevelFadesToBlackFirst) {
  engine.scenes().Register("Next", [](Engine& e) { e.CreateObject("N"); });
  Level L = BuildLevel(engine, {});
  Fader* fader = nullptr;
  engine.Build([&] {
    GameObject* f = engine.CreateObject("Fader");
    // The image starts fully transparent, so the alpha seen later has to come from the fade that
    // GotoLevel starts.
    f->AddComponent<Image>()->color = {0, 0, 0, 0};
    fader = f->AddComponent<Fader>();
  });
  L.lm->GotoLevel("Next", true, false);
  // After 15 ticks the screen is partly dark and the old scene must still be active. The load may
  // come only when the fade has finished.
  Ticks(15);
  EXPECT_NE(engine.ActiveSceneName(), "Next");
  EXPECT_GT(fader->alpha(), 0.3f);
  Ticks(30);
  EXPECT_EQ(engine.ActiveSceneName(), "Next");
}

// ---------------------------------------------------------------- pause, fader

TEST_F(ManagersTest, PauseButtonTogglesTimeScaleMenuAndEvents) {
  std::vector<GameEventType> events;
  engine.Get<FrameworkSignals>().gameEvent.Connect([&](const GameEvent& e) { events.push_back(e.type); });
  GameObject* menu = engine.CreateObject("PauseMenu");
  menu->SetActive(false);
  auto* btn = engine.CreateObject("Btn")->AddComponent<PauseButton>();
  btn->pauseMenu = menu;
  btn->PauseButtonAction();
  EXPECT_TRUE(Pause::IsPaused());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  EXPECT_TRUE(menu->activeSelf());
  // Pausing while paused must raise nothing. The list at the end proves it by holding a single
  // Pause.
  Pause::SetPaused(true);  // no change, no event
  btn->PauseButtonAction();
  EXPECT_FALSE(Pause::IsPaused());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(events, (std::vector<GameEventType>{GameEventType::Pause, GameEventType::UnPause}));
}

TEST_F(ManagersTest, FaderAlphaOverUnscaledTime) {
  Image* img = nullptr;
  Fader* f = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("Fader");
    img = o->AddComponent<Image>();
    img->color = {0, 0, 0, 1};
    f = o->AddComponent<Fader>();
  });
  EXPECT_FLOAT_EQ(f->alpha(), 1);
  // With the time scale at 0 no game time passes, so the alpha can change only if the fader runs
  // on real time. It has to, because a paused game also stands at 0.
  engine.time().timeScale = 0;
  f->TriggerFadeOut1s();  // from black to the scene
  // Thirty ticks are half of the one-second fade, so the alpha should be near 0.5.
  Ticks(30);
  EXPECT_NEAR(f->alpha(), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(img->color.a, f->alpha());
  // This makes 61 ticks in all, one more than the second needs, so rounding cannot leave a last
  // trace of the fade.
  Ticks(31);
  EXPECT_FLOAT_EQ(f->alpha(), 0);
  EXPECT_FALSE(f->IsFading());
  f->TriggerFadeIn1s();
  Ticks(61);
  EXPECT_FLOAT_EQ(img->color.a, 1);
  // No tick runs before the check, so a fade of zero length must reach the image within the call.
  f->FadeOut(0);  // zero duration: at once
  EXPECT_FLOAT_EQ(img->color.a, 0);
}

// ---------------------------------------------------------------- camera

// The player's view setting frames the wide view (27 pixels per unit); the
// zoom button's close view (44) comes one whole render scale closer.
TEST_F(ManagersTest, PixelCameraClosenessStacksOnTheViewSetting) {
  struct Case {
    // The expected render zoom is the view setting at 27 pixels per unit and one more at 44: a
    // setting of 2 gives 2 and then 3.
    int viewZoom, ppu, renderZoom;
  } cases[] = {{1, 27, 1}, {1, 44, 2}, {2, 27, 2}, {2, 44, 3}};
  // The view setting is shared by all cameras, so the old value is kept and put back at the end
  // for later tests.
  const int saved = CameraController::viewZoom;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.viewZoom) + "x at " + std::to_string(c.ppu));
    CameraController::viewZoom = c.viewZoom;
    PixelPerfectCamera* ppc = nullptr;
    CameraController* cam = nullptr;
    engine.Build([&] {
      GameObject* o = engine.CreateObject("Camera");
      ppc = o->AddComponent<PixelPerfectCamera>();
      cam = o->AddComponent<CameraController>();
      cam->Target = engine.CreateObject("Target");
    });
    Ticks(1);
    EXPECT_EQ(ppc->Zoom(), c.viewZoom);  // a level starts on the wide view
    ppc->assetsPPU = c.ppu;
    Ticks(120);  // the view eases to the new size
    EXPECT_EQ(cam->PixelZoom(), c.renderZoom);
    EXPECT_EQ(ppc->Zoom(), c.renderZoom);
    EXPECT_EQ(ppc->assetsPPU, c.ppu);  // the controller leaves the asked closeness alone
    engine.Destroy(cam->Target.Get());
    engine.Destroy(cam->gameObject());
    // The tick lets the destruction take effect, so the next case does not run beside the old
    // camera.
    Ticks(1);
  }
  CameraController::viewZoom = saved;
}

TEST_F(ManagersTest, CameraFollowsClampsAndZoomsWhenStill) {
  GameObject* target = engine.CreateObject("Target");
  target->SetPosition({50, 10, 0});
  CameraController* cam = nullptr;
  engine.Build([&] {
    GameObject* c = engine.CreateObject("Camera");
    cam = c->AddComponent<CameraController>();
    cam->Target = target;
    cam->LevelBounds = {0, 0, 100, 30};
  });
  Ticks(1);
  EXPECT_NEAR(cam->ViewCenter().x, 50, 2);
  EXPECT_NEAR(cam->ViewCenter().y, 10, 0.01f);
  EXPECT_EQ(cam->PixelZoom(), 1);

  target->SetPosition({1, 1, 0});  // near the corner: the view stays inside the level
  Ticks(120);
  // The centre can come no closer to the left edge than half the width of the view, which is the
  // half height times the aspect ratio. That is why it stops there and not at the target's x of 1.
  float halfW = CameraController::kDefaultSize * CameraController::kAspect;
  EXPECT_NEAR(cam->ViewCenter().x, halfW, 0.01f);
  EXPECT_NEAR(cam->ViewCenter().y, CameraController::kDefaultSize, 0.01f);

  cam->MinimumZoom = 1;  // the love scene's close-up while standing still
  // The close-up needs a target at rest, and it has not moved since it was put near the corner.
  Ticks(180);
  EXPECT_FLOAT_EQ(cam->CurrentSize(), 1);
  EXPECT_EQ(cam->PixelZoom(), 3);
  for (int i = 0; i < 10; ++i) {
    // A step of 0.1 per tick is 6 units per second, enough to count as moving.
    target->Translate({0.1f, 0, 0});
    engine.Tick();
  }
  EXPECT_GT(cam->CurrentSize(), 1);  // moving zooms back out
}

// The HUD covers the top of the view: the target is framed in the middle of
// what is left below it, and at the level's top the view may rise above the
// level so its top row shows just under the HUD.
TEST_F(ManagersTest, CameraFramesTheLevelBelowTheHud) {
  GameObject* target = engine.CreateObject("Target");
  target->SetPosition({50, 10, 0});
  CameraController* cam = nullptr;
  engine.Build([&] {
    GameObject* c = engine.CreateObject("Camera");
    cam = c->AddComponent<CameraController>();
    cam->Target = target;
    cam->LevelBounds = {0, 0, 100, 30};
    // 64 pixels for 4 units means 16 pixels to a unit at this scale.
    cam->TopInsetPixels = 64;  // 4 units at the render scale 1
  });
  Ticks(1);
  EXPECT_NEAR(cam->ViewCenter().y, 10 + 2, 0.01f);  // half the inset above the target
  target->SetPosition({50, 29.5f, 0});                  // the level's top row
  Ticks(240);
  // The top edge is the centre plus the half height. The level ends at 30, so the 4 units hidden
  // by the HUD put the edge at 34.
  const float top = cam->ViewCenter().y + CameraController::kDefaultSize;
  EXPECT_NEAR(top, 30 + 4, 0.05f);  // the inset's worth of sky over the level
  target->SetPosition({50, 1, 0});  // the bottom stays clamped as before
  Ticks(240);
  EXPECT_NEAR(cam->ViewCenter().y, CameraController::kDefaultSize, 0.01f);
}

// ---------------------------------------------------------------- inventory

TEST_F(ManagersTest, InventoryStacksSavesAndEquips) {
  LogCapture log;
  Inventory* inv = nullptr;
  InventoryInputManager* in = nullptr;
  engine.Build([&] {
    GameObject* o = engine.CreateObject("Inv");
    inv = o->AddComponent<Inventory>();
    // With two slots, the sword and the potions fill the inventory. Adding more potions still
    // works because they stack in their slot, while the shield finds no room.
    inv->Size = 2;
    in = o->AddComponent<InventoryInputManager>();
    in->TargetInventory = inv;
  });
  EXPECT_TRUE(inv->AddItem("sword"));
  EXPECT_TRUE(inv->AddItem("potion", 2));
  EXPECT_TRUE(inv->AddItem("potion", 3));
  EXPECT_FALSE(inv->AddItem("shield"));  // full
  EXPECT_FALSE(inv->AddItem("", 1));
  EXPECT_EQ(inv->Count("potion"), 5);
  inv->SaveInventory();
  // The content is wiped but keeps its two slots, so the counts after loading can come only from
  // the saved data.
  inv->Content.assign(2, std::nullopt);
  inv->LoadSavedInventory();
  EXPECT_EQ(inv->Count("potion"), 5);
  EXPECT_EQ(inv->Count("sword"), 1);

  // Slots count from 0, so slot 1 holds the potions that were added second.
  in->SetSelectedSlot(1);
  EXPECT_TRUE(in->EquipOrUse());
  EXPECT_TRUE(log.Has("equip potion"));
  in->SetSelectedSlot(7);  // out of range: logged, kept
  EXPECT_EQ(in->CurrentlySelectedSlot, 1);
  // The slot stays selected but is now empty, so there is nothing to use and the call must return
  // false.
  inv->Content[1].reset();
  EXPECT_FALSE(in->EquipOrUse());

  // The saved text is replaced by broken data. Loading must log the problem and keep the present
  // content, so the sword is still there afterwards.
  engine.prefs().SetString(inv->PrefKey(), "{oops");
  inv->LoadSavedInventory();
  EXPECT_TRUE(log.Contains("unreadable"));
  EXPECT_EQ(inv->Count("sword"), 1);
}

}  // namespace
