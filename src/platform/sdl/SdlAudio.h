#pragma once
// Plays a Mixer through the SDL audio device. Without a device the game goes on
// silently and the mixer keeps time through Advance. Once the device is open
// the mixer's songs are synthesized on a worker; without one, never.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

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
  // Opens the device on a helper thread, so that a slow or failing device
  // does not hold up the first frames; Poll logs the outcome once it is known.
  void OpenInBackground();
  // Call once a frame after OpenInBackground: finishes the open when it is done.
  void Poll();
  void Close();
  bool IsOpen() const { return _device != 0; }

 private:
  static void Callback(void* user, uint8_t* stream, int bytes);
  // Open without logging (safe off the game thread); the line to log goes to message.
  bool OpenQuietly(std::string& message);
  void JoinOpener();

  Mixer& _mixer;
  std::atomic<uint32_t> _device{0};
  bool _initedSubsystem = false;
  std::thread _opener;
  std::atomic<bool> _openerDone{false};
  std::string _openMessage;  // written by the opener, read after joining it
};

}  // namespace tz
