#pragma once
// Typed access to an object's (or the map's) custom properties, for the code
// that turns map objects into game objects:
//
//   PropertyReader r(map, object);
//   int points = r.IntOr("PointsToAdd", 10);
//   std::string sprite = r.String("Sprite");   // throws MapError if missing
//   for (auto& name : r.Unknown()) Debug::LogWarning(...);  // typos
//
// Required properties that are missing, and properties of the wrong type
// (also for the ...Or variants: a wrong type is a mistake, not "absent"),
// throw MapError naming the file, the object and the property.
// The reader keeps references: the map and object must outlive it.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/tiled/TiledMap.h"

namespace tz {

class PropertyReader {
 public:
  // Reads the object's properties; object == nullptr reads the map's own.
  PropertyReader(const TiledMap& map, const TiledObject* object);
  PropertyReader(const TiledMap& map, const TiledObject& object) : PropertyReader(map, &object) {}
  explicit PropertyReader(const TiledMap& map) : PropertyReader(map, nullptr) {}

  // True when the property exists (of any type). Counts as read.
  bool Has(std::string_view name);

  int Int(std::string_view name);
  float Float(std::string_view name);  // int properties are accepted too
  bool Bool(std::string_view name);
  std::string String(std::string_view name);  // string, file and color properties
  int ObjectRef(std::string_view name);       // object property: the target's id (0 = none)

  int IntOr(std::string_view name, int fallback);
  // IntOr that also refuses a value outside lo..hi (sizes, counts, lengths).
  int IntOr(std::string_view name, int fallback, int lo, int hi);
  float FloatOr(std::string_view name, float fallback);
  bool BoolOr(std::string_view name, bool fallback);
  std::string StringOr(std::string_view name, std::string fallback);
  int ObjectRefOr(std::string_view name, int fallback);

  // Names of properties that exist but were never asked for, sorted.
  std::vector<std::string> Unknown() const;

  // An error about `field` of this reader's object (or the map).
  MapError Error(std::string_view field, std::string message) const;

 private:
  const Property* Find(std::string_view name);
  const Property& Require(std::string_view name, const char* expected);
  [[noreturn]] void WrongType(std::string_view name, const char* expected, const Property& p) const;
  int64_t IntValue(std::string_view name, const Property& p) const;
  float FloatValue(std::string_view name, const Property& p) const;
  bool BoolValue(std::string_view name, const Property& p) const;
  std::string StringValue(std::string_view name, const Property& p) const;
  int ObjectValue(std::string_view name, const Property& p) const;

  const TiledMap& _map;
  const TiledObject* _object;
  const Properties& _properties;
  std::set<std::string, std::less<>> _read;
};

}  // namespace tz
