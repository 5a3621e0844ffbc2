/*
 * Renders short songs written as text and measures the samples of the resulting AudioClip. Parse
 * turns the text into a Song, RenderSong turns that into a clip, and Rms and Crossings reduce a
 * range of samples to a loudness and a rough pitch. Most songs use tempo 60, where one beat is one
 * second and so kAudioRate samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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

TEST(Synth, LengthIsBeatsTimesSecondsPerBeat) {
  struct Case {
    int tempo;
    const char* notes;
    double beats;
  } cases[] = {{120, "C4/1 R/1", 2}, {90, "C4/0.5 D4/0.25 R/3.25", 4}, {200, "R/7", 7}, {133, "A4/0.333", 0.333}};
  for (const Case& c : cases) {
    // Track b is shorter than the notes under test, which shows that the longest track decides the
    // length.
    Song s = Parse("tempo " + std::to_string(c.tempo) + "\ntrack a\n" + c.notes + "\ntrack b\nC2/0.1\n");
    AudioClip clip = RenderSong(s);
    EXPECT_EQ(clip.samples.size(), size_t(std::llround(c.beats * 60.0 / c.tempo * kAudioRate))) << c.notes;
    EXPECT_NEAR(clip.Seconds(), c.beats * 60.0 / c.tempo, 1e-4);
  }
}

TEST(Synth, EveryWaveSoundsAtItsPitch) {
  for (const char* wave : {"square 0.25", "square", "triangle", "saw", "sine"}) {
    AudioClip clip = RenderSong(Parse(std::string("tempo 60\ntrack a\nwave ") + wave +
                                      "\nvolume 0.5\nenv 0 0 1 0\ngate 1\nA4/1\n"));
    ASSERT_EQ(clip.samples.size(), size_t(kAudioRate));
    // The first 1000 samples are skipped so that the ramp at the start of the note does not affect
    // the figures.
    EXPECT_GT(Rms(clip, 1000, 40000), 3000) << wave;
    // 440 Hz over 39000 samples.
    EXPECT_NEAR(Crossings(clip, 1000, 40000), 440.0 * 39000 / kAudioRate, 4) << wave;
  }
  AudioClip noise = RenderSong(Parse("tempo 60\ntrack a\nwave noise\nenv 0 0 1 0\nC6/1\n"));
  EXPECT_GT(Rms(noise, 1000, 40000), 3000);
}

TEST(Synth, RestIsSilentAndVolumeScales) {
  AudioClip rest = RenderSong(Parse("track a\nR/2\n"));
  EXPECT_EQ(Rms(rest, 0, rest.samples.size()), 0);
  AudioClip loud = RenderSong(Parse("tempo 60\ntrack a\nwave sine\nvolume 0.8\nenv 0 0 1 0\nA4/1\n"));
  AudioClip soft = RenderSong(Parse("tempo 60\ntrack a\nwave sine\nvolume 0.2\nenv 0 0 1 0\nA4/1\n"));
  EXPECT_NEAR(Rms(loud, 1000, 40000) / Rms(soft, 1000, 40000), 4.0, 0.05);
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
  AudioClip c = RenderSong(Parse("tempo 120\ntrack a\nwave square\nvolume 1\nenv 0 0 1 0\ngate 0.5\nC5/1 R/1\n"));
  EXPECT_LT(std::abs(c.samples[0]), 2000);
  EXPECT_LT(std::abs(c.samples.back()), 200);
  // The gate ends at 0.25 s: the level must fall over several samples.
  size_t off = size_t(0.25 * kAudioRate);
  EXPECT_GT(Rms(c, off, off + 40), 1000);
  EXPECT_EQ(Rms(c, off + 400, c.samples.size()), 0);
}

TEST(Synth, LoopingSongWrapsReleaseToStart) {
  // The note fills the second beat up to the end at 1 s, so its 0.3 s release runs past the end.
  // Without looping the opening rest stays silent; with it the tail is mixed in there.
  const char* body = "tempo 120\ntrack a\nwave sine\nenv 0 0 1 0.3\ngate 1\nR/1 A4/1\n";
  AudioClip once = RenderSong(Parse(body));
  AudioClip looped = RenderSong(Parse(std::string("loop\n") + body));
  EXPECT_TRUE(looped.loop);
  EXPECT_EQ(Rms(once, 0, 2000), 0);
  EXPECT_GT(Rms(looped, 0, 2000), 1000);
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
