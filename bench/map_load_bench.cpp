// Map loading cost for a typical level: 200x30 tiles in two layers, one
// tileset with per-tile properties, 60 objects with a few properties each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenes/tiled/TiledMap.h"

namespace {

// Builds the map text by hand. The literals repeat the width and height as 200 and 30, so they
// must change together with w and h, or the data arrays no longer fit the declared size.
std::string LevelJson() {
  const int w = 200, h = 30;
  std::string s = R"({"type":"map","orientation":"orthogonal","infinite":false,"width":200,"height":30,)"
                  R"("tilewidth":16,"tileheight":16,"properties":[{"name":"Music","type":"file","value":"m.ogg"}],)"
                  R"("tilesets":[{"firstgid":1,"name":"terrain","tilewidth":16,"tileheight":16,"tilecount":64,)"
                  R"("columns":8,"image":"terrain.png","imagewidth":128,"imageheight":128,"tiles":[)";
  // Only ids 0 to 15 of the 64 tiles carry a property. The comma goes before every entry but the
  // first, as JSON allows none after the last.
  for (int i = 0; i < 16; ++i) {
    if (i) s += ',';
    s += R"({"id":)" + std::to_string(i) + R"(,"properties":[{"name":"solid","type":"bool","value":true}]})";
  }
  s += "]}],\"layers\":[";
  for (int layer = 0; layer < 2; ++layer) {
    s += R"({"id":)" + std::to_string(layer + 1) + R"(,"name":"layer)" + std::to_string(layer) +
         R"(","type":"tilelayer","width":200,"height":30,"visible":true,"opacity":1,"x":0,"y":0,"data":[)";
    for (int i = 0; i < w * h; ++i) {
      if (i) s += ',';
      int row = i / w;
      // Rows 25 to 29 are full and cycle through gids 1 to 64: cell 5000, the first of row 25,
      // gets 1 + 5000 % 64 = 9. Above them every seventh cell holds gid 5 and the rest 0, which is
      // an empty cell in Tiled's format.
      uint32_t gid = row > 24 ? 1 + static_cast<uint32_t>(i % 64) : (i % 7 == 0 ? 5u : 0u);
      s += std::to_string(gid);
    }
    // The trailing comma is valid because the object layer follows the last tile layer.
    s += "]},";
  }
  s += R"({"id":3,"name":"objects","type":"objectgroup","objects":[)";
  for (int i = 0; i < 60; ++i) {
    if (i) s += ',';
    // Objects stand 48 pixels, or three tiles, apart: the last one is at x 59 * 48 = 2832, inside
    // the map's 3200 pixels.
    s += R"({"id":)" + std::to_string(i + 1) + R"(,"name":"coin)" + std::to_string(i) +
         R"(","type":"Coin","x":)" + std::to_string(i * 48) + R"(,"y":320,"width":16,"height":16,"rotation":0,)"
         R"("visible":true,"properties":[{"name":"PointsToAdd","type":"int","value":10},)"
         R"({"name":"Sprite","type":"string","value":"coin"},{"name":"Magnet","type":"bool","value":false}]})";
  }
  s += "]}]}";
  return s;
}

void BM_ParseTiledMap(benchmark::State& state) {
  const std::string text = LevelJson();
  for (auto _ : state) {
    tz::TiledResult r = tz::ParseTiledMap(text, "bench.tmj");
    // A map that fails to parse ends the benchmark with its error, so the time of a failed parse
    // is not reported as a result.
    if (!r.Ok()) state.SkipWithError(r.error.What().c_str());
    benchmark::DoNotOptimize(r);
  }
  // Lets the library report bytes per second, which stays comparable when the generated map
  // changes size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTiledMap)->Unit(benchmark::kMillisecond);

void BM_LoadTiledMapFromDisk(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "tazu_map_load_bench.tmj").string();
  {
    // The inner scope closes the stream, and so flushes the whole text to the file, before the
    // first load reads it.
    std::ofstream out(path, std::ios::binary);
    out << LevelJson();
  }
  for (auto _ : state) {
    tz::TiledResult r = tz::LoadTiledMap(path);
    if (!r.Ok()) state.SkipWithError(r.error.What().c_str());
    benchmark::DoNotOptimize(r);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadTiledMapFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
