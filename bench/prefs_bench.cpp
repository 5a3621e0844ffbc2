// Preference store costs: reads and writes hit the in-memory map; Save() is
// one SQLite transaction on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Prefs.h"

namespace {

// A profile of realistic size in a temp dir that is removed afterwards.
struct BenchProfile {
  std::string dir;
  std::unique_ptr<tz::SqlitePrefStore> store;

  BenchProfile() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tazu_prefs_bench_XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
    store = std::make_unique<tz::SqlitePrefStore>(dir);
    for (int i = 0; i < 300; ++i) {
      store->SetInt("stage." + std::to_string(i) + ".best", i);
      store->SetString("unlock." + std::to_string(i), "owned");
    }
    store->SetInt("audio.music_volume", 80);
    store->SetString("player.name", "Tazu");
    store->Save();
  }
  ~BenchProfile() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_PrefsGetInt(benchmark::State& state) {
  BenchProfile p;
  for (auto _ : state) benchmark::DoNotOptimize(p.store->GetInt("audio.music_volume", 100));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
  BenchProfile p;
  for (auto _ : state) benchmark::DoNotOptimize(p.store->GetString("player.name"));
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsSetInt(benchmark::State& state) {
  BenchProfile p;
  int v = 0;
  for (auto _ : state) p.store->SetInt("audio.music_volume", ++v & 127);
}
BENCHMARK(BM_PrefsSetInt);

// Save() committing 100 changed keys (the changes are made outside the timing).
void BM_PrefsSave100(benchmark::State& state) {
  BenchProfile p;
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("stage." + std::to_string(i) + ".best");
  int v = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++v;
    for (auto& k : keys) p.store->SetInt(k, v);
    state.ResumeTiming();
    p.store->Save();
  }
  if (p.store->DirtyCount() != 0) state.SkipWithError("save failed");
}
BENCHMARK(BM_PrefsSave100)->Unit(benchmark::kMicrosecond);

// What a purchase commits before the screen shows it: the coins and the item
// they bought, one transaction synced to disk (WAL, synchronous=FULL), on the
// data directory's file system.
void BM_PrefsCommitPurchase(benchmark::State& state) {
  BenchProfile p;
  int v = 0;
  for (auto _ : state) {
    ++v;
    p.store->SetInt("Coins", v);
    p.store->SetString("armorStatus" + std::to_string(v % 5), "unlocked");
    p.store->Save();
  }
  if (p.store->DirtyCount() != 0) state.SkipWithError("save failed");
}
BENCHMARK(BM_PrefsCommitPurchase)->Unit(benchmark::kMicrosecond);

}  // namespace
