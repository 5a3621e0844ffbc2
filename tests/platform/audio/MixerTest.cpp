#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace tz {
namespace {

// A clip of `frames` samples all equal to `value`.
AudioClip Flat(size_t frames, int16_t value) {
  AudioClip c;
  c.samples.assign(frames, value);
  return c;
}

// A fresh folder of its own under the temporary folder, removed at the end:
// test runs of other checkouts at the same time never share it.
struct ScratchDir {
  explicit ScratchDir(const char* name) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + "_XXXXXX")).string();
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path path;
};

// The mix comes out this many samples after the voices make it.
constexpr int kLate = Mixer::kLatencyFrames;

std::vector<int16_t> MixFrames(Mixer& m, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames), int16_t(77));
  m.Mix(out.data(), frames);
  return out;
}

// The largest step from one sample to the next.
int MaxStep(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int most = 0;
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); ++i)
    most = std::max(most, std::abs(s[i] - s[i - 1]));
  return most;
}

void AddTestClips(Mixer& mixer) {
  mixer.AddClip("half", Flat(kAudioRate / 2, 1000));  // 0.5 s
  mixer.AddClip("ramp", [] {
    AudioClip c;
    for (int i = 0; i < 10; ++i) c.samples.push_back(int16_t(i + 1));
    return c;
  }());
  mixer.AddClip("loud", Flat(1000, 30000));
  mixer.AddClip("quiet", Flat(1000, -30000));
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { AddTestClips(mixer); }
  Mixer mixer;
};

