// Opening the sound output on a machine without a sound device: one line of
// the game's own, none of the sound libraries' error lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"
#include "platform/sdl/SdlAudio.h"

namespace tz {
namespace {

TEST(SdlAudio, NoSoundDeviceIsOneQuietLine) {
  // ALSA with no card is the case that used to fill the terminal.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  const std::string path = testing::TempDir() + "tazu_audio_stderr.txt";
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(saved, 0);
  ASSERT_GE(file, 0);
  ::dup2(file, STDERR_FILENO);
  ::close(file);
  LogCapture log;
  Mixer mixer;
  bool opened = false;
  {
    SdlAudio audio(mixer);
    opened = audio.Open();
  }
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  unsetenv("SDL_AUDIODRIVER");
  std::stringstream err;
  err << std::ifstream(path).rdbuf();
  if (opened) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(err.str().find("ALSA lib"), std::string::npos) << err.str();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].starts_with("audio: no sound device (")) << log.Lines()[0];
  EXPECT_TRUE(log.Lines()[0].ends_with("), playing silently")) << log.Lines()[0];
}

}  // namespace
}  // namespace tz
