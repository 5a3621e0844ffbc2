// The game's own music and effects mixed as a player hears them: theme
// changes, a burst of effects (fire pressed again and again, hits, coins,
// a stopped sound) and a loop seam, through the mixer and its limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Loudness.h"
#include "platform/audio/Mixer.h"

namespace tz {
namespace {

constexpr double kThemeLoudness = -20;        // LUFS at the music bus
const int kMinusOneDbfs = static_cast<int>(32768 * std::pow(10.0, -1 / 20.0));
constexpr float kMusicVolume = 0.8f;           // the settings' default

// Every clip of the game, made once for all the tests here.
const std::map<std::string, AudioClip>& GameClips() {
  static const std::map<std::string, AudioClip> clips = [] {
    Mixer m;
    m.LoadDir(std::string(TAZU_ASSET_DIR) + "/music", SoundGroup::Music);
    m.LoadDir(std::string(TAZU_ASSET_DIR) + "/sounds");
    std::map<std::string, AudioClip> all;
    for (const std::string& name : m.ClipNames()) all[name] = *m.FindClip(name);
    return all;
  }();
  return clips;
}

void Load(Mixer& m) {
  for (const auto& [name, clip] : GameClips()) {
    m.AddClip(name, clip);
    if (clip.loop) m.SetGroup(name, SoundGroup::Music);
  }
}

enum Kind { kTheme, kEffect, kStopLast };
struct Event {
  double t;  // about when (a stop or a change moves to where what it ends is loud)
  Kind kind;
  const char* clip;
  float volume;  // as the game plays it
};

const Event kEvents[] = {
    {0.00, kTheme, "theme_menu", 1},       {0.40, kTheme, "theme_level", 1},       {0.80, kTheme, "theme_gameover", 1},
    {1.10, kTheme, "theme_level", 1},      {1.30, kEffect, "sfx_fire", 0.8f},      {1.35, kEffect, "sfx_hit", 0.8f},
    {1.40, kEffect, "sfx_kill", 0.8f},     {1.42, kEffect, "sfx_jump", 0.6f},      {1.45, kEffect, "sfx_levelcoin", 0.7f},
    {1.50, kEffect, "sfx_levelcoin", 0.7f}, {1.55, kEffect, "sfx_levelcoin", 0.7f}, {1.60, kEffect, "sfx_fire", 0.8f},
    {1.65, kEffect, "sfx_hit", 1},         {1.70, kEffect, "sfx_shoot", 0.7f},     {1.75, kEffect, "sfx_jupiter", 0.9f},
    {1.80, kEffect, "sfx_meteor", 1},      {1.90, kEffect, "sfx_fire", 0.8f},      {1.95, kEffect, "sfx_chest", 0.9f},
    {2.00, kEffect, "sfx_pickup", 1},      {2.05, kEffect, "sfx_levelup", 0.8f},   {2.10, kEffect, "sfx_click", 0.6f},
    {2.20, kEffect, "sfx_fire", 0.8f},     {2.25, kEffect, "sfx_kill", 0.8f},      {2.40, kEffect, "sfx_kiss", 0.9f},
    {2.45, kEffect, "sfx_heart", 0.8f},    {2.50, kEffect, "sfx_fire", 0.8f},      {2.55, kEffect, "sfx_coin", 0.8f},
    {2.60, kEffect, "sfx_banner", 0.8f},   {2.65, kEffect, "sfx_rainbow", 0.8f},   {2.70, kEffect, "sfx_levelend", 0.8f},
    {2.75, kEffect, "sfx_checkpoint", 0.8f}, {2.78, kEffect, "sfx_tell", 0.9f},   {2.80, kEffect, "sfx_fire", 0.8f},
    {5.00, kEffect, "sfx_fire", 0.8f},
    {5.50, kStopLast, "", 0},
};
constexpr int kEventCount = static_cast<int>(std::size(kEvents));
constexpr double kLevelStart = 1.10;  // the level theme that plays on to its seam

size_t FrameAt(double t) { return static_cast<size_t>(std::llround(t * kAudioRate)); }

// The mix up to `frames`, in the device's buffers of 1,024, with each event
// at its frame; `omit`: that one event does not happen. `master` under 1
// keeps the limiter out of it.
std::vector<int16_t> Render(size_t frames, const std::vector<size_t>& at, int omit = -1, float master = 1) {
  Mixer m;
  Load(m);
  m.SetGroupVolume(SoundGroup::Music, kMusicVolume);
  m.SetMasterVolume(master);
  m.SeedVariation(42);
  std::vector<int16_t> out(frames);
  size_t done = 0;
  auto mixTo = [&](size_t to) {
    while (done < to) {
      const size_t n = std::min<size_t>(1024, to - done);
      m.Mix(out.data() + done, static_cast<int>(n));
      done += n;
    }
  };
  int theme = 0, effect = 0;
  for (int i = 0; i < static_cast<int>(at.size()) && at[i] < frames; ++i) {
    const Event& e = kEvents[i];
    mixTo(at[i]);
    if (i == omit) continue;
    switch (e.kind) {
      case kTheme:
        m.Stop(theme);
        theme = m.Play(e.clip, true, e.volume);
        break;
      case kEffect: effect = m.Play(e.clip, false, e.volume); break;
      case kStopLast: m.Stop(effect); break;
    }
  }
  mixTo(out.size());
  return out;
}

// The frame of each event. A change of theme or a stop happens where the mix
// (what it ends) is loudest within 20 ms of its time: there a cut would jump
// the most.
const std::vector<size_t>& EventFrames() {
  static const std::vector<size_t> frames = [] {
    std::vector<size_t> at;
    for (int i = 0; i < kEventCount; ++i) {
      size_t f = FrameAt(kEvents[i].t);
      if (kEvents[i].kind == kStopLast || (kEvents[i].kind == kTheme && i > 0)) {
        at.push_back(f);
        const std::vector<int16_t> before = Render(f + FrameAt(0.03), at, i);
        size_t loudest = f;
        for (size_t k = f; k < f + FrameAt(0.02); ++k)
          if (std::abs(before[k + Mixer::kLatencyFrames]) > std::abs(before[loudest + Mixer::kLatencyFrames])) loudest = k;
        at.back() = loudest;
        continue;
      }
      at.push_back(f);
    }
    return at;
  }();
  return frames;
}

// The 99.9th percentile of the steps between neighbouring samples of a
// theme as it is heard (scaled by `master`).
int SlopeP999(const AudioClip& theme, float master = 1) {
  std::vector<int> steps;
  for (size_t i = 1; i < theme.samples.size(); ++i)
    steps.push_back(static_cast<int>(std::abs(theme.samples[i] - theme.samples[i - 1]) * kMusicVolume * master));
  std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000), steps.end());
  return steps[steps.size() * 999 / 1000];
}

