#pragma once
// The sound output the engine's audio sources talk to. The real one mixes
// synthesized clips to the SDL audio device; headless runs use the same mixer
// without an output, so the same calls happen in silence.
#include <cstdint>
#include <string_view>

namespace tz {

// Which volume setting a clip follows.
enum class SoundGroup : uint8_t { Effects, Music };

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
  // Volume of every clip of a group, 0..1, also for voices already sounding.
  virtual void SetGroupVolume(SoundGroup group, float volume) {}
  // Silences every voice while true (the app is in the background); voices go on.
  virtual void SetMuted(bool muted) {}
  // Seeds the variety of the sounds (each play of an effect a little off its
  // pitch and level) from the game's seed, so a replay sounds the same. The
  // device draws from a stream of its own, never from the game's numbers.
  virtual void SeedVariation(uint64_t gameSeed) {}
};

}  // namespace tz
