#pragma once
// Renders note data into PCM clips once, at load time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Loudness.h"
#include "platform/audio/NoteData.h"

namespace tz {

constexpr int kAudioRate = 44100;

// Mono signed 16-bit PCM.
struct AudioClip {
  std::vector<int16_t> samples;
  int sampleRate = kAudioRate;
  bool loop = false;  // written as a looping theme; the player still decides
  // A looping clip's first samples as heard the first time through: the
  // start without the release tails of its end wrapped onto it, so that the
  // theme starts from silence. Then `samples` round and round.
  std::vector<int16_t> intro;
  Playback playback;

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

// A looping song is exactly LengthSeconds() long, and its release tails wrap
// to its start so the loop is seamless (`intro` holds the start without
// them). A one-shot lasts until its last release has died away. Every note
// gets a short ramp in and out, and its release eases out to nothing, so
// nothing clicks. The song is scaled to its `loudness` (when given), then by
// its `gain`, and never beyond full scale.
AudioClip RenderSong(const Song& song, int sampleRate = kAudioRate);
// Renders a song a little at a time (a note, or a block of samples, per Step),
// so that synthesis can run in slices between frames. What it makes is exactly
// what RenderSong makes.
class SongRenderer {
 public:
  explicit SongRenderer(const Song& song, int sampleRate = kAudioRate);
  // Does one piece of the work; true once the clip is whole.
  bool Step();
  bool Done() const { return _stage == Stage::Done; }
  // The finished clip (call once Done).
  AudioClip Take() { return std::move(_clip); }

 private:
  enum class Stage { Notes, Measure, Peak, Convert, Done };
  const Song* _song;
  AudioClip _clip;
  std::vector<float> _mix;
  std::vector<float> _wrapped;  // a loop's tails past its end, to go onto its start
  std::vector<float> _intro;
  std::unique_ptr<LoudnessMeter> _meter;
  double _spb = 0;
  size_t _track = 0, _note = 0, _pos = 0;
  float _peak = 0, _gain = 1;
  Stage _stage = Stage::Notes;
};

// Length in samples of what RenderSong makes of the song (0: nothing): a
// loop's beats, a one-shot's end of its last release.
long long SongFrames(const Song& song, int sampleRate = kAudioRate);

// Writes a 16-bit mono WAV file (for listening to the music outside the game).
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace tz
