#pragma once
// Renders note data into PCM clips once, at load time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/NoteData.h"

namespace tz {

constexpr int kAudioRate = 44100;

// Mono signed 16-bit PCM.
struct AudioClip {
  std::vector<int16_t> samples;
  int sampleRate = kAudioRate;
  bool loop = false;  // written as a looping theme; the player still decides

  float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

// The clip is exactly LengthSeconds() long. Every note gets a short ramp in and
// out so nothing clicks; a looping song's release tails wrap to its start so
// the loop is seamless, a one-shot's last milliseconds fade out.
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
  enum class Stage { Notes, Peak, Convert, Done };
  const Song* _song;
  AudioClip _clip;
  std::vector<float> _mix;
  double _spb = 0;
  size_t _track = 0, _note = 0, _pos = 0;
  float _peak = 0, _gain = 1;
  Stage _stage = Stage::Notes;
};

// Length in samples of what RenderSong makes of the song (0: nothing).
long long SongFrames(const Song& song, int sampleRate = kAudioRate);

// Writes a 16-bit mono WAV file (for listening to the music outside the game).
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace tz