// Music and effects follow their own volume, voices already sounding too, and
// muting silences both without stopping them; every change glides over a
// few milliseconds instead of stepping.
TEST_F(MixerTest, GroupVolumesAndMute) {
  mixer.AddClip("song", Flat(1000, 20000));
  mixer.SetGroup("song", SoundGroup::Music);
  EXPECT_EQ(mixer.GroupOf("song"), SoundGroup::Music);
  EXPECT_EQ(mixer.GroupOf("loud"), SoundGroup::Effects);
  mixer.SetGroupVolume(SoundGroup::Effects, 0);
  mixer.Play("song", true, 1);
  mixer.Play("loud", true, 1);
  MixFrames(mixer, Mixer::kThemeFadeFrames + kLate);  // the song has faded in
  struct Case {
    float music, effects;
    bool muted;
    int expected;
  } cases[] = {{1, 0, false, 20000}, {0.5f, 0, false, 10000}, {0, 0.5f, false, 15000},
               {0.5f, 0.5f, true, 0},  {0.25f, 0.1f, false, 8000}, {2, -1, false, 20000}};
  int before = 20000;
  for (const Case& c : cases) {
    mixer.SetGroupVolume(SoundGroup::Music, c.music);
    mixer.SetGroupVolume(SoundGroup::Effects, c.effects);
    mixer.SetMuted(c.muted);
    std::vector<int16_t> out = MixFrames(mixer, Mixer::kGlideFrames + kLate + 8);
    EXPECT_EQ(out.back(), c.expected) << c.music << " " << c.effects << " " << c.muted;
    // A glide over kGlideFrames: steps of the change over that many samples.
    EXPECT_LE(MaxStep(out), std::abs(c.expected - before) / Mixer::kGlideFrames + 2) << c.music << " " << c.effects;
    before = c.expected;
  }
  EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST_F(MixerTest, UnknownClip) {
  // 0 is the handle for "nothing was started"; Stop and IsPlaying must accept it, and unknown
  // handles too.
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
  // 29 steps of 1/60 s make about 0.483 s, just short of the clip's 0.5 s. The next two steps
  // bring it to about 0.517 s.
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
  // Five seconds would end the half-second clip if Advance still counted.
  mixer.Advance(5);
  EXPECT_TRUE(mixer.IsPlaying(v));
  std::vector<int16_t> buf(kAudioRate / 2);
  // Exactly the clip's length is pulled, so the voice must count as finished once its last sample
  // is delivered, without a further Mix.
  mixer.Mix(buf.data(), int(buf.size()));
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST_F(MixerTest, MixPlaysSamplesInOrderAndLoops) {
  mixer.Play("ramp", true, 1);
  std::vector<int16_t> out = MixFrames(mixer, kLate + 25);
  for (int i = 0; i < kLate; ++i) EXPECT_EQ(out[i], 0) << i;
  for (int i = 0; i < 25; ++i) EXPECT_EQ(out[kLate + i], i % 10 + 1) << i;
}

TEST_F(MixerTest, OneShotStopsMidBuffer) {
  int v = mixer.Play("ramp", false, 0.5f);
  std::vector<int16_t> out = MixFrames(mixer, kLate + 16);
  EXPECT_EQ(out[kLate + 9], 5);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(out[kLate + i], 0);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

// Under the ceiling the sum comes out as it is; over it the limiter holds it
// at the ceiling instead of clipping (or wrapping round).
TEST(MixerSum, SumsAndLimitsWithoutWrapping) {
  const int ceiling = static_cast<int>(Mixer::kCeiling);
  struct Case {
    std::vector<std::pair<const char*, float>> voices;
    int expect;
  } cases[] = {
      {{}, 0},
      {{{"half", 1}, {"half", 1}, {"half", 0.5f}}, 2500},
      {{{"loud", 1}, {"loud", 1}, {"loud", 1}}, ceiling},
      {{{"quiet", 1}, {"quiet", 1}}, -ceiling},
      {{{"loud", 1}, {"quiet", 1}}, 0},
      {{{"loud", 4}}, ceiling},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    AddTestClips(mixer);
    for (auto [name, vol] : c.voices) mixer.Play(name, true, vol);
    std::vector<int16_t> out = MixFrames(mixer, kLate + 600);  // more than one internal chunk
    for (int i = 0; i < 600; ++i) ASSERT_NEAR(out[kLate + i], c.expect, 1) << "case " << &c - cases << " sample " << i;
    for (int16_t s : out) ASSERT_LE(std::abs(int(s)), ceiling + 1) << "case " << &c - cases;
  }
}

TEST_F(MixerTest, MasterVolumeAndVolumeRange) {
  mixer.SetMasterVolume(0.5f);
  mixer.Play("half", true, 1);
  mixer.Play("half", true, -2);  // clamped to silent
  mixer.Play("half", true, std::numeric_limits<float>::quiet_NaN());
  std::vector<int16_t> out = MixFrames(mixer, kLate + 4);
  EXPECT_EQ(out[kLate], 500);
}

TEST_F(MixerTest, FullMixerStealsTheOldestOneShot) {
  int music = mixer.Play("half", true, 1);
  int first = mixer.Play("half", false, 1);
  // Starts at 2 because the loop and the first one-shot already hold two voices; afterwards the
  // mixer is exactly full.
  for (int i = 2; i < Mixer::kMaxVoices; ++i) mixer.Play("half", false, 1);
  int extra = mixer.Play("half", false, 1);
  EXPECT_GT(extra, 0);
  EXPECT_TRUE(mixer.IsPlaying(extra));
  // The looping voice is older than the one-shot that gives way, but loops are passed over so that
  // music keeps playing.
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
}

TEST_F(MixerTest, ReplacingAClipStopsItsVoices) {
  int v = mixer.Play("half", true, 1);
  mixer.AddClip("half", Flat(10, 5));
  // The old handle must not carry over to the new, shorter clip.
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
    // Mixes one-shots and loops, stopping every fifth, so that voices are added, ended and removed
    // while the other thread mixes.
    int v = mixer.Play(i % 2 ? "ramp" : "half", i % 3 == 0, 0.5f);
    if (i % 5 == 0) mixer.Stop(v);
    mixer.IsPlaying(v);
    mixer.Advance(0.001f);
  }
  // Must come before the test ends: the thread uses the fixture's mixer, and destroying a
  // std::thread that is still joinable terminates the program.
  callback.join();
}

TEST(MixerLoad, LoadDirNamesClipsByFileAndLogsErrors) {
  namespace fs = std::filesystem;
  ScratchDir scratch("tazu_audio_load");
  ASSERT_FALSE(scratch.path.empty());
  const fs::path& dir = scratch.path;
  std::ofstream(dir / "beep.txt") << "tempo 120\ntrack a\nC5/1\n";
  std::ofstream(dir / "broken.txt") << "tempo 120\ntrack a\nC5/1 Q9/1 C5/1\n";
  std::ofstream(dir / "empty.txt") << "# nothing\n";
  std::ofstream(dir / "notes.md") << "not a song\n";
  LogCapture log;
  Mixer m;
  EXPECT_EQ(m.LoadDir(dir.string()), 2);
  EXPECT_EQ(m.ClipNames(), (std::vector<std::string>{"beep", "broken"}));
  EXPECT_FLOAT_EQ(m.ClipLength("beep"), 0.5f);     // to the end of its note's release
  EXPECT_FLOAT_EQ(m.ClipLength("broken"), 1.5f);  // the bad note became a rest
  EXPECT_TRUE(log.Contains("broken.txt:3: bad pitch 'Q9'"));
  EXPECT_TRUE(log.Contains("empty.txt"));
  EXPECT_EQ(m.LoadDir((dir / "missing").string()), 0);
  EXPECT_TRUE(log.Contains("cannot read folder"));
}

TEST(MixerLoad, BackgroundLoadGivesTheSameClipsAsLoadDir) {
  namespace fs = std::filesystem;
  ScratchDir scratch("tazu_audio_background");
  ASSERT_FALSE(scratch.path.empty());
  const fs::path& dir = scratch.path;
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
}


// Three small songs in a fresh folder: a one-shot, a loop and a one-shot;
// `varied`: the one-shots with a limit on their plays and with variety.
std::filesystem::path SongDir(const ScratchDir& scratch, bool varied = false) {
  const std::filesystem::path& dir = scratch.path;
  std::ofstream(dir / "a.txt") << "tempo 240\n" << (varied ? "voices 1\n" : "") << "track a\nC5/1 E5/1\n";
  std::ofstream(dir / "b.txt") << "tempo 240\nloop\ntrack a\nwave saw\nA4/2 C5/1\n";
  std::ofstream(dir / "c.txt") << "tempo 300\n" << (varied ? "vary 2 1.5\n" : "") << "track a\nwave noise\nC6/1\n";
  return dir;
}

// Nobody listening: a mixer whose songs were never synthesized keeps the same
// time as one that made them all and mixes them to a device (lengths, voice
// ids, when each voice ends, plays off their pitch or over their limit too).
TEST(MixerLazy, StateIsTheSameWithoutSamples) {
  ScratchDir scratch("tazu_audio_lazy_state");
  const auto dir = SongDir(scratch, true);
  Mixer heard, silent;
  heard.SetDeviceDriven(true);
  std::vector<int16_t> tick735(kAudioRate / 60);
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
    heard.Mix(tick735.data(), int(tick735.size()));
    silent.Advance(1.f / 60);
    for (int v : voices) ASSERT_EQ(silent.IsPlaying(v), heard.IsPlaying(v)) << "voice " << v << " tick " << tick;
    ASSERT_EQ(silent.ActiveVoices(), heard.ActiveVoices()) << tick;
  }
  EXPECT_EQ(silent.ClipsToSynthesize(), 3);  // playing, timing and lengths made nothing
}

// A device is there: clips are made a slice (one clip) at a time, the ones
// being played first; until then a voice is silent, a theme waits at its start
// and an effect keeps its time.
TEST(MixerLazy, SynthesizeNextMakesPlayingClipsFirst) {
  ScratchDir scratch("tazu_audio_lazy_next");
  const auto dir = SongDir(scratch);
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
  // The limiter still holds back the silence mixed before.
  std::vector<int16_t> mixed = MixFrames(later, kLate + 600);
  const AudioClip& b = *heard.FindClip("b");
  ASSERT_GT(b.intro.size(), 600u);  // its wrapped tails are not heard the first time
  for (size_t i = 0; i < 600; ++i) ASSERT_EQ(mixed[kLate + i], b.intro[i]) << "the theme starts from its beginning, " << i;

  int made = 1;
  while (later.SynthesizeNext()) ++made;
  EXPECT_EQ(made, 3);
  EXPECT_EQ(later.ClipsToSynthesize(), 0);
  for (const std::string& name : heard.ClipNames()) EXPECT_EQ(later.FindClip(name)->samples, heard.FindClip(name)->samples) << name;
  // A worker with nothing left to do is harmless.
  later.SynthesizeInBackground();
}

// A clip added under a lazily loaded song's name replaces it, and the old
// voices stop, as for a loaded clip; the worker never makes the replaced one.
TEST(MixerLazy, ReplacingANotYetMadeSong) {
  ScratchDir scratch("tazu_audio_lazy_replace");
  const auto dir = SongDir(scratch);
  Mixer m;
  ASSERT_EQ(m.LoadDirLazily(dir.string()), 3);
  int v = m.Play("a", true, 1);
  m.AddClip("a", Flat(10, 5));
  EXPECT_FALSE(m.IsPlaying(v));
  EXPECT_EQ(m.ClipsToSynthesize(), 2);
  EXPECT_EQ(m.FindClip("a")->samples, std::vector<int16_t>(10, 5));
}

// The browser's way: clips made in slices of the caller's time, a part-made
// clip carried over to the next slice, the same samples in the end, and a
// theme asked for first made first.
TEST(MixerLoad, SlicedSynthesisMakesTheSameClipsWantedFirst) {
  namespace fs = std::filesystem;
  ScratchDir scratch("tazu_audio_sliced");
  ASSERT_FALSE(scratch.path.empty());
  const fs::path& dir = scratch.path;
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
}


// What was heard after an event, `frames` of it, and the mixer ready for more.
std::vector<int16_t> Heard(Mixer& m, int frames) { return MixFrames(m, frames); }

// A voice that stops, is taken for a newer sound, or goes over its clip's
// limit stops for the caller at once and fades out for the ear: never a cut.
TEST(MixerFade, StoppedVoicesFadeOut) {
  enum How { kStop, kStopAll, kTaken, kCrowded };
  struct Case {
    How how;
    int fadeFrames;
  } cases[] = {{kStop, Mixer::kStopFadeFrames},
               {kStopAll, Mixer::kStopFadeFrames},
               {kTaken, Mixer::kStopFadeFrames},
               {kCrowded, Mixer::kCrowdFadeFrames}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Mixer m;
    m.AddClip("tone", Flat(kAudioRate, 10000));
    m.AddClip("hush", Flat(kAudioRate, 0));
    AudioClip single = Flat(kAudioRate, 10000);
    single.playback.maxVoices = 1;
    m.AddClip("single", single);
    const int tone = m.Play(c.how == kCrowded ? "single" : "tone", false, 1);
    Heard(m, 1000);
    switch (c.how) {
      case kStop: m.Stop(tone); break;
      case kStopAll: m.StopAll(); break;
      case kTaken:
        for (int i = 0; i < Mixer::kMaxVoices; ++i) m.Play("hush", false, 1);  // the last takes the oldest
        break;
      case kCrowded: m.Play("single", false, 0); break;
    }
    EXPECT_FALSE(m.IsPlaying(tone));
    EXPECT_EQ(m.FadingVoices(), 1);
    std::vector<int16_t> out = Heard(m, kLate + c.fadeFrames + 50);
    EXPECT_EQ(out[kLate - 1], 10000) << "still sounding until the mix reaches the stop";
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1]) << "falls steadily, " << i;
    EXPECT_LE(MaxStep(out), int(10000 * 1.571 / c.fadeFrames) + 2);
    EXPECT_EQ(out[kLate + c.fadeFrames + 1], 0) << "silent after the fade";
    EXPECT_EQ(m.FadingVoices(), 0);
  }
}

