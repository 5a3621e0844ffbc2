// How the level tick and the map load grow: generated maps made from the first
// level with more of its objects and with its width repeated (the tiles
// repeated). Copy k of an object goes into section k % width of the wider map,
// so a map with as many sections as object copies keeps the level's density;
// copies beyond the sections are spread over their section, packing it denser.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_game.h"
#include "scenes/LevelBuilder.h"

namespace {

using nlohmann::json;

// Writes the generated map and returns its path.
std::string MakeMap(int objectsTimes, int widthTimes) {
  std::ifstream in(tazu::AssetDir() + "/levels/level1.tmj");
  json map = json::parse(in);
  const int w = map["width"].get<int>(), h = map["height"].get<int>();
  const int tw = map["tilewidth"].get<int>();
  for (json& layer : map["layers"]) {
    if (layer["type"] == "tilelayer" && widthTimes > 1) {
      json data = json::array();
      for (int y = 0; y < h; ++y)
        for (int k = 0; k < widthTimes; ++k)
          for (int x = 0; x < w; ++x) data.push_back(layer["data"][static_cast<size_t>(y * w + x)]);
      layer["data"] = data;
      layer["width"] = w * widthTimes;
    }
    if (layer["type"] == "objectgroup" && objectsTimes > 1) {
      json objects = layer["objects"];
      int id = 10000;
      for (const json& o : layer["objects"]) {
        const std::string type = o["type"];
        if (type != "coin" && type != "walker" && type != "flyer" && type != "moving_platform") continue;
        for (int k = 1; k < objectsTimes; ++k) {
          json copy = o;
          copy["id"] = id++;
          const int section = k % widthTimes;
          double x = o["x"].get<double>();
          if (k >= widthTimes) {
            // More copies than sections: spread them over the section, a little apart.
            x += (k * 37 % (w - 8)) * tw * 0.97 + k * 0.13;
            while (x > (w - 4) * tw) x -= (w - 8) * tw;
          }
          copy["x"] = x + static_cast<double>(section) * w * tw;
          objects.push_back(copy);
        }
      }
      layer["objects"] = objects;
    }
  }
  map["width"] = w * widthTimes;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tazu_scale_" + std::to_string(objectsTimes) + "x" + std::to_string(widthTimes) + ".tmj"))
                               .string();
  std::ofstream(path) << map.dump();
  return path;
}

void BM_ScaleTick(benchmark::State& state) {
  const int objectsTimes = static_cast<int>(state.range(0)), widthTimes = static_cast<int>(state.range(1));
  const std::string path = MakeMap(objectsTimes, widthTimes);
  bench::BenchGame game;
  tz::Engine& engine = *game.engine;
  engine.scenes().Register("Scale", [path](tz::Engine& e) { tazu::BuildLevel(e, path); });
  game.Invincible();
  engine.LoadSceneNow("Scale");
  size_t tick = 0;
  for (; tick < 60; ++tick) game.Tick();
  for (auto _ : state) {
    bench::Drive(engine, tick);
    game.Tick();
    ++tick;
  }
  state.counters["colliders"] = static_cast<double>(engine.physics().ColliderCount());
  state.counters["contacts"] = static_cast<double>(engine.physics().ContactCount());
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
  state.counters["still_in_level"] = engine.ActiveSceneName() == "Scale" ? 1 : 0;
  std::filesystem::remove(path);
}
BENCHMARK(BM_ScaleTick)
    ->ArgNames({"objects", "width"})
    ->Args({1, 1})
    ->Args({10, 1})
    ->Args({10, 10})
    ->Args({100, 100})
    ->Args({1, 10})
    ->Args({1, 100})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

// Loading the map into an empty scene (arg 2 = 0), or tearing it down (= 1).
void BM_ScaleLoad(benchmark::State& state) {
  const int objectsTimes = static_cast<int>(state.range(0)), widthTimes = static_cast<int>(state.range(1));
  const bool teardown = state.range(2) != 0;
  const std::string path = MakeMap(objectsTimes, widthTimes);
  bench::BenchGame game;
  tz::Engine& e = *game.engine;
  e.scenes().Register("Scale", [path](tz::Engine& en) { tazu::BuildLevel(en, path); });
  e.scenes().Register("Nothing", [](tz::Engine&) {});
  for (auto _ : state) {
    if (teardown) {
      state.PauseTiming();
      e.LoadSceneNow("Scale");
      state.ResumeTiming();
      e.LoadSceneNow("Nothing");
    } else {
      state.PauseTiming();
      e.LoadSceneNow("Nothing");
      state.ResumeTiming();
      e.LoadSceneNow("Scale");
    }
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ScaleLoad)
    ->ArgNames({"objects", "width", "teardown"})
    ->Args({1, 1, 0})
    ->Args({100, 1, 0})
    ->Args({1, 100, 0})
    ->Args({100, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
