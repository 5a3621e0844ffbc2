// Level loading grows in step with the map: Level 1 with 10, 100 and 1,000
// times its 24 coins (240, 2,400 and 24,000), and a 200,000-coin map, parsed,
// built into a scene as the game loads a level, and put in drawing order as
// the first frame does (the old scene unloading on the way). The time per
// coin should stay flat.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_game.h"
#include "platform/engine/Files.h"
#include "platform/engine/RenderList.h"
#include "scenes/LevelBuilder.h"

namespace {

// Level 1's map with its coins copied `times` times in all (the copies spread
// over the map's width and a few rows above the ground).
std::string CoinMapPath(int times) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tazu_bench_coins_" + std::to_string(times) + ".tmj")).string();
  tz::FileText f = tz::ReadWholeFile(tazu::AssetDir() + "/levels/level1.tmj", 64u << 20);
  nlohmann::json map = nlohmann::json::parse(f.text);
  int nextId = map.value("nextobjectid", 1000);
  const double width = map["width"].get<double>() * map["tilewidth"].get<double>();
  for (auto& layer : map["layers"]) {
    if (layer["type"] != "objectgroup") continue;
    nlohmann::json coins = nlohmann::json::array();
    for (auto& o : layer["objects"])
      if (o.value("type", "") == "coin") coins.push_back(o);
    nlohmann::json& objects = layer["objects"];
    int n = 0;
    for (int copy = 1; copy < times; ++copy)
      for (nlohmann::json c : coins) {
        c["id"] = nextId++;
        c["x"] = std::fmod(c["x"].get<double>() + 7.0 * ++n, width - 16);
        c["y"] = c["y"].get<double>() - 16.0 * (n % 4);
        objects.push_back(c);
      }
  }
  map["nextobjectid"] = nextId;
  std::ofstream(path, std::ios::binary) << map.dump();
  return path;
}

void BM_LevelLoadWithCoins(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const std::string path = CoinMapPath(times);
  bench::BenchGame game;
  game.engine->scenes().Register("Coins", [path](tz::Engine& e) { tazu::BuildLevel(e, path); });
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    game.engine->LoadSceneNow("Coins");
    benchmark::DoNotOptimize(game.engine->Get<tz::RenderList>().World(*game.engine).size());
  }
  const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  state.counters["coins"] = 24.0 * times;
  state.counters["us_per_coin"] = us / (24.0 * times * static_cast<double>(state.iterations()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_LevelLoadWithCoins)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Arg(8334)->Unit(benchmark::kMillisecond);

}  // namespace