// A theme fades in from silence; a change of theme crossfades (equal power:
// half way through both are at 71 %), and the old one is gone after it.
TEST(MixerFade, ThemesFadeInAndCrossfade) {
  Mixer m;
  m.AddClip("song_a", Flat(1000, 8000));
  m.AddClip("song_b", Flat(1000, -8000));
  m.SetGroup("song_a", SoundGroup::Music);
  m.SetGroup("song_b", SoundGroup::Music);
  const int fade = Mixer::kThemeFadeFrames;
  const int a = m.Play("song_a", true, 1);
  std::vector<int16_t> in = Heard(m, kLate + fade + 10);
  EXPECT_LE(std::abs(in[kLate]), 8000 * 1.571 / fade + 1) << "the first sample is near silence";
  for (size_t i = 1; i < in.size(); ++i) ASSERT_GE(in[i], in[i - 1]) << i;
  EXPECT_LE(MaxStep(in), int(8000 * 1.571 / fade) + 2);
  EXPECT_EQ(in.back(), 8000);
  m.Stop(a);
  m.Play("song_b", true, 1);
  EXPECT_EQ(m.ActiveVoices(), 1);
  EXPECT_EQ(m.FadingVoices(), 1);
  std::vector<int16_t> change = Heard(m, kLate + fade + 10);
  for (size_t i = 1; i < change.size(); ++i) ASSERT_LE(change[i], change[i - 1]) << i;
  EXPECT_LE(MaxStep(change), int(2 * 8000 * 1.571 / fade) + 2);
  EXPECT_NEAR(change[kLate + fade / 2], 0, 150);
  EXPECT_EQ(change.back(), -8000);
  EXPECT_EQ(m.FadingVoices(), 0);
}

