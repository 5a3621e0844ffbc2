#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"

namespace tz {
namespace {

// A clip of `frames` samples all equal to `value`.
AudioClip Flat(size_t frames, int16_t value) {
  AudioClip c;
  c.samples.assign(frames, value);
  return c;
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mixer.AddClip("half", Flat(kAudioRate / 2, 1000));    // 0.5 s
    mixer.AddClip("ramp", [] {
      AudioClip c;
      for (int i = 0; i < 10; ++i) c.samples.push_back(int16_t(i + 1));
      return c;
    }());
    mixer.AddClip("loud", Flat(1000, 30000));
    mixer.AddClip("quiet", Flat(1000, -30000));
  }
  Mixer mixer;
};

// Music and effects follow their own volume, voices already sounding too, and
// muting silences both without stopping them.
TEST_F(MixerTest, GroupVolumesAndMute) {
  mixer.AddClip("song", Flat(1000, 20000));
  mixer.SetGroup("song", SoundGroup::Music);
  EXPECT_EQ(mixer.GroupOf("song"), SoundGroup::Music);
  EXPECT_EQ(mixer.GroupOf("loud"), SoundGroup::Effects);
  mixer.Play("song", true, 1);
  mixer.Play("loud", true, 1);
  int16_t out[4];
  struct Case {
    float music, effects;
    bool muted;
    int expected;
  } cases[] = {{1, 0, false, 20000}, {0.5f, 0, false, 10000}, {0, 0.5f, false, 15000},
               {0.5f, 0.5f, true, 0},  {0.25f, 0.1f, false, 8000}, {2, -1, false, 20000}};
  for (const Case& c : cases) {
    mixer.SetGroupVolume(SoundGroup::Music, c.music);
    mixer.SetGroupVolume(SoundGroup::Effects, c.effects);
    mixer.SetMuted(c.muted);
    mixer.Mix(out, 4);
    EXPECT_EQ(out[3], c.expected) << c.music << " " << c.effects << " " << c.muted;
  }
  EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST_F(MixerTest, UnknownClip) {
  EXPECT_EQ(mixer.Play("nope", false, 1), 0);
  EXPECT_EQ(mixer.Play("", true, 1), 0);
  EXPECT_FLOAT_EQ(mixer.ClipLength("nope"), 0);
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_FALSE(mixer.IsPlaying(12345));
  mixer.Stop(0);
  mixer.Stop(-3);
  EXPECT_FLOAT_EQ(mixer.ClipLength("half"), 0.5f);
}

TEST_F(MixerTest, OneShotEndsAfterItsLengthLoopPlaysUntilStopped) {
  int once = mixer.Play("half", false, 1);
  int looped = mixer.Play("half", true, 1);
  ASSERT_GT(once, 0);
  ASSERT_GT(looped, 0);
  EXPECT_NE(once, looped);
  // Many small steps add up exactly (fractions of a frame carry over).
  for (int i = 0; i < 29; ++i) mixer.Advance(1.f / 60.f);
  EXPECT_TRUE(mixer.IsPlaying(once));
  mixer.Advance(2.f / 60.f);
  EXPECT_FALSE(mixer.IsPlaying(once));
  mixer.Advance(10.f);
  EXPECT_TRUE(mixer.IsPlaying(looped));
  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  mixer.Stop(looped);  // twice is harmless
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, BadAdvanceIsIgnored) {
  int v = mixer.Play("half", false, 1);
  for (float dt : {-1.f, 0.f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) mixer.Advance(dt);
  EXPECT_TRUE(mixer.IsPlaying(v));
  mixer.Advance(std::numeric_limits<float>::infinity());
  EXPECT_TRUE(mixer.IsPlaying(v));  // ignored, not an endless jump
}

TEST_F(MixerTest, AdvanceIsIgnoredWhileADeviceDrivesTheMixer) {
  int v = mixer.Play("half", false, 1);
  mixer.SetDeviceDriven(true);
  mixer.Advance(5);
  EXPECT_TRUE(mixer.IsPlaying(v));
  std::vector<int16_t> buf(kAudioRate / 2);
  mixer.Mix(buf.data(), int(buf.size()));
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerTest, MixPlaysSamplesInOrderAndLoops) {
  mixer.Play("ramp", true, 1);
  int16_t out[25];
  mixer.Mix(out, 25);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(out[i], i % 10 + 1) << i;
}

TEST_F(MixerTest, OneShotStopsMidBuffer) {
  int v = mixer.Play("ramp", false, 0.5f);
  int16_t out[16];
  std::fill(out, out + 16, int16_t(77));
  mixer.Mix(out, 16);
  EXPECT_EQ(out[9], 5);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(out[i], 0);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerTest, SumsAndClampsWithoutWrapping) {
  struct Case {
    std::vector<std::pair<const char*, float>> voices;
    int16_t expect;
  } cases[] = {
      {{}, 0},
      {{{"half", 1}, {"half", 1}, {"half", 0.5f}}, 2500},
      {{{"loud", 1}, {"loud", 1}, {"loud", 1}}, 32767},
      {{{"quiet", 1}, {"quiet", 1}}, -32768},
      {{{"loud", 1}, {"quiet", 1}}, 0},
      {{{"loud", 4}}, 32767},
  };
  for (const Case& c : cases) {
    mixer.StopAll();
    for (auto [name, vol] : c.voices) mixer.Play(name, true, vol);
    int16_t out[600];
    mixer.Mix(out, 600);  // more than one internal chunk
    for (int i = 0; i < 600; ++i) ASSERT_EQ(out[i], c.expect) << "case " << &c - cases << " sample " << i;
  }
}

TEST_F(MixerTest, MasterVolumeAndVolumeRange) {
  mixer.SetMasterVolume(0.5f);
  mixer.Play("half", true, 1);
  mixer.Play("half", true, -2);  // clamped to silent
  mixer.Play("half", true, std::numeric_limits<float>::quiet_NaN());
  int16_t out[4];
  mixer.Mix(out, 4);
  EXPECT_EQ(out[0], 500);
}

TEST_F(MixerTest, FullMixerStealsTheOldestOneShot) {
  int music = mixer.Play("half", true, 1);
  int first = mixer.Play("half", false, 1);
  for (int i = 2; i < Mixer::kMaxVoices; ++i) mixer.Play("half", false, 1);
  int extra = mixer.Play("half", false, 1);
  EXPECT_GT(extra, 0);
  EXPECT_TRUE(mixer.IsPlaying(extra));
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
}

TEST_F(MixerTest, ReplacingAClipStopsItsVoices) {
  int v = mixer.Play("half", true, 1);
  mixer.AddClip("half", Flat(10, 5));
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_NEAR(mixer.ClipLength("half"), 10.f / kAudioRate, 1e-7);
}

TEST_F(MixerTest, MixRacesPlayAndStopSafely) {
  // Each thread does a fixed amount of work; the sanitizers catch any race.
  std::thread callback([&] {
    int16_t buf[512];
    for (int i = 0; i < 2000; ++i) mixer.Mix(buf, 512);
  });
  for (int i = 0; i < 2000; ++i) {
    int v = mixer.Play(i % 2 ? "ramp" : "half", i % 3 == 0, 0.5f);
    if (i % 5 == 0) mixer.Stop(v);
    mixer.IsPlaying(v);
    mixer.Advance(0.001f);
  }
  callback.join();
}

TEST(MixerLoad, LoadDirNamesClipsByFileAndLogsErrors) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "tazu_audio_load_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "beep.txt") << "tempo 120\ntrack a\nC5/1\n";
  std::ofstream(dir / "broken.txt") << "tempo 120\ntrack a\nC5/1 Q9/1\n";
  std::ofstream(dir / "empty.txt") << "# nothing\n";
  std::ofstream(dir / "notes.md") << "not a song\n";
  LogCapture log;
  Mixer m;
  EXPECT_EQ(m.LoadDir(dir.string()), 2);
  EXPECT_EQ(m.ClipNames(), (std::vector<std::string>{"beep", "broken"}));
  EXPECT_FLOAT_EQ(m.ClipLength("beep"), 0.5f);
  EXPECT_FLOAT_EQ(m.ClipLength("broken"), 1.0f);  // the bad note became a rest
  EXPECT_TRUE(log.Contains("broken.txt:3: bad pitch 'Q9'"));
  EXPECT_TRUE(log.Contains("empty.txt"));
  EXPECT_EQ(m.LoadDir((dir / "missing").string()), 0);
  EXPECT_TRUE(log.Contains("cannot read folder"));
  fs::remove_all(dir);
}

TEST(MixerLoad, BackgroundLoadGivesTheSameClipsAsLoadDir) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "tazu_audio_background_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "a.txt") << "tempo 120\ntrack a\nC5/1 E5/1 G5/2\n";
  std::ofstream(dir / "b.txt") << "tempo 90\nloop\ntrack a\nA4/4\n";
  std::ofstream(dir / "c.txt") << "tempo 140\ntrack a\nC4/1 Q9/1\n";
  std::ofstream(dir / "empty.txt") << "# nothing\n";
  Mixer now;
  ASSERT_EQ(now.LoadDir(dir.string()), 3);
  for (int round = 0; round < 2; ++round) {
    LogCapture log;
    Mixer later;
    EXPECT_EQ(later.LoadDirInBackground(dir.string()), 3);
    EXPECT_TRUE(log.Contains("c.txt:3: bad pitch 'Q9'"));  // problems are told at once
    EXPECT_TRUE(log.Contains("empty.txt"));
    EXPECT_EQ(later.ClipNames(), now.ClipNames());
    // Asked for at once (round 0) or after the worker had time (round 1).
    if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const std::string& name : now.ClipNames()) {
      const AudioClip* want = now.FindClip(name);
      const AudioClip* got = later.FindClip(name);
      ASSERT_NE(got, nullptr) << name;
      EXPECT_EQ(got->samples, want->samples) << name;
      EXPECT_EQ(got->loop, want->loop) << name;
      EXPECT_EQ(later.FindClip(name), got);  // made once
    }
    // A clip added under a pending song's name replaces it.
    Mixer replaced;
    replaced.LoadDirInBackground(dir.string());
    AudioClip mine;
    mine.samples.assign(10, 1);
    replaced.AddClip("a", mine);
    EXPECT_EQ(replaced.FindClip("a")->samples.size(), 10u);
  }
  EXPECT_EQ(Mixer().LoadDirInBackground((dir / "missing").string()), 0);
  fs::remove_all(dir);
}


