#pragma once
// The sound output the engine's audio sources talk to. The real one mixes
// synthesized clips to the SDL audio device; headless runs use the same mixer
// without an output, so the same calls happen in silence.
#include <string_view>

namespace tz {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts a clip by name; returns a voice id (> 0), or 0 when the clip is unknown.
  virtual int Play(std::string_view clip, bool loop, float volume) = 0;
  // Stops a voice; unknown or finished voices are ignored.
  virtual void Stop(int voice) = 0;
  // True while the voice is sounding (a looped voice until stopped).
  virtual bool IsPlaying(int voice) const = 0;
  // Length of a clip in seconds, 0 when unknown.
  virtual float ClipLength(std::string_view clip) const = 0;
  // Advances voices by game-independent real time when no device pulls samples.
  virtual void Advance(float seconds) {}
};

}  // namespace tz