// A loop's first time through plays its intro (its start without the tails
// of its end on it), then the loop itself round and round.
TEST(MixerLoop, FirstTimeThroughPlaysTheIntro) {
  Mixer m;
  AudioClip c = Flat(20, 300);
  c.loop = true;
  c.intro.assign(5, 0);
  m.AddClip("loop", c);
  m.Play("loop", true, 1);
  std::vector<int16_t> out = Heard(m, kLate + 60);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(out[kLate + i], i < 5 ? 0 : 300) << i;
}

// One play of a clip with variety: how long it sounded and how loud.
struct PlayHeard {
  int frames = 0;
  int level = 0;
  bool operator==(const PlayHeard&) const = default;
};

std::vector<PlayHeard> VariedPlays(uint64_t seed, bool plainBetween) {
  Mixer m;
  AudioClip varied = Flat(4410, 1000);
  varied.playback.pitchSpread = 2;
  varied.playback.gainSpread = 1.5f;
  m.AddClip("varied", varied);
  m.AddClip("plain", Flat(4410, 1000));
  m.SeedVariation(seed);
  Heard(m, kLate);
  std::vector<PlayHeard> plays;
  for (int i = 0; i < 24; ++i) {
    const bool plain = plainBetween && i % 2 == 1;
    const int v = m.Play(plain ? "plain" : "varied", false, 1);
    PlayHeard p;
    int16_t s;
    while (m.IsPlaying(v)) {
      m.Mix(&s, 1);
      if (p.frames == kLate + 100) p.level = s;
      ++p.frames;
    }
    Heard(m, kLate);
    if (!plain) plays.push_back(p);
    else EXPECT_EQ(p, (PlayHeard{4410, 1000})) << "a clip without variety plays as it is";
  }
  return plays;
}