// Three small songs in a fresh folder: a one-shot, a loop and a one-shot.
std::filesystem::path SongDir(const char* name) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "a.txt") << "tempo 240\ntrack a\nC5/1 E5/1\n";
  std::ofstream(dir / "b.txt") << "tempo 240\nloop\ntrack a\nwave saw\nA4/2 C5/1\n";
  std::ofstream(dir / "c.txt") << "tempo 300\ntrack a\nwave noise\nC6/1\n";
  return dir;
}

// Nobody listening: a mixer whose songs were never synthesized keeps the same
// time as one that made them all (lengths, voice ids, when each voice ends).
TEST(MixerLazy, StateIsTheSameWithoutSamples) {
  const auto dir = SongDir("tazu_audio_lazy_state");
  Mixer heard, silent;
  ASSERT_EQ(heard.LoadDir(dir.string()), 3);
  ASSERT_EQ(silent.LoadDirLazily(dir.string()), 3);
  EXPECT_EQ(heard.ClipsToSynthesize(), 0);
  EXPECT_EQ(silent.ClipsToSynthesize(), 3);
  EXPECT_EQ(silent.ClipNames(), heard.ClipNames());
  for (const std::string& name : heard.ClipNames()) EXPECT_EQ(silent.ClipLength(name), heard.ClipLength(name)) << name;
  std::vector<int> voices;
  for (int tick = 0; tick < 120; ++tick) {
    if (tick % 7 == 0) {
      const char* clip = tick % 3 == 0 ? "a" : tick % 3 == 1 ? "b" : "c";
      int h = heard.Play(clip, tick % 14 == 0, 1);
      EXPECT_EQ(silent.Play(clip, tick % 14 == 0, 1), h);
      voices.push_back(h);
    }
    if (tick == 60) {
      heard.Stop(voices[2]);
      silent.Stop(voices[2]);
    }
    heard.Advance(1.f / 60);
    silent.Advance(1.f / 60);
    for (int v : voices) ASSERT_EQ(silent.IsPlaying(v), heard.IsPlaying(v)) << "voice " << v << " tick " << tick;
    ASSERT_EQ(silent.ActiveVoices(), heard.ActiveVoices()) << tick;
  }
  EXPECT_EQ(silent.ClipsToSynthesize(), 3);  // playing, timing and lengths made nothing
  std::filesystem::remove_all(dir);
}

