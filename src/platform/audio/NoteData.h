#pragma once
// Note data: the small text format music and sound effects are written in.
//
//   # comment: a word starting with # (to end of line); F#4 is a note
//   tempo 140              beats per minute (20..400), default 120
//   loop                   the song is a looping theme: release tails wrap to the start
//   loudness -20           scaled to this integrated loudness (LUFS, K-weighted) rather
//                          than only kept under full scale (themes: one level for all)
//   gain -3                then scaled by this many dB (an effect's level against the music)
//   vary 1.5 1.5           each play is up to this many semitones higher or lower and
//                          this many dB louder or softer (effects heard again and again)
//   voices 3               at most this many plays of the clip sound at once; a new one
//                          fades out the oldest
//   track lead             starts a track; settings below apply to the notes after them
//   wave square 0.25       square [duty], triangle, saw, sine, noise
//   volume 0.4             0..1
//   env 0.01 0.1 0.6 0.08  attack s, decay s, sustain level, release s
//   gate 0.85              part of each note held before the release starts
//   vibrato 0.2 5.5        depth in semitones, rate in Hz (0 0 = off)
//   repeat 2               repeats the lines up to the matching "end"
//   C4/1 E4/0.5 R/0.5 G4   notes: pitch/length in beats; length defaults to the previous one
//   end
//   C4>C6/0.25             pitch slide from C4 to C6 over the note
//
// Pitches are a letter A-G, an optional # or b and an octave 0-9 (A4 = 440 Hz);
// R is a rest. For noise the pitch sets how fast the noise generator is clocked.
#include <string>
#include <string_view>
#include <vector>

namespace tz {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.8f;
  float release = 0.05f;
};

// One sounding note with the track settings in force when it was written.
struct NoteEvent {
  double startBeat = 0;
  double lengthBeats = 0;
  float pitchFrom = 69;  // MIDI note numbers, fractional allowed
  float pitchTo = 69;
  Wave wave = Wave::Square;
  float duty = 0.5f;
  float volume = 0.5f;
  float gate = 0.9f;
  float vibratoDepth = 0;
  float vibratoRate = 0;
  Envelope env;
};

struct Track {
  std::string name;
  double lengthBeats = 0;  // notes and rests
  std::vector<NoteEvent> notes;
};

// How the mixer plays a clip: known from the note data before any sample is made.
struct Playback {
  float pitchSpread = 0;  // semitones either way, per play
  float gainSpread = 0;   // dB either way, per play
  int maxVoices = 0;      // plays of the clip at once; 0: no limit
};

struct Song {
  float tempo = 120;
  bool loop = false;
  bool hasLoudness = false;
  float loudness = -20;  // LUFS, when hasLoudness
  float gainDb = 0;
  Playback playback;
  std::vector<Track> tracks;

  double LengthBeats() const;
  double LengthSeconds() const { return LengthBeats() * 60.0 / tempo; }
};

struct ParseResult {
  Song song;
  // "file:line: message" for every problem; bad parts are skipped or replaced
  // by rests so the rest of the song keeps its timing.
  std::vector<std::string> errors;
  bool Ok() const { return errors.empty(); }
};

ParseResult ParseSong(std::string_view text, std::string_view fileName);

// "C4" -> 60, "F#5" -> 78, "Bb3" -> 58; returns false for anything else.
bool ParsePitch(std::string_view text, float& midi);

}  // namespace tz