// No start, stop or change of theme or effect clicks: the event's own share
// of the mix (the mix less the mix without it) starts from silence and, in
// its first millisecond, steps no harder than the music itself does (its
// 99.9th percentile); nor does the mix around the loop seam. (Shares are
// taken at a quarter of the level, where the limiter leaves the mix alone:
// what is left is the event's own sound.) At full level the burst needs the
// limiter, and the limiter keeps it at -1 dBFS at most.
TEST(SoundMix, TransitionsBurstAndSeamStayClean) {
  constexpr float kQuiet = 0.25f;
  const char* themes[] = {"theme_menu", "theme_gameover", "theme_level"};
  int threshold = INT32_MAX, quietThreshold = INT32_MAX;
  for (const char* theme : themes) {
    threshold = std::min(threshold, SlopeP999(GameClips().at(theme)));
    quietThreshold = std::min(quietThreshold, SlopeP999(GameClips().at(theme), kQuiet));
  }
  const std::vector<size_t>& at = EventFrames();
  ASSERT_EQ(kEvents[3].t, kLevelStart);
  const int late = Mixer::kLatencyFrames;
  const size_t seam = at[3] + GameClips().at("theme_level").samples.size() + late;
  const std::vector<int16_t> mix = Render(seam + FrameAt(0.05), at);

  int peak = 0;
  for (int16_t s : mix) peak = std::max(peak, std::abs(int(s)));
  EXPECT_LE(peak, kMinusOneDbfs) << "peak " << 20 * std::log10(peak / 32768.0) << " dBFS";
  EXPECT_GE(peak, int(Mixer::kCeiling) - 2) << "the burst should have needed the limiter";
  const size_t ms = kAudioRate / 1000;
  int seamStep = 0;
  for (size_t k = seam - ms; k < seam + ms; ++k) seamStep = std::max(seamStep, std::abs(mix[k] - mix[k - 1]));
  EXPECT_LE(seamStep, threshold) << "at the loop seam";

  const std::vector<int16_t> quiet = Render(at.back() + late + 2 * ms, at, -1, kQuiet);
  for (int i = 0; i < kEventCount; ++i) {
    SCOPED_TRACE(std::string("event ") + std::to_string(i) + " at " + std::to_string(kEvents[i].t) + " s: " +
                 (kEvents[i].kind == kStopLast ? "stop" : kEvents[i].clip));
    const size_t e = at[i] + late;
    const std::vector<int16_t> without = Render(e + ms + 1, at, i, kQuiet);
    auto share = [&](size_t k) { return quiet[k] - without[k]; };
    for (size_t k = 0; k < e; ++k) ASSERT_EQ(share(k), 0) << "before it, at " << k;
    EXPECT_LE(std::abs(share(e)), 8) << "starts from silence";
    int worst = 0;
    for (size_t k = e; k < e + ms; ++k) worst = std::max(worst, std::abs(share(k) - share(k - 1)));
    EXPECT_LE(worst, quietThreshold);
  }
}

// Every effect has died away when its clip ends: its last 5 ms at least
// 40 dB under its loudest.
TEST(SoundMix, OneShotsEndInSilence) {
  for (const auto& [name, clip] : GameClips()) {
    if (clip.loop) continue;
    int peak = 0, last = 0;
    const size_t tail = clip.samples.size() - kAudioRate / 200;
    for (size_t i = 0; i < clip.samples.size(); ++i) {
      peak = std::max(peak, std::abs(int(clip.samples[i])));
      if (i >= tail) last = std::max(last, std::abs(int(clip.samples[i])));
    }
    EXPECT_LE(20 * std::log10(std::max(last, 1) / double(peak)), -40) << name;
  }
}

// Each theme, played round and round through the mixer at full music volume,
// is within 1 dB of the one loudness target.
TEST(SoundMix, ThemesMeetTheLoudnessTarget) {
  int themes = 0;
  for (const auto& [name, clip] : GameClips()) {
    if (!clip.loop) continue;
    ++themes;
    Mixer m;
    m.AddClip(name, clip);
    m.SetGroup(name, SoundGroup::Music);
    m.Play(name, true, 1);
    const size_t n = clip.samples.size();
    std::vector<int16_t> out(Mixer::kLatencyFrames + 2 * n);
    m.Mix(out.data(), static_cast<int>(out.size()));
    // The second time round: past the fade in and the intro.
    std::span<const int16_t> loop(out.data() + Mixer::kLatencyFrames + n, n);
    EXPECT_NEAR(IntegratedLoudness(loop, kAudioRate, true), kThemeLoudness, 1.0) << name;
  }
  EXPECT_EQ(themes, 6);
}

}  // namespace
}  // namespace tz
