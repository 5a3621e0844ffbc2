// Level run manager: HUD labels, level starts, experience operations, the
// finish, the revive and the game over, and the run hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "platform/framework/LevelSelector.h"

namespace {

// Each row pairs a text the helpers return with the exact text a label should show. Whole floats
// print without a decimal point, so 30 gives "30" while 12.5 keeps its fraction, and negative zero
// has its own row because it must lose the sign. Experiencia puts spaces round the slash and Vida
// does not.
TEST(HudFormat, LabelTexts) {
  struct Case {
    std::string got, expected;
  };
  const Case cases[] = {
      {hud::FormatFloat(30), "30"},
      {hud::FormatFloat(12.5f), "12.5"},
      {hud::FormatFloat(0), "0"},
      {hud::FormatFloat(-0.0f), "0"},
      {hud::FormatFloat(0.1f), "0.1"},
      {hud::FormatFloat(-3.25f), "-3.25"},
      {hud::FormatFloat(1290), "1290"},
      {hud::Contador(1, 3), "1/3"},
      {hud::Contador(0, 0), "0/0"},
      {hud::Vida(30, 120), "30/120"},
      {hud::Experiencia(30, 120), "30 / 120"},
      {hud::Experiencia(12.5f, 100), "12.5 / 100"},
      {hud::Nivel(3), "Lv 3"},
      {hud::kMaxLevel, "You are at max level"},
  };
  // EXPECT rather than ASSERT lets the loop reach the last row even when an earlier one differs.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

class TheManagerTest : public LevelFixture {};

TEST_F(TheManagerTest, LevelStartShowsTheHud) {
  BuildLevel();
  EXPECT_EQ(TheManager::_instance.Get(), manager);
  EXPECT_EQ(Personaje::_instance.Get(), personaje);
  EXPECT_EQ(expText->text, "0 / 100");
  EXPECT_EQ(lvText->text, "Lv 1");
  EXPECT_EQ(cofreText->text, "0/3");
  EXPECT_EQ(coinText->text, "0");
  EXPECT_EQ(hpText->text, "115/115");
  EXPECT_FLOAT_EQ(barra->fillAmount(), 0);
  EXPECT_TRUE(fader->IsFading());
}

TEST_F(TheManagerTest, CountersAndTheirLabels) {
  BuildLevel();
  manager->ActualizarCofres(1);
  EXPECT_EQ(cofreText->text, "1/3");
  // The argument is an amount to add, not a new total: 1 and then 2 must read "3/3", where plain
  // assignment would give "2/3".
  manager->ActualizarCofres(2);
  EXPECT_EQ(cofreText->text, "3/3");
  manager->_coins = 40;
  manager->_mobsObtenidos = 7;
  manager->ActualizarTextos();
  EXPECT_EQ(coinText->text, "40");
  EXPECT_EQ(mobsText->text, "7");
  manager->_actualHp = 30;
  manager->_maxHp = 120;
  manager->HpData();
  EXPECT_EQ(hpText->text, "30/120");
  manager->_coins = 55;
  engine.Tick();  // the coin counter follows _coins every frame
  EXPECT_EQ(coinText->text, "55");
}

TEST_F(TheManagerTest, FloatExperienceIsShownInGeneralForm) {
  BuildLevel();
  manager->GanarExperiencia(12.5f);
  EXPECT_EQ(expText->text, "12.5 / 100");
  // The running total keeps its fraction for the label, but the profile stores an int, so 12.5 is
  // saved as 12.
  EXPECT_EQ(store.GetInt("expActual"), 12);
}

TEST_F(TheManagerTest, TimesPlayedGrowsOnEveryStart) {
  store.SetInt("timesPlayed", 4);
  BuildLevel();
  EXPECT_EQ(store.GetInt("timesPlayed"), 5);
  for (int restart = 1; restart <= 3; ++restart) {
    // A new engine over the same store stands for starting the game again. The count must come
    // from the stored value, 5 after the first level, and reach 6, 7 and 8 in the three passes.
    tz::Engine again{tz::EngineConfig{&store}};
    again.Build([&] { again.CreateObject("M")->AddComponent<TheManager>(); });
    again.Tick();
    EXPECT_EQ(store.GetInt("timesPlayed"), 5 + restart);
  }
}

TEST_F(TheManagerTest, FreshProfileCountsTheFirstStart) {
  BuildLevel();
  // The fallback of -1 differs from any count the start could write, so a key that was never
  // stored can't pass for a real value.
  EXPECT_EQ(store.GetInt("timesPlayed", -1), 1);
}

TEST_F(TheManagerTest, StartCallsTheOptionalMusicAndAds) {
  std::vector<std::string> calls;
  // Both hooks are connected before BuildLevel because they are called while the level starts;
  // connected later they would miss the calls. They write to one list, so the comparison checks
  // their order as well as their arguments.
  tz::Engine::Current().Get<GameSignals>().colocarTema.Connect([&](int t) { calls.push_back("tema " + std::to_string(t)); });
  tz::Engine::Current().Get<GameSignals>().ocultarBanner.Connect([&] { calls.push_back("banner"); });
  BuildLevel();  // _idMusica defaults to 1
  EXPECT_EQ(calls, (std::vector<std::string>{"tema 1", "banner"}));
}

TEST_F(TheManagerTest, PKeyAsksForTheChestAd) {
  int ads = 0;
  BuildLevel();
  engine.input().SetKey("P", true);
  engine.Tick();  // no hook set: skipped
  tz::Engine::Current().Get<GameSignals>().mostrarAdPorCofre.Connect([&] { ++ads; });
  // The key has to be up for a frame before the next press counts as a new one. Without this
  // release the key would still be held from the first press, and the hook would not be called.
  engine.input().SetKey("P", false);
  engine.Tick();
  engine.input().SetKey("P", true);
  engine.Tick();
  engine.Tick();  // held, not down again
  EXPECT_EQ(ads, 1);
}

TEST_F(TheManagerTest, SubirExpCarriesOverAndNeverPassesTheCap) {
  BuildLevel();
  // 130 points against a need of 100 give one level and leave 30. The level goes to both the
  // profile and the character, and the label then shows the next need, 133.
  manager->SubirExp(130);  // 130 > 100: 30 carried
  EXPECT_FLOAT_EQ(manager->_expActual, 30);
  EXPECT_EQ(store.GetInt("expActual"), 30);
  EXPECT_EQ(store.GetInt("nivelActual"), 2);
  EXPECT_EQ(personaje->_nivelActual, 2);
  EXPECT_EQ(expText->text, "30 / 133");

  // The level is kept in two places, the store and the character, so both are put at 10 before the
  // large gain. The gain must then leave the stored level at 10.
  store.SetInt("nivelActual", 10);
  personaje->_nivelActual = 10;
  manager->SubirExp(1000);
  EXPECT_EQ(store.GetInt("nivelActual"), 10);
}

TEST_F(TheManagerTest, SubirBarraAddsTwentySeven) {
  BuildLevel();
  // With a need of 50 the first call stops at 27 and the second reaches 54, which wraps to 4 and
  // sets the need to 200. Unlike SubirExp, this path leaves the character's level at 1 and writes
  // no experience to the profile.
  manager->_expNecesaria = 50;
  manager->SubirBarra();
  EXPECT_FLOAT_EQ(manager->_expActual, 27);
  manager->SubirBarra();  // 54 >= 50
  EXPECT_FLOAT_EQ(manager->_expActual, 4);
  EXPECT_EQ(manager->_expNecesaria, 200);
  EXPECT_EQ(personaje->_nivelActual, 1);
  EXPECT_FALSE(store.HasKey("expActual"));
}

TEST_F(TheManagerTest, FinishBanksCoinsStopsTheCharacterAndShowsTheEndPanel) {
  // The three hooks share this list so that the order of the finish is checked too: the end panel
  // first, then the stop, then the sound.
  std::vector<std::string> calls;
  tz::Component* endStageSeen = nullptr;
  tz::Engine::Current().Get<GameSignals>().mostrarPostEnd.Connect([&](tz::Component* c) {
    endStageSeen = c;
    calls.push_back("post end");
  });
  tz::Engine::Current().Get<GameSignals>().detenerTodo.Connect([&] { calls.push_back("stop"); });
  tz::Engine::Current().Get<GameSignals>().playSfx.Connect([&](int s) { calls.push_back("sfx " + std::to_string(s)); });
  store.SetInt("Coins", 50);
  BuildLevel();
  tz::Component* endStage = nullptr;
  engine.Build([&] { endStage = engine.CreateObject("EndStage")->AddComponent<tz::Component>(); });
  manager->_endStage = endStage;
  manager->_coins = 40;

  manager->DisableUi();
  EXPECT_FALSE(hudObj->activeSelf());
  // The 40 coins of the run are added to the 50 already banked.
  EXPECT_EQ(store.GetInt("Coins"), 90);
  EXPECT_TRUE(mov->MovementForbidden);
  EXPECT_TRUE(health->Invulnerable);
  EXPECT_EQ(endStageSeen, endStage);
  EXPECT_EQ(calls, (std::vector<std::string>{"post end", "stop", "sfx 0"}));
  RunFor(0.25f);
  EXPECT_FALSE(player->activeSelf());
}

TEST_F(TheManagerTest, FinishWithNoCoinsWritesTheBalanceBackUnchanged) {
  BuildLevel();
  manager->DisableUi();  // no end stage, no music: log lines only
  // HasKey tells a written zero from a key that was never set, which a plain read with a default
  // of 0 could not do.
  EXPECT_TRUE(store.HasKey("Coins"));
  EXPECT_EQ(store.GetInt("Coins", -1), 0);
  EXPECT_TRUE(log.Contains("no EndStage"));
}

TEST_F(TheManagerTest, ReviveOfferedThenGrantedPutsTheCharacterBackAtTheCheckpoint) {
  tz::Component* levelExtend = nullptr;
  tz::Component* endStage = nullptr;
  int panels = 0, reducidos = 0;
  // The lambda captures endStage by reference because the object is created further down. It adds
  // 1 only when the hook receives that very component, so the count checks the argument as well as
  // the call.
  tz::Engine::Current().Get<GameSignals>().mostrarRevivirPanel.Connect([&](tz::Component* c) { panels += c == endStage; });
  tz::Engine::Current().Get<GameSignals>().reducirIntentos.Connect([&](tz::Component* c) { reducidos += c == levelExtend; });
  BuildLevel();
  engine.Build([&] {
    endStage = engine.CreateObject("EndStage")->AddComponent<tz::Component>();
    levelExtend = engine.CreateObject("LevelExtend")->AddComponent<tz::Component>();
  });
  manager->_endStage = endStage;
  manager->_levelExtend = levelExtend;
  lives->SetLives(3, 0);
  health->CurrentHealth = 0;
  // The character is moved well away from the checkpoint so that the later check of x against 3
  // shows it was really brought back.
  player->SetPosition({20, 2, 0});

  manager->RevivirOption();
  EXPECT_FALSE(hudObj->activeSelf());
  EXPECT_EQ(panels, 1);
  EXPECT_TRUE(health->Invulnerable);
  EXPECT_EQ(player->layer(), 29);
  EXPECT_EQ(character->condition(), tz::CharacterCondition::Frozen);

  // Resurrection does the first half of the revive: lives go from 3 and 0 to 4 and 1, and the HUD
  // returns. Health, position, layer and the unfreezing are checked only after the scheduled
  // ResTerminado has run.
  manager->Resurrection();
  EXPECT_EQ(lives->MaximumLives, 4);
  EXPECT_EQ(lives->CurrentLives, 1);
  EXPECT_TRUE(hudObj->activeSelf());
  EXPECT_EQ(reducidos, 1);
  EXPECT_TRUE(manager->IsInvoking("ResTerminado"));
  // The label is emptied so that "115/115" below must have been written by ResTerminado and can't
  // be left over from the level start.
  hpText->text.clear();

  RunFor(0.6f);
  EXPECT_FALSE(manager->IsInvoking("ResTerminado"));
  EXPECT_EQ(health->CurrentHealth, 115);
  EXPECT_EQ(health->MaximumHealth, 115);
  EXPECT_EQ(hpText->text, "115/115");
  EXPECT_FALSE(health->Invulnerable);
  EXPECT_NE(character->condition(), tz::CharacterCondition::Frozen);
  EXPECT_EQ(player->position().x, 3);
  EXPECT_FALSE(character->isFacingRight());
  EXPECT_EQ(player->layer(), 9);
}

TEST_F(TheManagerTest, RefusingTheReviveEndsTheGame) {
  tz::Component* levelExtend = nullptr;
  int finDeJuego = 0;
  tz::Engine::Current().Get<GameSignals>().finDeJuego.Connect([&](tz::Component* c) { finDeJuego += c == levelExtend; });
  BuildLevel();
  tz::CheckPoint* other = nullptr;
  engine.Build([&] {
    levelExtend = engine.CreateObject("LevelExtend")->AddComponent<tz::Component>();
    other = engine.CreateObject("Other")->AddComponent<tz::CheckPoint>();
  });
  // Another checkpoint is made current first; otherwise the level's own one would already be in
  // place and the check after Perdiste would prove nothing.
  levelManager->SetCurrentCheckpoint(other);
  manager->_levelExtend = levelExtend;
  manager->Perdiste();
  EXPECT_EQ(levelManager->CurrentCheckPoint.Get(), checkpoint);
  EXPECT_EQ(finDeJuego, 1);
}

TEST_F(TheManagerTest, AdRewardTextLastsOneFrame) {
  BuildLevel();
  manager->_coins = 40;
  manager->MostrarReward();
  EXPECT_TRUE(manager->IsInvoking("VioAnuncio"));
  // Called directly instead of waiting for the scheduled call. The reward text shares its label
  // with the coin counter, which writes _coins again on the next tick, so "40 + 200" has to be
  // read before that tick.
  manager->VioAnuncio();
  EXPECT_EQ(coinText->text, "40 + 200");
  engine.Tick();
  EXPECT_EQ(coinText->text, "40");
}

TEST_F(TheManagerTest, PanelsAndNavigationGoThroughTheirHooksAndSelector) {
  tz::Component* endStage = nullptr;
  int compras = 0;
  tz::Engine::Current().Get<GameSignals>().mostrarCompraPanel.Connect([&](tz::Component* c) { compras += c == endStage; });
  BuildLevel();
  tz::LevelSelector* sel = nullptr;
  engine.Build([&] {
    endStage = engine.CreateObject("EndStage")->AddComponent<tz::Component>();
    sel = engine.CreateObject("Selector")->AddComponent<tz::LevelSelector>();
  });
  manager->_endStage = endStage;
  manager->MostrarComprasPanel();
  EXPECT_EQ(compras, 1);

  manager->_levelSel = sel;
  manager->_sceneSiguiente = "Level3";
  manager->JugarSiguienteNivel();
  EXPECT_EQ(sel->LevelName, "Level3");
}

TEST_F(TheManagerTest, MissingReferencesAreLoggedOnce) {
  // This engine holds a manager and nothing else: no labels, character, panels or selector. Each
  // call below must return without touching a missing reference.
  tz::Engine bare{tz::EngineConfig{&store}};
  TheManager* m = nullptr;
  bare.Build([&] { m = bare.CreateObject("M")->AddComponent<TheManager>(); });
  for (int i = 0; i < 5; ++i) bare.Tick();
  m->GetExpData();
  m->GanarExperiencia(500);
  m->RevivirOption();
  m->Resurrection();
  m->ResTerminado();
  m->Perdiste();
  m->JugarSiguienteNivel();
  m->IrAlNivel();
  m->FadeInScene();
  // An exact count is used because the coin counter is updated every frame: five ticks without a
  // label must still leave a single line.
  EXPECT_EQ(log.Count("TheManager: no coin counter set"), 1);
  EXPECT_TRUE(log.Contains("no Personaje"));
}

}  // namespace
