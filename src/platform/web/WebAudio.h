#pragma once
// Sound in the page: a WebAudio node pulls mono samples from the game's mixer.
// Browsers start audio only inside a user gesture, so Start() is called from
// the first one; until then the mixer runs on game time in silence.
#include <cstdint>

namespace tz {

class Mixer;

class WebAudio {
 public:
  explicit WebAudio(Mixer& mixer) : _mixer(mixer) {}
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // Creates or resumes the audio context; call inside a user gesture.
  void Start();
  // Mutes or unmutes: the mixer glides to silence and the context is
  // suspended a moment later; the mixer goes back to game time while muted.
  void SetMuted(bool muted);
  // The context has stopped (called from the page).
  void Suspended();
  bool Running() const { return _running; }

  // Fills the pull buffer with `frames` samples; returns it (called by the audio node).
  const int16_t* Pull(int frames);

 private:
  Mixer& _mixer;
  bool _started = false;
  bool _running = false;
  bool _muted = false;
  int16_t* _buffer = nullptr;
  int _capacity = 0;
};

}  // namespace tz