// A device is there: clips are made a slice (one clip) at a time, the ones
// being played first; until then a voice is silent, a theme waits at its start
// and an effect keeps its time.
TEST(MixerLazy, SynthesizeNextMakesPlayingClipsFirst) {
  const auto dir = SongDir("tazu_audio_lazy_next");
  Mixer heard, later;
  ASSERT_EQ(heard.LoadDir(dir.string()), 3);
  ASSERT_EQ(later.LoadDirLazily(dir.string()), 3);
  later.SetDeviceDriven(true);
  int theme = later.Play("b", true, 1);
  int effect = later.Play("c", false, 1);
  const size_t effectFrames = heard.FindClip("c")->samples.size();
  std::vector<int16_t> out(effectFrames + 10, 1);
  later.Mix(out.data(), int(out.size()));
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_TRUE(later.IsPlaying(theme));
  EXPECT_FALSE(later.IsPlaying(effect));  // ran out its length in silence
  EXPECT_EQ(later.ClipsToSynthesize(), 3);

  ASSERT_TRUE(later.SynthesizeNext());  // "b", though "a" comes first by name
  EXPECT_EQ(later.ClipsToSynthesize(), 2);
  std::vector<int16_t> mixed(600);
  later.Mix(mixed.data(), int(mixed.size()));
  const std::vector<int16_t>& b = heard.FindClip("b")->samples;
  for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], b[i]) << "the theme starts from its beginning, " << i;

  int made = 1;
  while (later.SynthesizeNext()) ++made;
  EXPECT_EQ(made, 3);
  EXPECT_EQ(later.ClipsToSynthesize(), 0);
  for (const std::string& name : heard.ClipNames()) EXPECT_EQ(later.FindClip(name)->samples, heard.FindClip(name)->samples) << name;
  // A worker with nothing left to do is harmless.
  later.SynthesizeInBackground();
  std::filesystem::remove_all(dir);
}

