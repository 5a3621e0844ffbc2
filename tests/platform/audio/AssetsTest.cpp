/*
 * Checks the shipped music and sound texts in two passes. The first parses each .txt file by
 * itself, without a mixer. The second loads both folders into one mixer that makes its samples and
 * one that loads lazily, then holds the two against each other and against a table of expected
 * clips. Every check but the null test on a clip lets the run go on, so one run can report several
 * bad assets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, with no error here.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every music and sound file parses cleanly, and a looping theme's tracks all
// end together (a miscounted bar would throw the loop out of step).
TEST(AudioAssets, EveryFileParsesCleanly) {
  int files = 0;
  for (const char* sub : {"music", "sounds"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(TAZU_ASSET_DIR) / sub)) {
      if (entry.path().extension() != ".txt") continue;
      ++files;
      const std::string name = entry.path().filename().string();
      ParseResult r = ParseSong(Read(entry.path()), name);
      // The message is built only when the check fails, so front() is not reached on an empty
      // error list.
      EXPECT_TRUE(r.Ok()) << r.errors.front();
      if (r.song.loop) {
        for (const Track& t : r.song.tracks)
          EXPECT_DOUBLE_EQ(t.lengthBeats, r.song.LengthBeats()) << name << " track " << t.name;
      }
    }
  }
  // Without this, folders holding no .txt file would pass with nothing checked.
  EXPECT_GT(files, 0);
}

struct Expect {
  const char* clip;
  bool loop;
  float minSeconds, maxSeconds;
};

TEST(AudioAssets, GameClipsLoadWithSensibleLengths) {
  // Has to exist before the loads below, or their messages would be missed.
  LogCapture log;
  Mixer m;
  m.LoadDir(std::string(TAZU_ASSET_DIR) + "/music");
  m.LoadDir(std::string(TAZU_ASSET_DIR) + "/sounds");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  // As a headless game loads them: never synthesized, the same lengths.
  Mixer lazy;
  lazy.LoadDirLazily(std::string(TAZU_ASSET_DIR) + "/music", SoundGroup::Music);
  lazy.LoadDirLazily(std::string(TAZU_ASSET_DIR) + "/sounds");
  EXPECT_EQ(lazy.ClipNames(), m.ClipNames());
  const Expect clips[] = {
      {"theme_menu", true, 8, 20},     {"theme_level", true, 8, 20},   {"theme_boss", true, 8, 20},
      {"theme_gameover", true, 8, 20}, {"theme_spare", true, 8, 20},   {"theme_boss2", true, 8, 20},
      {"sfx_levelend", false, 1.5f, 2.5f},
      {"sfx_coin", false, 0.1f, 1.5f}, {"sfx_jump", false, 0.05f, 0.5f}, {"sfx_hit", false, 0.05f, 0.6f},
      {"sfx_pickup", false, 0.05f, 0.5f}, {"sfx_kill", false, 0.1f, 1.f}, {"sfx_shoot", false, 0.05f, 0.6f},
      {"sfx_levelup", false, 0.2f, 1.5f}, {"sfx_click", false, 0.01f, 0.2f}, {"sfx_kiss", false, 0.1f, 1.f},
      {"sfx_heart", false, 0.1f, 1.f},  {"sfx_levelcoin", false, 0.1f, 1.f},
  };
  for (const Expect& e : clips) {
    const AudioClip* c = m.FindClip(e.clip);
    ASSERT_NE(c, nullptr) << e.clip;
    EXPECT_EQ(lazy.ClipLength(e.clip), c->Seconds()) << e.clip;
    EXPECT_EQ(c->loop, e.loop) << e.clip;
    EXPECT_GE(c->Seconds(), e.minSeconds) << e.clip;
    EXPECT_LE(c->Seconds(), e.maxSeconds) << e.clip;
    double sum = 0;
    int peak = 0;
    // Summed as double: three full-scale squares, about 1.07e9 each, already overflow an int. An
    // empty clip gives 0/0, a NaN, which fails the loudness check.
    for (int16_t s : c->samples) {
      sum += double(s) * s;
      peak = std::max(peak, std::abs(int(s)));
    }
    const double rms = std::sqrt(sum / double(c->samples.size()));
    EXPECT_GT(rms, 800) << e.clip << " is nearly silent";
    EXPECT_LT(peak, 32767) << e.clip << " clips";
  }
  EXPECT_EQ(lazy.ClipsToSynthesize(), static_cast<int>(lazy.ClipNames().size()));
}

}  // namespace
}  // namespace tz
