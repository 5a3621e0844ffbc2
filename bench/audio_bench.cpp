// The mixer's cost per buffer of 1,024 samples (what the sound device asks for
// at a time, about 23 ms), with the game's own clips: a theme alone, a theme
// with effects playing off their pitch (each sample between two), and all 32
// voices loud enough to keep the limiter at work. Also counts heap
// allocations in Mix (the audio callback): they must stay at 0.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/audio/Mixer.h"

namespace {

tz::Mixer& GameMixer() {
  static tz::Mixer* m = [] {
    auto* mixer = new tz::Mixer;
    mixer->LoadDir(std::string(TAZU_ASSET_DIR) + "/music", tz::SoundGroup::Music);
    mixer->LoadDir(std::string(TAZU_ASSET_DIR) + "/sounds");
    return mixer;
  }();
  return *m;
}

void BM_MixBuffer(benchmark::State& state) {
  tz::Mixer& m = GameMixer();
  m.StopAll();
  m.SeedVariation(1);
  m.SetDeviceDriven(true);
  const int effects = static_cast<int>(state.range(0));
  const float volume = state.range(1) ? 4.f : 0.8f;
  m.Play("theme_level", true, 1);
  const char* clips[] = {"sfx_fire", "sfx_hit", "sfx_jump", "sfx_levelcoin", "sfx_kill", "sfx_shoot"};
  // Looped so that they keep sounding (each under a name of its own, past the
  // limits on plays at once); their variety still puts them off pitch.
  for (int i = 0; i < effects; ++i) {
    const std::string name = "bench_" + std::to_string(i);
    if (!m.FindClip(name)) m.AddClip(name, *m.FindClip(clips[i % 6]));
    m.Play(name, true, volume);
  }
  std::vector<int16_t> buffer(1024);
  for (int i = 0; i < 50; ++i) m.Mix(buffer.data(), 1024);  // past the fades in
  const size_t before = bench::g_allocations.load();
  size_t buffers = 0;
  for (auto _ : state) {
    m.Mix(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
    ++buffers;
  }
  state.counters["allocs_per_buffer"] =
      benchmark::Counter(static_cast<double>(bench::g_allocations.load() - before) / static_cast<double>(buffers));
  state.counters["voices"] = m.ActiveVoices();
  m.StopAll();
}
// effects, loud (limiting)
BENCHMARK(BM_MixBuffer)->Args({0, 0})->Args({8, 0})->Args({31, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
