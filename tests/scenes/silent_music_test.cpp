// A headless game plays its music without ever synthesizing it: the music
// player's themes start and run, the mixer's clips stay note data.
#include <gtest/gtest.h>

#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "presentation/Musica.h"
#include "scenes/Scenes.h"

namespace {

// The number of clips awaiting synthesis is read before the game starts and again after two scenes
// have run. The same mixer serves the engine through cfg.audio, so a clip synthesized on the way
// would change that number.
TEST(SilentMusic, HeadlessGameNeverSynthesizes) {
  tz::Mixer mixer;
  mixer.LoadDirLazily(tazu::AssetDir() + "/music", tz::SoundGroup::Music);
  mixer.LoadDirLazily(tazu::AssetDir() + "/sounds");
  const int clips = mixer.ClipsToSynthesize();
  // Guards the last check, which would also hold for a mixer that had loaded nothing.
  ASSERT_GT(clips, 10);
  tz::MemoryPrefStore store;
  tz::EngineConfig cfg{&store};
  cfg.audio = &mixer;
  cfg.seed = 1;
  tz::Engine engine(cfg);
  tazu::Configure(engine, tazu::GameSettings{});
  tazu::RegisterScenes(engine);
  // Gives the indices of the themes now playing. Without a Musica instance the list is empty, so
  // the comparisons below fail instead of dereferencing null.
  auto playing = [] {
    std::vector<int> on;
    Musica* m = Musica::_instance.Get();
    if (!m) return on;
    for (size_t i = 0; i < m->_temas.size(); ++i)
      if (m->_temas[i] && m->_temas[i]->isPlaying()) on.push_back(static_cast<int>(i));
    return on;
  };
  ASSERT_TRUE(engine.LoadSceneNow("StartScreenTazu"));
  for (int i = 0; i < 30; ++i) {
    engine.Tick();
    mixer.Advance(tz::Time::kFixedDelta);
  }
  EXPECT_EQ(playing(), std::vector<int>{0});
  ASSERT_TRUE(engine.LoadSceneNow("Level 1"));
  engine.input().SetButton("Right", true);
  for (int i = 0; i < 240; ++i) {
    engine.Tick();
    mixer.Advance(tz::Time::kFixedDelta);
  }
  EXPECT_EQ(playing(), std::vector<int>{1});
  // Voices must be active, or the unchanged count would prove nothing.
  EXPECT_GT(mixer.ActiveVoices(), 0);
  EXPECT_EQ(mixer.ClipsToSynthesize(), clips);
}

}  // namespace
