/*
 * Drives the Musica player inside a real engine whose audio device is a FakeAudio, so results are
 * read from the recorded play and stop calls and the set of live voices. Tests call the player
 * directly or emit the GameSignals hooks it connects, and both routes end at the same device.
 * Creating a player takes effect at once, while destroying one needs an engine Tick before its
 * instance pointer and hooks are gone. Log lines are captured too, since bad theme or effect
 * numbers are reported there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeAudio.h"
#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "presentation/Musica.h"

namespace {

class MusicaTest : public ::testing::Test {
 protected:
  // Declared before the engine, which keeps a pointer to it. Members are destroyed in reverse
  // order, so the device is still there while the engine shuts down.
  FakeAudio audio;
  tz::Engine engine{tz::EngineConfig{nullptr, &audio}};
  tz::LogCapture log;

  void SetUp() override {}
  void TearDown() override {}

  Musica* Spawn() {
    tz::GameObject* obj = engine.Instantiate(MakeMusicPlayerPrefab(), {0, 0, 0});
    return obj->GetComponent<Musica>();
  }
  // The index is not checked here, so callers must stay within the list. The result is null for an
  // empty slot.
  tz::AudioSource* Theme(Musica* m, int i) { return m->_temas[static_cast<size_t>(i)].Get(); }
};

TEST_F(MusicaTest, PrefabWiresSixLoopingThemesAndTwoEffects) {
  Musica* m = Spawn();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->_temas.size(), 6u);
  ASSERT_EQ(m->_sfx.size(), 2u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    tz::AudioSource* s = Theme(m, i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, kThemeClips[i]);
    EXPECT_TRUE(s->loop);
    EXPECT_NEAR(s->volume, 1.f, 1e-6);  // the note data sets the level
    EXPECT_EQ(s->gameObject()->parent(), m->gameObject());
  }
  EXPECT_EQ(Musica::_instance.Get(), m);
  EXPECT_TRUE(m->gameObject()->persistent());
  EXPECT_EQ(audio.PlayCount(), 0);  // nothing plays until asked
}

TEST_F(MusicaTest, ColocarTemaStopsEveryThemeInOrderThenPlaysOne) {
  Musica* m = Spawn();
  // Starts the six sources directly, going around the player, because ColocarTema would leave only
  // one sounding. With all of them live, each stop shows up in the record.
  for (int i = 0; i < 6; ++i) Theme(m, i)->Play();
  audio.calls.clear();
  m->ColocarTema(2);
  // Theme 2 is stopped along with the others, in list order, and only then played again.
  std::vector<std::string> want = {"stop theme_menu",  "stop theme_level", "stop theme_boss", "stop theme_gameover",
                                   "stop theme_spare", "stop theme_boss2", "play theme_boss"};
  EXPECT_EQ(audio.Lines(), want);
  EXPECT_EQ(audio.live.size(), 1u);
  EXPECT_TRUE(audio.Sounding("theme_boss"));
}

TEST_F(MusicaTest, ColocarTemaRestartsTheThemeAlreadyPlaying) {
  Musica* m = Spawn();
  m->ColocarTema(1);
  ASSERT_TRUE(Theme(m, 1)->isPlaying());
  int firstVoice = audio.calls.back().voice;
  audio.calls.clear();

  m->ColocarTema(1);
  // Two calls, not seven: the five idle themes send no stop to the device.
  ASSERT_EQ(audio.calls.size(), 2u);
  EXPECT_EQ(audio.calls[0].op, "stop");
  EXPECT_EQ(audio.calls[0].voice, firstVoice);
  EXPECT_EQ(audio.calls[1].op, "play");
  EXPECT_EQ(audio.calls[1].clip, "theme_level");
  // FakeAudio numbers voices upwards from 1 and never reuses one, so the restart gets voice 2
  // where the first play had voice 1.
  EXPECT_NE(audio.calls[1].voice, firstVoice);  // a fresh voice: from the beginning
  EXPECT_TRUE(Theme(m, 1)->isPlaying());
}

TEST_F(MusicaTest, BossMusicIsThemeTwo) {
  Musica* m = Spawn();
  // Starts the menu theme first, so the test also shows that BossMusic silences what was playing.
  m->ColocarTema(0);
  m->BossMusic();
  EXPECT_TRUE(audio.Sounding("theme_boss"));
  EXPECT_FALSE(audio.Sounding("theme_menu"));
}

TEST_F(MusicaTest, ThemeNumbersOutsideTheListStopAllAndPlayNothing) {
  // With six themes the last valid number is 5, so 6 is the first one past the end.
  for (int id : {-1, 6, 99}) {
    SCOPED_TRACE(id);
    Musica* m = Spawn();
    m->ColocarTema(1);
    audio.calls.clear();
    log.Clear();
    // Stopping comes before the range check takes effect: the level theme goes silent although
    // there is nothing to play in its place.
    m->ColocarTema(id);
    EXPECT_EQ(audio.PlayCount(), 0);
    EXPECT_TRUE(audio.live.empty());  // the level theme was stopped
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no theme " + std::to_string(id)));
    // The next round spawns a new player. This one has to be gone by then, or the newcomer would
    // count as a second player and remove itself.
    engine.Destroy(m->gameObject());
    engine.Tick();
  }
}

TEST_F(MusicaTest, EffectNumbersOutsideTheListPlayNothing) {
  Musica* m = Spawn();
  m->ColocarTema(0);
  // Two effects are wired, so 2 is the first number past the end.
  for (int id : {-1, 2, 40}) {
    SCOPED_TRACE(id);
    audio.calls.clear();
    log.Clear();
    m->PlaySfx(id);
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no sound effect " + std::to_string(id)));
  }
  EXPECT_TRUE(audio.Sounding("theme_menu"));  // effects never touch the themes
}

TEST_F(MusicaTest, PlaySfxStillWorksAfterDetenerTodo) {
  Musica* m = Spawn();
  m->ColocarTema(1);
  // Stopping everything must not leave the player muted; the effects below still have to reach the
  // device.
  m->DetenerTodo();
  EXPECT_TRUE(audio.live.empty());
  audio.calls.clear();
  m->PlaySfx(1);
  m->PlaySfx(0);
  std::vector<std::string> want = {"play sfx_coin", "play sfx_levelend"};
  EXPECT_EQ(audio.Lines(), want);
}

TEST_F(MusicaTest, SecondPlayerRemovesItselfAndLeavesTheFirstPlaying) {
  Musica* first = Spawn();
  first->ColocarTema(1);
  audio.calls.clear();

  tz::GameObject* secondObj = engine.Instantiate(MakeMusicPlayerPrefab(), {0, 0, 0});
  // A Ref turns false once its object is destroyed, so it can be tested after the Tick, where the
  // raw pointer would dangle.
  tz::Ref<tz::GameObject> second = secondObj;
  EXPECT_EQ(Musica::_instance.Get(), first);
  engine.Tick();
  EXPECT_FALSE(second);  // gone with its sources
  EXPECT_EQ(Musica::_instance.Get(), first);
  EXPECT_EQ(audio.PlayCount(), 0);
  EXPECT_TRUE(Theme(first, 1)->isPlaying());
  ASSERT_TRUE(tz::Engine::Current().Get<GameSignals>().colocarTema.HasListeners());  // the first player's hooks stay
  // Having listeners does not prove whose they are. Emitting 3 and hearing theme_gameover shows
  // the hook still leads to a working player.
  tz::Engine::Current().Get<GameSignals>().colocarTema.Emit(3);
  EXPECT_TRUE(audio.Sounding("theme_gameover"));
}

TEST_F(MusicaTest, ThePlayerAndItsThemeSurviveASceneLoad) {
  engine.scenes().Register("A", [](tz::Engine& e) { e.CreateObject("a"); });
  engine.scenes().Register("B", [](tz::Engine& e) {
    e.CreateObject("b");
    e.Instantiate(MakeMusicPlayerPrefab(), {0, 0, 0});  // this scene brings its own player
  });
  ASSERT_TRUE(engine.LoadSceneNow("A"));
  // Spawned after scene A has loaded, so the load of B has to carry the player over.
  Musica* m = Spawn();
  m->ColocarTema(1);
  ASSERT_TRUE(engine.LoadSceneNow("B"));
  // Gives the duplicate player that scene B created the frame it needs to disappear.
  engine.Tick();
  EXPECT_EQ(Musica::_instance.Get(), m);
  EXPECT_TRUE(Theme(m, 1)->isPlaying());
  EXPECT_EQ(audio.live.size(), 1u);
}

TEST_F(MusicaTest, StopMusicaSilencesThemesWhenItStarts) {
  Musica* m = Spawn();
  m->ColocarTema(1);
  // Adding the component is not enough to silence the music; it acts when it starts, which happens
  // in the Tick below.
  engine.CreateObject("quiet")->AddComponent<StopMusica>();
  EXPECT_TRUE(audio.Sounding("theme_level"));  // not before it starts
  engine.Tick();
  EXPECT_TRUE(audio.live.empty());
}

TEST_F(MusicaTest, StopMusicaWithoutAPlayerDoesNothing) {
  // No player was spawned, so StopMusica has to cope with there being no instance to stop.
  engine.CreateObject("quiet")->AddComponent<StopMusica>();
  engine.Tick();
  EXPECT_TRUE(audio.calls.empty());
}

TEST_F(MusicaTest, HooksReachThePlayerAndAreClearedWhenItGoes) {
  Musica* m = Spawn();
  ASSERT_TRUE(tz::Engine::Current().Get<GameSignals>().colocarTema.HasListeners() && tz::Engine::Current().Get<GameSignals>().detenerTodo.HasListeners() &&
              tz::Engine::Current().Get<GameSignals>().playSfx.HasListeners());
  // The signal acts within Emit itself: the theme is checked with no Tick in between.
  tz::Engine::Current().Get<GameSignals>().colocarTema.Emit(1);
  EXPECT_TRUE(audio.Sounding("theme_level"));
  tz::Engine::Current().Get<GameSignals>().playSfx.Emit(0);
  // A FakeAudio voice sounds until it is stopped, so even a one-shot effect can still be seen
  // here.
  EXPECT_TRUE(audio.Sounding("sfx_levelend"));
  tz::Engine::Current().Get<GameSignals>().detenerTodo.Emit();
  EXPECT_FALSE(audio.Sounding("theme_level"));

  engine.Destroy(m->gameObject());
  engine.Tick();
  EXPECT_FALSE(Musica::_instance);
  EXPECT_FALSE(tz::Engine::Current().Get<GameSignals>().colocarTema.HasListeners());
  EXPECT_FALSE(tz::Engine::Current().Get<GameSignals>().detenerTodo.HasListeners());
  EXPECT_FALSE(tz::Engine::Current().Get<GameSignals>().playSfx.HasListeners());
}

TEST_F(MusicaTest, AHookSomeoneElseInstalledIsLeftAlone) {
  Musica* m = Spawn();
  int other = -1;
  // Connected after the player's own hook. When the player goes it may remove only what it
  // connected itself, so this listener must still receive the 4 below.
  tz::Engine::Current().Get<GameSignals>().colocarTema.Connect([&](int t) { other = t; });
  engine.Destroy(m->gameObject());
  engine.Tick();
  ASSERT_TRUE(tz::Engine::Current().Get<GameSignals>().colocarTema.HasListeners());
  tz::Engine::Current().Get<GameSignals>().colocarTema.Emit(4);
  EXPECT_EQ(other, 4);
  EXPECT_FALSE(tz::Engine::Current().Get<GameSignals>().playSfx.HasListeners());
}

TEST_F(MusicaTest, MissingSourcesAreLoggedNotFatal) {
  Musica* m = nullptr;
  engine.Build([&] {
    tz::GameObject* obj = engine.CreateObject("Musica");
    m = obj->AddComponent<Musica>();
    // Slot 0 is within the list but empty, which is a different case from a number outside it and
    // has its own log message. The same goes for the single effect slot.
    m->_temas = {nullptr, obj->AddComponent<tz::AudioSource>()};
    m->_temas[1]->clip = "theme_level";
    m->_sfx = {nullptr};
  });
  m->ColocarTema(0);
  EXPECT_EQ(audio.PlayCount(), 0);
  EXPECT_TRUE(log.Contains("theme 0 has no audio source"));
  // Before playing, the player stops the whole list, so this also shows that it gets past the
  // empty slot 0.
  m->ColocarTema(1);
  EXPECT_TRUE(audio.Sounding("theme_level"));
  m->PlaySfx(0);
  EXPECT_TRUE(log.Contains("sound effect 0 has no feedback player"));
}

}  // namespace
