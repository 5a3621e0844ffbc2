#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/engine/Log.h"

namespace tz {

namespace {

// ALSA prints a screenful of its own error lines to stderr when a machine has
// no sound card; the game reports the outcome in one line instead. SDL loads
// the library at run time, so its error handler is set the same way (the
// same loaded library serves SDL). Without ALSA there is nothing to quiet.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  static const bool done = [] {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsaError);
    return true;  // the library stays loaded for SDL
  }();
  (void)done;
}

}  // namespace

SdlAudio::~SdlAudio() { Close(); }

bool SdlAudio::OpenQuietly(std::string& message) {
  if (_device != 0) return true;
  QuietAlsa();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      message = std::string("audio: no sound device (") + SDL_GetError() + "), playing silently";
      return false;
    }
    _initedSubsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;  // about 23 ms
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    message = std::string("audio: no sound device (") + SDL_GetError() + "), playing silently";
    if (_initedSubsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      _initedSubsystem = false;
    }
    return false;
  }
  _device = dev;
  _mixer.SetDeviceDriven(true);
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

bool SdlAudio::Open() {
  JoinOpener();
  std::string message;
  bool ok = OpenQuietly(message);
  if (!message.empty()) Debug::Log(message);
  if (ok) _mixer.SynthesizeInBackground();
  return ok;
}

void SdlAudio::OpenInBackground() {
  if (_device != 0 || _opener.joinable()) return;
  _openerDone = false;
  _opener = std::thread([this] {
    OpenQuietly(_openMessage);
    _openerDone = true;
  });
}

void SdlAudio::Poll() {
  if (_opener.joinable() && _openerDone) JoinOpener();
}

void SdlAudio::JoinOpener() {
  if (!_opener.joinable()) return;
  _opener.join();
  if (!_openMessage.empty()) Debug::Log(_openMessage);
  _openMessage.clear();
  // Songs are made only once something will hear them.
  if (_device != 0) _mixer.SynthesizeInBackground();
}

void SdlAudio::Close() {
  JoinOpener();
  if (_device != 0) {
    SDL_CloseAudioDevice(_device);  // waits for the callback to finish
    _device = 0;
    _mixer.SetDeviceDriven(false);
  }
  if (_initedSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _initedSubsystem = false;
  }
}

void SdlAudio::Callback(void* user, uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudio*>(user);
  self->_mixer.Mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

}  // namespace tz
