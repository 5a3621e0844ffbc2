#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/Loudness.h"
#include "platform/audio/Synth.h"

namespace tz {
namespace {

Song Parse(const std::string& text) {
  ParseResult r = ParseSong(text, "t.txt");
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(r.Ok()) << (r.errors.empty() ? "" : r.errors[0]);
  return r.song;
}

double Rms(const AudioClip& c, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(c.samples[i]) * c.samples[i];
  // An empty range gives 0 instead of dividing by zero; the caller keeps to within the clip.
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Counts upward zero crossings, a rough pitch measure.
int Crossings(const AudioClip& c, size_t from, size_t to) {
  int n = 0;
  // Starts at from + 1 because each step looks back one sample. A run such as -1, 0, 1 counts
  // once.
  for (size_t i = from + 1; i < to; ++i)
    if (c.samples[i - 1] < 0 && c.samples[i] >= 0) ++n;
  return n;
}

// A loop lasts its beats (so it repeats in time); a one-shot lasts until
// its last release has died away, rests after it or not.
TEST(Synth, LoopLastsItsBeatsAOneShotUntilItsLastRelease) {
  struct Case {
    bool loop;
    int tempo;
    const char* notes;
    double seconds;
  } cases[] = {
      {true, 120, "C4/1 R/1", 1.0},
      {true, 90, "C4/0.5 D4/0.25 R/3.25", 4 * 60.0 / 90},
      {true, 200, "R/7", 7 * 60.0 / 200},
      {false, 120, "C4/1 R/1", 0.5 * 0.9 + 0.05},                       // gate 0.9, release 0.05
      {false, 120, "env 0.01 0.1 0.5 0.4\nC4/1 R/4", 0.5 * 0.9 + 0.4},  // past the note, not to the rests
      {false, 133, "gate 1\nenv 0 0 1 0.2\nR/1 A4/0.333", (1 + 0.333) * 60 / 133 + 0.2},
  };
  for (const Case& c : cases) {
    Song s = Parse(std::string(c.loop ? "loop\n" : "") + "tempo " + std::to_string(c.tempo) + "\ntrack a\n" + c.notes +
                   "\ntrack b\nC2/0.1\n");
    AudioClip clip = RenderSong(s);
    EXPECT_NEAR(double(clip.samples.size()), c.seconds * kAudioRate, 1.5) << c.notes;
    EXPECT_EQ(SongFrames(s), static_cast<long long>(clip.samples.size())) << "known before it is made: " << c.notes;
  }
}

TEST(Synth, EveryWaveSoundsAtItsPitch) {
  for (const char* wave : {"square 0.25", "square", "triangle", "saw", "sine"}) {
    AudioClip clip = RenderSong(Parse(std::string("tempo 60\ntrack a\nwave ") + wave +
                                      "\nvolume 0.5\nenv 0 0 1 0\ngate 1\nA4/1\n"));
    ASSERT_GE(clip.samples.size(), size_t(kAudioRate));
    EXPECT_GT(Rms(clip, 1000, 40000), 3000) << wave;
    // 440 Hz over 39000 samples.
    EXPECT_NEAR(Crossings(clip, 1000, 40000), 440.0 * 39000 / kAudioRate, 4) << wave;
  }
  AudioClip noise = RenderSong(Parse("tempo 60\ntrack a\nwave noise\nenv 0 0 1 0\ngate 1\nC6/1\n"));
  EXPECT_GT(Rms(noise, 1000, 40000), 3000);
}

TEST(Synth, RestIsSilentAndVolumeScales) {
  AudioClip rest = RenderSong(Parse("loop\ntrack a\nR/2\n"));
  EXPECT_EQ(rest.samples.size(), size_t(kAudioRate));
  EXPECT_EQ(Rms(rest, 0, rest.samples.size()), 0);
  EXPECT_TRUE(RenderSong(Parse("track a\nR/2\n")).samples.empty()) << "a one-shot of rests has nothing to play";
  AudioClip loud = RenderSong(Parse("tempo 60\ntrack a\nwave sine\nvolume 0.8\nenv 0 0 1 0\nA4/1\n"));
  AudioClip soft = RenderSong(Parse("tempo 60\ntrack a\nwave sine\nvolume 0.2\nenv 0 0 1 0\nA4/1\n"));
  EXPECT_NEAR(Rms(loud, 1000, 38000) / Rms(soft, 1000, 38000), 4.0, 0.05);
}

TEST(Synth, SlideMovesPitch) {
  AudioClip up = RenderSong(Parse("tempo 60\ntrack a\nwave sine\nenv 0 0 1 0\ngate 1\nA3>A5/2\n"));
  // The ends lie two octaves apart, a ratio of 4, but each quarter-second window averages over
  // part of the slide, so only a factor of 3 is asked for.
  int first = Crossings(up, 0, kAudioRate / 4);
  int last = Crossings(up, up.samples.size() - kAudioRate / 4, up.samples.size());
  EXPECT_GT(last, first * 3);
}

TEST(Synth, NoClicksAtNoteEdges) {
  // Loud square, no attack or release asked for: the first and last samples
  // still ramp, so neighbours never jump by a full swing.
  AudioClip c = RenderSong(Parse("tempo 120\nloop\ntrack a\nwave square\nvolume 1\nenv 0 0 1 0\ngate 0.5\nC5/1 R/1\n"));
  EXPECT_LT(std::abs(c.samples[0]), 2000);
  EXPECT_LT(std::abs(c.samples.back()), 200);
  // The gate ends at 0.25 s: the level must fall over several samples.
  size_t off = size_t(0.25 * kAudioRate);
  EXPECT_GT(Rms(c, off, off + 40), 1000);
  EXPECT_EQ(Rms(c, off + 400, c.samples.size()), 0);
}

// Round and round, a loop's release tails sound at its start; the first
// time through (its intro) they are not there yet, and it starts silent.
TEST(Synth, LoopingSongWrapsReleaseToStart) {
  const char* body = "tempo 120\ntrack a\nwave sine\nenv 0 0 1 0.3\ngate 1\nR/1 A4/1\n";
  AudioClip once = RenderSong(Parse(body));
  AudioClip looped = RenderSong(Parse(std::string("loop\n") + body));
  EXPECT_TRUE(looped.loop);
  EXPECT_EQ(Rms(once, 0, 2000), 0);
  EXPECT_GT(Rms(looped, 0, 2000), 1000);
  EXPECT_NEAR(double(looped.intro.size()), 0.3 * kAudioRate, 1.5);  // as long as the tail
  AudioClip intro;
  intro.samples = looped.intro;
  EXPECT_EQ(Rms(intro, 0, intro.samples.size()), 0);
  EXPECT_TRUE(once.intro.empty());
  // Nothing wraps: no intro.
  EXPECT_TRUE(RenderSong(Parse("loop\ntrack a\nC4/1 R/1\n")).intro.empty());
}

// A note's release eases out, so the last 5 ms of a one-shot (the end of its
// longest release) are far under its loudest, also for short releases.
TEST(Synth, OneShotsDieAwayToSilence) {
  for (const char* env : {"0.001 0.05 0.6 0.025", "0.002 0.06 0.5 0.03", "0.01 0.1 0.8 0.2", "0 0 1 1"}) {
    for (const char* wave : {"square", "saw", "noise", "sine"}) {
      AudioClip c = RenderSong(Parse(std::string("tempo 120\ntrack a\nwave ") + wave + "\nvolume 0.5\nenv " + env +
                                     "\ngate 1\nA4/0.5\n"));
      int peak = 0, last = 0;
      const size_t tail = c.samples.size() - kAudioRate / 200;
      for (size_t i = 0; i < c.samples.size(); ++i) {
        peak = std::max(peak, std::abs(int(c.samples[i])));
        if (i >= tail) last = std::max(last, std::abs(int(c.samples[i])));
      }
      EXPECT_LT(20 * std::log10(std::max(last, 1) / double(peak)), -40) << wave << " env " << env;
    }
  }
}

// "loudness" sets the integrated loudness whatever the notes' volumes; "gain"
// moves it by its decibels; neither pushes a song past full scale.
TEST(Synth, LoudnessAndGainSetTheLevel) {
  struct Case {
    const char* head;
    const char* notes;
    double lufs;
  } cases[] = {
      {"loudness -20", "wave sine\nvolume 0.1\nA4/4 C5/4", -20},
      {"loudness -20", "wave square\nvolume 0.9\nA2/2 E3/2 A3/4", -20},
      {"loudness -26\nloop", "wave saw\nvolume 0.5\nenv 0.01 0.1 0.5 0.5\nA3/1 C4/1 E4/2", -26},
      {"loudness -20\ngain -6", "wave triangle\nvolume 0.3\nA4/4 C5/4", -26},
  };
  for (const Case& c : cases) {
    Song s = Parse(std::string("tempo 120\n") + c.head + "\ntrack a\n" + c.notes + "\n");
    AudioClip clip = RenderSong(s);
    EXPECT_NEAR(IntegratedLoudness(std::span<const int16_t>(clip.samples), kAudioRate, s.loop), c.lufs, 0.1)
        << c.head << " / " << c.notes;
  }
  AudioClip plain = RenderSong(Parse("tempo 120\ntrack a\nwave sine\nvolume 0.5\nA4/2\n"));
  AudioClip softer = RenderSong(Parse("tempo 120\ngain -6\ntrack a\nwave sine\nvolume 0.5\nA4/2\n"));
  EXPECT_NEAR(Rms(softer, 0, softer.samples.size()) / Rms(plain, 0, plain.samples.size()), std::pow(10, -6 / 20.0), 0.002);
  AudioClip asked = RenderSong(Parse("tempo 120\nloudness 0\ntrack a\nwave square\nvolume 0.1\nA4/2\n"));
  int peak = 0;
  for (int16_t v : asked.samples) peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 32000);
  EXPECT_LT(peak, 32767);
}

TEST(Synth, LoudMixIsScaledNotClipped) {
  std::string text = "tempo 60\n";
  // Six equal full-volume tracks add up far beyond the 16-bit range. A peak of exactly 32767 would
  // point to clipping.
  for (int i = 0; i < 6; ++i) text += "track t\nwave square\nvolume 1\nenv 0 0 1 0\nA4/1\n";
  AudioClip c = RenderSong(Parse(text));
  int peak = 0;
  for (int16_t s : c.samples) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 30000);
  EXPECT_LT(peak, 32767);
}

TEST(Synth, EmptySongGivesEmptyClip) {
  EXPECT_TRUE(RenderSong(Song{}).samples.empty());
}

}  // namespace
}  // namespace tz
