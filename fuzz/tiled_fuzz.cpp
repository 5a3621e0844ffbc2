// libFuzzer target for the map parser (see README, "Fuzzing"):
//   build/fuzz/tiled_fuzz -max_total_time=300 build/fuzz/corpus/tiled tests/scenes/tiled/data fuzz/seeds/tiled
// The input is a map in either format (JSON or TMX, told apart by its text),
// with layers in any encoding; external tilesets are answered from memory
// (the input itself), never from disk. A map that loads has every object
// within the map's bounds and every tile layer exactly the map's size.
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
  const double w = static_cast<double>(map.width) * map.tileWidth, h = static_cast<double>(map.height) * map.tileHeight;
  const double margin = w > h ? w : h;
  for (const auto& layer : map.tileLayers) {
    if (layer.width != map.width || layer.height != map.height ||
        layer.gids.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height))
      __builtin_trap();
    for (int y = -1; y <= layer.height; ++y)
      for (int x = -1; x <= layer.width; x += layer.width > 0 ? layer.width : 1) (void)map.ResolveGid(layer.Gid(x, y));
  }
  for (const auto& layer : map.objectLayers) {
    for (const auto& o : layer.objects) {
      if (o.x < -margin || o.x > w + margin || o.y < -margin || o.y > h + margin) __builtin_trap();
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
