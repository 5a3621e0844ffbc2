/*
 * Looks up custom properties by name and converts them to the C++ type asked for. The typed
 * getters all go through Find, which notes each name it finds; Require adds the error for a
 * missing property, and the ...Value functions check type and range. Unknown compares the noted
 * names with those present, so it tells something useful only after the caller has read everything
 * it wants.
 */
#include "scenes/tiled/PropertyReader.h"

#include <cmath>
#include <limits>

namespace tz {

// _properties binds directly to the chosen map of properties, without a copy. The object pointer
// is kept as well, because Error uses it to name the object.
PropertyReader::PropertyReader(const TiledMap& map, const TiledObject* object)
    : _map(map), _object(object), _properties(object ? object->properties : map.properties) {}

// Builds the error but does not throw it, so code with checks of its own can throw it too. Without
// an object it names only the file and the field.
MapError PropertyReader::Error(std::string_view field, std::string message) const {
  MapError e(_map.file, std::move(message));
  e.field = std::string(field);
  if (_object) {
    e.hasObject = true;
    e.objectName = _object->name;
    e.objectId = _object->id;
  }
  return e;
}

const Property* PropertyReader::Find(std::string_view name) {
  auto it = _properties.find(std::string(name));
  if (it == _properties.end()) return nullptr;
  // Noted before anyone checks the type, and only when the name exists.
  _read.emplace(name);
  return &it->second;
}

const Property& PropertyReader::Require(std::string_view name, const char* expected) {
  const Property* p = Find(name);
  if (!p) throw Error(name, std::string("missing (expected ") + expected + ")");
  return *p;
}

void PropertyReader::WrongType(std::string_view name, const char* expected, const Property& p) const {
  throw Error(name, std::string("expected ") + expected + ", got " + PropertyTypeName(p.type));
}

int64_t PropertyReader::IntValue(std::string_view name, const Property& p) const {
  if (p.type != PropertyType::Int) WrongType(name, "int", p);
  // This check is what makes the casts to int in Int and IntOr exact: 3000000000 throws here
  // instead of wrapping.
  if (p.integer < std::numeric_limits<int>::min() || p.integer > std::numeric_limits<int>::max())
    throw Error(name, "int " + std::to_string(p.integer) + " is out of range");
  return p.integer;
}

float PropertyReader::FloatValue(std::string_view name, const Property& p) const {
  if (p.type == PropertyType::Int) return static_cast<float>(p.integer);
  if (p.type != PropertyType::Float) WrongType(name, "float", p);
  return static_cast<float>(p.number);
}

bool PropertyReader::BoolValue(std::string_view name, const Property& p) const {
  if (p.type != PropertyType::Bool) WrongType(name, "bool", p);
  return p.boolean;
}

std::string PropertyReader::StringValue(std::string_view name, const Property& p) const {
  if (p.type != PropertyType::String && p.type != PropertyType::File && p.type != PropertyType::Color)
    WrongType(name, "string", p);
  return p.text;
}

int PropertyReader::ObjectValue(std::string_view name, const Property& p) const {
  if (p.type != PropertyType::Object) WrongType(name, "object", p);
  // Id 0 passes, since it means no object.
  if (p.integer < 0 || p.integer > std::numeric_limits<int>::max())
    throw Error(name, "object id " + std::to_string(p.integer) + " is out of range");
  return static_cast<int>(p.integer);
}

bool PropertyReader::Has(std::string_view name) { return Find(name) != nullptr; }

int PropertyReader::Int(std::string_view name) { return static_cast<int>(IntValue(name, Require(name, "int"))); }
float PropertyReader::Float(std::string_view name) { return FloatValue(name, Require(name, "float")); }
bool PropertyReader::Bool(std::string_view name) { return BoolValue(name, Require(name, "bool")); }
std::string PropertyReader::String(std::string_view name) { return StringValue(name, Require(name, "string")); }
int PropertyReader::ObjectRef(std::string_view name) { return ObjectValue(name, Require(name, "object")); }

int PropertyReader::IntOr(std::string_view name, int fallback) {
  const Property* p = Find(name);
  return p ? static_cast<int>(IntValue(name, *p)) : fallback;
}
int PropertyReader::IntOr(std::string_view name, int fallback, int lo, int hi) {
  // The fallback goes through the range check too, so IntOr(name, 0, 1, 10) throws when the
  // property is absent.
  int v = IntOr(name, fallback);
  if (v < lo || v > hi)
    throw Error(name, std::to_string(v) + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}
float PropertyReader::FloatOr(std::string_view name, float fallback) {
  const Property* p = Find(name);
  return p ? FloatValue(name, *p) : fallback;
}
bool PropertyReader::BoolOr(std::string_view name, bool fallback) {
  const Property* p = Find(name);
  return p ? BoolValue(name, *p) : fallback;
}
std::string PropertyReader::StringOr(std::string_view name, std::string fallback) {
  const Property* p = Find(name);
  return p ? StringValue(name, *p) : fallback;
}
int PropertyReader::ObjectRefOr(std::string_view name, int fallback) {
  const Property* p = Find(name);
  return p ? ObjectValue(name, *p) : fallback;
}

std::vector<std::string> PropertyReader::Unknown() const {
  std::vector<std::string> out;
  for (const auto& [name, p] : _properties)
    if (_read.find(name) == _read.end()) out.push_back(name);
  return out;  // std::map keeps them sorted
}

}  // namespace tz
