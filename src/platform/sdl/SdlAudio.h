#pragma once
// Plays a Mixer through the SDL audio device. Without a device the game goes on
// silently and the mixer keeps time through Advance.
#include <cstdint>

#include "platform/audio/Mixer.h"

namespace tz {

class SdlAudio {
 public:
  explicit SdlAudio(Mixer& mixer) : _mixer(mixer) {}
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Opens the default output (mono, 16-bit, 44100 Hz) and starts pulling from
  // the mixer. Logs one line and returns false when there is no device.
  bool Open();
  void Close();
  bool IsOpen() const { return _device != 0; }

 private:
  static void Callback(void* user, uint8_t* stream, int bytes);

  Mixer& _mixer;
  uint32_t _device = 0;
  bool _initedSubsystem = false;
};

}  // namespace tz
