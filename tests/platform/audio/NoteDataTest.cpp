/*
 * Feeds song text to ParseSong and note names to ParsePitch, then checks the beats, pitches and
 * error messages that come back. A ParseResult carries both a song and a list of errors, so the
 * song can still be inspected after a failed parse, and two tests rely on that. Settings such as
 * wave or volume stand on lines before the notes, and the tests read them back from the note
 * events. Times are in beats from the start of a track; the tempo turns them into seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/NoteData.h"

namespace tz {
namespace {

TEST(NoteData, ParsesAFullSong) {
  const char* text = R"(# a test tune
tempo 150
loop
track lead
wave square 0.25
volume 0.4
env 0.01 0.1 0.6 0.08
gate 0.8
vibrato 0.2 5
C4/1 E4/0.5 R/0.5 G4   # G4 takes the previous length
track bass
wave triangle
repeat 2
  C3/0.5 G2
end
track fx
wave noise
C7>C3/0.25
)";
  ParseResult r = ParseSong(text, "song.txt");
  ASSERT_TRUE(r.Ok()) << r.errors.front();
  const Song& s = r.song;
  EXPECT_FLOAT_EQ(s.tempo, 150);
  EXPECT_TRUE(s.loop);
  ASSERT_EQ(s.tracks.size(), 3u);

  const Track& lead = s.tracks[0];
  EXPECT_EQ(lead.name, "lead");
  // The rest still takes time: 1 + 0.5 + 0.5 + 0.5 beats, the last 0.5 being carried over to G4
  // from the rest.
  EXPECT_DOUBLE_EQ(lead.lengthBeats, 2.5);
  ASSERT_EQ(lead.notes.size(), 3u);  // the rest makes no event
  const NoteEvent& g = lead.notes[2];
  EXPECT_DOUBLE_EQ(g.startBeat, 2.0);
  EXPECT_DOUBLE_EQ(g.lengthBeats, 0.5);
  EXPECT_FLOAT_EQ(g.pitchFrom, 67);
  EXPECT_EQ(g.wave, Wave::Square);
  EXPECT_FLOAT_EQ(g.duty, 0.25f);
  EXPECT_FLOAT_EQ(g.volume, 0.4f);
  EXPECT_FLOAT_EQ(g.gate, 0.8f);
  EXPECT_FLOAT_EQ(g.env.sustain, 0.6f);
  EXPECT_FLOAT_EQ(g.env.release, 0.08f);
  EXPECT_FLOAT_EQ(g.vibratoRate, 5);

  const Track& bass = s.tracks[1];
  // One pass is C3 for 0.5 plus G2 with the carried 0.5, so two passes give 2 beats and 4 events.
  // notes[2] is the C3 that opens the second pass.
  EXPECT_DOUBLE_EQ(bass.lengthBeats, 2.0);
  ASSERT_EQ(bass.notes.size(), 4u);
  EXPECT_DOUBLE_EQ(bass.notes[2].startBeat, 1.0);
  EXPECT_FLOAT_EQ(bass.notes[3].pitchFrom, 43);
  EXPECT_EQ(bass.notes[0].wave, Wave::Triangle);

  const NoteEvent& slide = s.tracks[2].notes.at(0);
  EXPECT_EQ(slide.wave, Wave::Noise);
  EXPECT_FLOAT_EQ(slide.pitchFrom, 96);
  EXPECT_FLOAT_EQ(slide.pitchTo, 48);

  // The longest track sets the song length. A beat at tempo 150 lasts 60 / 150 = 0.4 s, so 2.5
  // beats make 1 s.
  EXPECT_DOUBLE_EQ(s.LengthBeats(), 2.5);
  EXPECT_DOUBLE_EQ(s.LengthSeconds(), 1.0);
}

TEST(NoteData, NestedRepeatsMultiply) {
  ParseResult r = ParseSong("track a\nrepeat 3\nC4/1\nrepeat 2\nD4/0.5\nend\nend\n", "n.txt");
  ASSERT_TRUE(r.Ok());
  const Track& t = r.song.tracks[0];
  // One outer pass is 1 + 2 * 0.5 = 2 beats and 3 notes, so three passes give 6 beats and 9 notes.
  // notes[8] is the last D4, at 4 + 1 + 0.5.
  EXPECT_DOUBLE_EQ(t.lengthBeats, 6.0);
  ASSERT_EQ(t.notes.size(), 9u);
  EXPECT_DOUBLE_EQ(t.notes[3].startBeat, 2.0);
  EXPECT_FLOAT_EQ(t.notes[3].pitchFrom, 60);
  EXPECT_DOUBLE_EQ(t.notes[8].startBeat, 5.5);
}

// The number is 12 * (octave + 1) plus the step in the octave: F#5 is 72 + 6 = 78, while Cb4 falls
// below its own octave to 59. The octave is a single digit, so C44 is refused.
TEST(NoteData, Pitches) {
  struct Case {
    const char* text;
    bool ok;
    float midi;
  } cases[] = {
      {"C4", true, 60}, {"A4", true, 69}, {"F#5", true, 78}, {"Bb3", true, 58}, {"c0", true, 12},
      {"B9", true, 131}, {"Cb4", true, 59}, {"H4", false, 0}, {"C", false, 0}, {"C#", false, 0},
      {"C-1", false, 0}, {"Cx4", false, 0}, {"C44", false, 0}, {"", false, 0}, {"4C", false, 0},
  };
  for (const Case& c : cases) {
    float midi = -1;
    EXPECT_EQ(ParsePitch(c.text, midi), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(midi, c.midi) << c.text;
    }
  }
}

// Every bad line is reported with its file and line number, and parsing goes on.
TEST(NoteData, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"track a\nC4/1 H4/1 D4/1\n", "bad.txt:2: bad pitch 'H4'"},
      {"track a\n\nC4/0\n", "bad.txt:3: bad length in 'C4/0'"},
      {"track a\nC4/x\n", "bad.txt:2: bad length in 'C4/x'"},
      {"tempo 5\ntrack a\nC4\n", "bad.txt:1: tempo must be 20..400"},
      {"tempo\ntrack a\nC4\n", "bad.txt:1: 'tempo' takes 1 values, got 0"},
      {"C4/1\n", "bad.txt:1: notes before any track"},
      {"volume 0.5\n", "bad.txt:1: 'volume' before any track"},
      {"track a\nwave organ\n", "bad.txt:2: unknown wave 'organ'"},
      {"track a\nwave triangle 0.3\n", "bad.txt:2: only square takes a duty"},
      {"track a\nvolume 2\n", "bad.txt:2: 'volume' value '2' must be a number in 0..1"},
      {"track a\nenv 0.1 0.1 1.5 0.1\n", "bad.txt:2: 'env' value '1.5'"},
      {"track a\nrepeat 0\n", "bad.txt:2: repeat count"},
      {"track a\nrepeat 2.5\n", "bad.txt:2: repeat count"},
      {"track a\nend\n", "bad.txt:2: 'end' without 'repeat'"},
      {"track a\nrepeat 2\nC4\ntrack b\n", "bad.txt:2: 'repeat' without 'end'"},
      {"track a\nvolme 0.5\n", "bad.txt:2: unknown keyword or pitch 'volme'"},
      {"", "bad.txt:0: no tracks"},
      {"tempo 20\ntrack a\nrepeat 64\nC4/64\nend\n", "song longer than 300 s"},
  };
  for (const Case& c : cases) {
    ParseResult r = ParseSong(c.text, "bad.txt");
    ASSERT_FALSE(r.Ok()) << c.text;
    // The expected text is searched for inside the first error, so a table entry may give just the
    // start of a long message.
    EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << "got: " << r.errors[0] << "\nwant: " << c.error;
  }
}

TEST(NoteData, BadNotesKeepTheirTime) {
  ParseResult r = ParseSong("track a\nC4/1 H4/2 E4/1\n", "f.txt");
  ASSERT_EQ(r.errors.size(), 1u);
  // The unreadable H4/2 makes no event but keeps its 2 beats, so E4 starts at 1 + 2 = 3 and later
  // notes stay in time.
  const Track& t = r.song.tracks[0];
  ASSERT_EQ(t.notes.size(), 2u);
  EXPECT_DOUBLE_EQ(t.notes[1].startBeat, 3.0);
  EXPECT_DOUBLE_EQ(t.lengthBeats, 4.0);
}

TEST(NoteData, GarbageNeverCrashes) {
  // The explicit length keeps the embedded NULs; without it the string would end at the first one.
  // The five nested repeats of 64 ask for over a billion notes, so the test also needs expansion
  // to be bounded.
  const std::string junk[] = {
      std::string("\0\0\0track\0", 10),
      "track a\nC4/1e308 C4/-1 C4/nan C4/inf >/ / > C4> >C4 R/ R/0.0001\n",
      "track\nrepeat 64\nrepeat 64\nrepeat 64\nrepeat 64\nrepeat 64\nC4/1\nend\nend\nend\nend\nend\n",
      "track a\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\n",
      "tempo 1e999\ntrack a\nwave square nan\nenv - - - -\n\r\n\t\n",
  };
  for (const std::string& text : junk) {
    ParseResult r = ParseSong(text, "junk.txt");
    EXPECT_FALSE(r.Ok());
    // The length limit has to hold even for the song returned next to errors.
    EXPECT_LE(r.song.LengthSeconds(), 300.0);
  }
}

}  // namespace
}  // namespace tz