// Each play of a clip with variety is a little higher or lower (so shorter
// or longer) and louder or softer, within its spreads; the seed decides, the
// same seed gives the same plays, and plays of other clips take nothing
// from the stream.
TEST(MixerVariety, EachPlayVariesWithinItsSpreadsAsTheSeedSays) {
  const std::vector<PlayHeard> plays = VariedPlays(7, false);
  std::vector<int> lengths;
  for (const PlayHeard& p : plays) {
    EXPECT_GE(p.frames, int(4410 / std::exp2(2 / 12.0)) - 1);
    EXPECT_LE(p.frames, int(4410 / std::exp2(-2 / 12.0)) + 1);
    EXPECT_GE(p.level, int(1000 * std::pow(10, -1.5 / 20)) - 1);
    EXPECT_LE(p.level, int(1000 * std::pow(10, 1.5 / 20)) + 1);
    lengths.push_back(p.frames);
  }
  std::sort(lengths.begin(), lengths.end());
  EXPECT_GT(std::unique(lengths.begin(), lengths.end()) - lengths.begin(), 8) << "no two plays alike";
  EXPECT_EQ(VariedPlays(7, false), plays);
  EXPECT_NE(VariedPlays(8, false), plays);
  const std::vector<PlayHeard> between = VariedPlays(7, true);
  EXPECT_EQ(between, std::vector<PlayHeard>(plays.begin(), plays.begin() + between.size()));
}

// The engine seeds the variety from the game's seed; drawing from it leaves
// the game's own random numbers where they were, so a replay plays the same
// game and the same sounds.
TEST(MixerVariety, TheGameSeedsItAndKeepsItsOwnNumbers) {
  Mixer m;
  AudioClip varied = Flat(4410, 1000);
  varied.playback.pitchSpread = 2;
  m.AddClip("varied", varied);
  Engine engine(EngineConfig{.audio = &m, .seed = 7});
  Random alone(7);
  std::vector<int16_t> first;
  for (int i = 0; i < 5; ++i) {
    m.Play("varied", false, 1);
    EXPECT_EQ(engine.random().Range(0, 1 << 30), alone.Range(0, 1 << 30)) << i;
  }
  std::vector<int16_t> withEngine = Heard(m, 9000);
  Mixer direct;
  direct.AddClip("varied", varied);
  direct.SeedVariation(7);
  for (int i = 0; i < 5; ++i) direct.Play("varied", false, 1);
  EXPECT_EQ(Heard(direct, 9000), withEngine);
}

// A clip with a limit on its plays keeps the newest ones.
TEST(MixerVoices, AClipsLimitKeepsItsNewestPlays) {
  Mixer m;
  AudioClip fire = Flat(kAudioRate, 3000);
  fire.playback.maxVoices = 3;
  m.AddClip("fire", fire);
  m.AddClip("other", Flat(kAudioRate, 100));
  const int other = m.Play("other", false, 1);
  std::vector<int> plays;
  for (int i = 0; i < 6; ++i) {
    plays.push_back(m.Play("fire", false, 1));
    Heard(m, 100);
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.IsPlaying(plays[i]), i >= 3) << i;
  EXPECT_TRUE(m.IsPlaying(other));
  EXPECT_EQ(m.ActiveVoices(), 4);
  std::vector<int16_t> out = Heard(m, kLate + Mixer::kCrowdFadeFrames + 10);
  EXPECT_EQ(out.back(), 3 * 3000 + 100);
}

}  // namespace
}  // namespace tz