// A clip added under a lazily loaded song's name replaces it, and the old
// voices stop, as for a loaded clip; the worker never makes the replaced one.
TEST(MixerLazy, ReplacingANotYetMadeSong) {
  const auto dir = SongDir("tazu_audio_lazy_replace");
  Mixer m;
  ASSERT_EQ(m.LoadDirLazily(dir.string()), 3);
  int v = m.Play("a", true, 1);
  m.AddClip("a", Flat(10, 5));
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.ClipsToSynthesize(), 2);
  EXPECT_EQ(m.FindClip("a")->samples, std::vector<int16_t>(10, 5));
  std::filesystem::remove_all(dir);
}

// The browser's way: clips made in slices of the caller's time, a part-made
// clip carried over to the next slice, the same samples in the end, and a
// theme asked for first made first.
TEST(MixerLoad, SlicedSynthesisMakesTheSameClipsWantedFirst) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "tazu_audio_sliced_test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "a.txt") << "tempo 120\ntrack a\nC5/1 E5/1 G5/2\n";
  std::ofstream(dir / "b.txt") << "tempo 90\nloop\ntrack a\nA4/4 C5/4\ntrack b\nE4/8\n";
  std::ofstream(dir / "c.txt") << "tempo 140\ntrack a\nC4/1 D4/1\n";
  Mixer now;
  ASSERT_EQ(now.LoadDir(dir.string()), 3);
  Mixer later;
  ASSERT_EQ(later.LoadDirLazily(dir.string()), 3);
  const int theme = later.Play("b", true, 1);
  EXPECT_TRUE(later.IsPlaying(theme));
  // Slices of no time still make progress, a note or a block each.
  int slices = 1;
  while (later.SynthesizeFor(0) && later.ClipsToSynthesize() == 3) ++slices;
  EXPECT_GT(slices, 2);
  EXPECT_EQ(later.ClipsToSynthesize(), 2);  // the theme came first
  while (later.SynthesizeFor(0)) {
  }
  EXPECT_EQ(later.ClipsToSynthesize(), 0);
  for (const std::string& name : now.ClipNames())
    EXPECT_EQ(later.FindClip(name)->samples, now.FindClip(name)->samples) << name;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tz
