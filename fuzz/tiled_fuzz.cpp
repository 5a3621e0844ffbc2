// libFuzzer target for the map parser. Not built by default:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     fuzz/tiled_fuzz.cpp src/scenes/tiled/*.cpp -o tiled_fuzz
//   ./tiled_fuzz tests/scenes/tiled/data
// External tilesets are answered from memory, never from disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/tiled/PropertyReader.h"
#include "scenes/tiled/TiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  tz::TiledFileReader reader = [&text](const std::string&) -> std::optional<std::string> { return text; };
  tz::TiledResult r = tz::ParseTiledMap(text, "fuzz.tmj", reader);
  if (!r.Ok()) {
    (void)r.error.What();
    return 0;
  }
  const tz::TiledMap& map = *r.map;
  for (const auto& layer : map.tileLayers)
    for (int y = -1; y <= layer.height; ++y)
      for (int x = -1; x <= layer.width; x += layer.width > 0 ? layer.width : 1) (void)map.ResolveGid(layer.Gid(x, y));
  for (const auto& layer : map.objectLayers) {
    for (const auto& o : layer.objects) {
      (void)tz::ObjectWorldRect(map, o);
      tz::PropertyReader pr(map, o);
      for (const auto& [name, p] : o.properties) {
        try {
          (void)pr.IntOr(name, 0);
        } catch (const tz::MapError&) {
        }
      }
    }
  }
  return 0;
}
