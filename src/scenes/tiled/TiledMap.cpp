/*
 * Loads Tiled maps into a TiledMap and answers lookups on the result. LoadTiledMap reads the file
 * and finds its real folder, then passes ParseTiledMap a reader for external tilesets.
 * ParseTiledMap builds a JSON tree in an arena and has a Parser walk it: map size first, then
 * tilesets, then layers, because object bounds need the size and gid checks need the sorted
 * tilesets. Faults travel as thrown MapErrors carrying the current place and end up in the
 * result's error. Gid lookup and pixel-to-world conversion work on the finished map.
 */
#include "scenes/tiled/TiledMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "scenes/tiled/TileData.h"
#if TAZU_TILED_XML
#include "scenes/tiled/TmxDocument.h"
#endif

namespace tz {
namespace {

// The JSON tree of a map lives only while the map is read, so its nodes come
// from a bump arena freed in one go: a big level is tens of thousands of small
// nodes, and allocating and freeing them one by one was most of the load time.
class ParseArena {
 public:
  ParseArena() = default;
  ParseArena(const ParseArena&) = delete;
  ParseArena& operator=(const ParseArena&) = delete;

  // Hands out the next aligned piece of the newest block, or starts a new block and abandons what
  // is left of the old one. `align` must be a power of two for the rounding: with 13 bytes used
  // and an alignment of 8, (13 + 7) & ~7 starts the piece at 16.
  void* Allocate(size_t bytes, size_t align) {
    size_t start = (_used + align - 1) & ~(align - 1);
    if (_blocks.empty() || start + bytes > _size) {
      // Blocks of one modest size are recycled by malloc from one parse to the
      // next; only a bigger request (a long tile array) gets a block of its own.
      _size = std::max(bytes, kBlock);
      // Growing this vector moves only the owning pointers, not the blocks, so addresses already
      // handed out stay valid until the arena is destroyed.
      _blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[_size]));
      start = 0;
    }
    // new std::byte[] is aligned for any fundamental type.
    _used = start + bytes;
    return _blocks.back().get() + start;
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> _blocks;
  size_t _size = 0;
  size_t _used = 0;
};

// The arena that allocators on this thread draw from, or null for the ordinary heap. It is a
// thread-local because the JSON library default-constructs its allocators, which leaves no way to
// pass them an arena.
thread_local ParseArena* tArena = nullptr;

// Makes JSON trees built on this thread use the arena until it goes out of
// scope. Declared before the tree, so the tree is gone before the arena.
class ArenaScope {
 public:
  // Remembering the previous arena lets scopes nest: the inner one takes over and hands back on
  // destruction.
  ArenaScope() : _previous(tArena) { tArena = &_arena; }
  ~ArenaScope() { tArena = _previous; }
  ArenaScope(const ArenaScope&) = delete;
  ArenaScope& operator=(const ArenaScope&) = delete;

 private:
  ParseArena _arena;
  ParseArena* _previous;
};

// A stateless allocator that looks up the thread's arena at each call. Memory has to be released
// under the same conditions as it was taken: a tree that outlived its ArenaScope would give arena
// memory to std::allocator.
template <class T>
struct ArenaAllocator {
  using value_type = T;
  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    // The blocks guarantee alignment only for fundamental types, so an over-aligned T must not
    // compile.
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (tArena) return static_cast<T*>(tArena->Allocate(n * sizeof(T), alignof(T)));
    return std::allocator<T>{}.allocate(n);
  }
  // Does nothing while an arena is active, so a buffer outgrown by a vector stays until the arena
  // goes. The tree's destructors still matter, because the characters of long strings come from
  // std::string's own heap allocator.
  void deallocate(T* p, size_t n) noexcept {
    if (!tArena) std::allocator<T>{}.deallocate(p, n);
  }
  template <class U>
  bool operator==(const ArenaAllocator<U>&) const noexcept {
    // Instances carry no state, so they all compare equal and containers may take over each
    // other's buffers on a move.
    return true;
  }
};

using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double,
                                  ArenaAllocator>;

// Sanity limits: far above any real level, low enough that bad numbers cannot
// make us allocate gigabytes.
constexpr int kMaxMapSide = 100000;
// A limit of its own, because two sides within kMaxMapSide can still multiply to 10,000,000,000
// cells. At 2^24 cells, a layer's gids take 64 MiB.
constexpr int64_t kMaxMapCells = int64_t{1} << 24;
constexpr int kMaxTileSize = 4096;
constexpr int kMaxTileCount = 1 << 24;
// Bounds the recursion of ParseLayers, and with it the stack used by a deeply nested file.
constexpr int kMaxGroupDepth = 32;
constexpr uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

// Gives TileRef::Props something lasting to refer to when a tile has no entry of its own.
const Properties kNoProperties;

// Names a value's type in Tiled's words for error messages. Signed and unsigned integers are both
// "int", since the JSON library stores them as separate types.
const char* JsonTypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "int";
    case Json::value_t::number_float: return "float";
    case Json::value_t::string: return "string";
    case Json::value_t::array: return "array";
    case Json::value_t::object: return "object";
    default: return "unknown";
  }
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Tiled's XML (.tmx, .tsx) starts with its first element; its JSON (.tmj,
// .tsj) with an object. Either way the file becomes one tree of JSON shape.
bool IsXml(std::string_view text) {
  // Only this local view skips the UTF-8 byte order mark; the caller's text keeps it. Text that is
  // empty or all blanks counts as not XML.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

// The choice goes by content, not by file extension, and is made for each document, so a JSON map
// may refer to an XML tileset in a build that reads XML.
bool ParseDocument(std::string_view text, Json& root, std::string& why) {
  if (!IsXml(text)) return ParseJson(text, root, why);
#if TAZU_TILED_XML
  return tmx::Converter<Json>::Convert(text, root, why);
#else
  why = "Tiled XML (.tmx, .tsx) is not read by the browser build; save it as JSON (.tmj, .tsj)";
  return false;
#endif
}

// Reads one file (map or tileset) into TiledMap parts. Every fault throws a
// MapError filled in from the current place (file, layer/tileset, object).
class Parser {
 public:
  // The reader is held by reference and must outlive the Parser. With an empty reader, a map whose
  // tilesets are all embedded still loads, while an external one fails at its "source" field.
  Parser(std::string file, const TiledFileReader& reader) : _file(std::move(file)), _reader(reader) {}

  TiledMap ParseMap(const Json& root);

 private:
  // Restores the place in the file when a nested part has been read.
  struct Place {
    std::string file;
    std::string context;
    bool hasObject;
    std::string objectName;
    int objectId;
  };
  Place Save() const { return {_file, _context, _hasObject, _objectName, _objectId}; }
  void Restore(Place p) {
    _file = std::move(p.file);
    _context = std::move(p.context);
    _hasObject = p.hasObject;
    _objectName = std::move(p.objectName);
    _objectId = p.objectId;
  }

  // Copies the current place into the error, so `_file`, `_context` and the object fields must be
  // up to date before any check runs. An empty field name means the fault concerns the document as
  // a whole.
  [[noreturn]] void Fail(std::string_view field, std::string message) const {
    MapError e(_file, std::move(message));
    e.context = _context;
    e.hasObject = _hasObject;
    e.objectName = _objectName;
    e.objectId = _objectId;
    e.field = std::string(field);
    throw e;
  }
  [[noreturn]] void WrongType(std::string_view field, const char* expected, const Json& got) const {
    Fail(field, std::string("expected ") + expected + ", got " + JsonTypeName(got));
  }
  [[noreturn]] void NotAShape(std::string_view field, const char* shape) const {
    Fail(field, std::string(shape) + " objects are not supported; use a rectangle or a point");
  }

  // Null means the key is absent. A key present with a JSON null returns a real pointer, so the
  // optional getters reject it as a wrong type instead of using their fallback.
  static const Json* Get(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  const Json& Need(const Json& obj, const char* key) const {
    const Json* v = Get(obj, key);
    if (!v) Fail(key, "missing");
    return *v;
  }

  int64_t AsInt(std::string_view field, const Json& v) const {
    // Unsigned comes first because is_number_integer is true for both kinds. A value such as
    // 9223372036854775808 would turn negative in the cast, so it is refused. A number written as
    // 3.0 is a float and fails below.
    if (v.is_number_unsigned()) {
      auto u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(field, "number is out of range");
      return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    WrongType(field, "int", v);
  }
  int IntIn(std::string_view field, const Json& v, int lo, int hi) const {
    int64_t i = AsInt(field, v);
    // The comparison is made in 64 bits, before narrowing; 4294967297 cast first would become 1
    // and pass.
    if (i < lo || i > hi)
      Fail(field, std::to_string(i) + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return static_cast<int>(i);
  }
  int RequiredInt(const Json& obj, const char* key, int lo, int hi) const { return IntIn(key, Need(obj, key), lo, hi); }
  int OptionalInt(const Json& obj, const char* key, int fallback, int lo, int hi) const {
    const Json* v = Get(obj, key);
    return v ? IntIn(key, *v, lo, hi) : fallback;
  }
  // Accepts integers as well as floats. The 1e30 bound lies well inside float's range, so the cast
  // in AsFloat cannot produce infinity.
  double AsDouble(std::string_view field, const Json& v) const {
    if (!v.is_number()) WrongType(field, "float", v);
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail(field, "number is out of range");
    return d;
  }
  float AsFloat(std::string_view field, const Json& v) const { return static_cast<float>(AsDouble(field, v)); }
  float OptionalFloat(const Json& obj, const char* key, float fallback) const {
    const Json* v = Get(obj, key);
    return v ? AsFloat(key, *v) : fallback;
  }
  bool OptionalBool(const Json& obj, const char* key, bool fallback) const {
    const Json* v = Get(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) WrongType(key, "bool", *v);
    return v->get<bool>();
  }
  std::string OptionalString(const Json& obj, const char* key, std::string fallback = {}) const {
    const Json* v = Get(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) WrongType(key, "string", *v);
    return v->get<std::string>();
  }
  const Json& RequiredArray(const Json& obj, const char* key) const {
    const Json& v = Need(obj, key);
    if (!v.is_array()) WrongType(key, "array", v);
    return v;
  }
  const Json* OptionalArray(const Json& obj, const char* key) const {
    const Json* v = Get(obj, key);
    if (v && !v->is_array()) WrongType(key, "array", *v);
    return v;
  }
  void NeedObject(std::string_view what, const Json& v) const {
    if (!v.is_object()) WrongType(what, "object", v);
  }
  // A gid as stored in the file: flags in the top bits, 32 bits in all.
  uint32_t AsRawGid(std::string_view field, const Json& v) const {
    int64_t i = AsInt(field, v);
    // The upper bound is the full 32 bits, as flag bits are still present here; ParseTileLayer and
    // ParseObject deal with them.
    if (i < 0 || i > 0xFFFFFFFFll) Fail(field, "gid " + std::to_string(i) + " is out of range");
    return static_cast<uint32_t>(i);
  }

  // The map's pixel size plus a margin of one map size (at least) on every
  // side: objects may sit a little outside the map (kill zones, spawners),
  // but not so far that world coordinates stop fitting the game's grids.
  double PixelWidth() const { return static_cast<double>(_map.width) * _map.tileWidth; }
  double PixelHeight() const { return static_cast<double>(_map.height) * _map.tileHeight; }
  double Margin() const { return std::max(PixelWidth(), PixelHeight()); }
  // Needs the map's size to be set already. A map of 100x20 tiles at 16 px is 1600x320 px with a
  // margin of 1600, so x may run from -1600 to 3200 and y from -1600 to 1920.
  void CheckSpan(std::string_view field, double value, double size) const {
    double lo = -Margin(), hi = size + Margin();
    if (value < lo || value > hi)
      Fail(field, Number(value) + " px is outside the map (allowed " + Number(lo) + ".." + Number(hi) + ")");
  }
  void CheckX(std::string_view field, double x) const { CheckSpan(field, x, PixelWidth()); }
  void CheckY(std::string_view field, double y) const { CheckSpan(field, y, PixelHeight()); }
  // A stream drops the trailing zeros that std::to_string would print: 12.5, not 12.500000.
  static std::string Number(double v) {
    std::ostringstream ss;
    ss << v;
    return ss.str();
  }

  Properties ParseProperties(const Json& owner);
  Tileset ParseTilesetBody(const Json& ts);
  Tileset ParseTilesetEntry(const Json& entry, size_t index);
  void CheckGid(std::string_view field, uint32_t gid, std::string_view where) const;
  void ParseLayers(const Json& layers, bool visible, float opacity, int depth);
  TileLayer ParseTileLayer(const Json& layer);
  ObjectLayer ParseObjectLayer(const Json& layer);
  TiledObject ParseObject(const Json& obj);

  // These five fields are the current place, which Fail reports and Save and Restore carry across
  // a tileset file.
  std::string _file;
  std::string _context;
  bool _hasObject = false;
  std::string _objectName;
  int _objectId = 0;
  const TiledFileReader& _reader;
  // Filled step by step and moved out at the end of ParseMap, so a Parser is good for one map.
  // Checks made on the way see only what has been filled so far.
  TiledMap _map;
};

// Collects the "properties" list of a map, tileset, tile, layer or object; an owner without the
// list gets an empty set. Once a property's name is known, faults in its value are reported under
// that name.
Properties Parser::ParseProperties(const Json& owner) {
  Properties out;
  const Json* list = OptionalArray(owner, "properties");
  if (!list) return out;
  for (const Json& p : *list) {
    NeedObject("properties", p);
    const Json& nameJson = Need(p, "name");
    if (!nameJson.is_string()) WrongType("name", "string", nameJson);
    std::string name = nameJson.get<std::string>();
    std::string typeName = OptionalString(p, "type", "string");
    const Json& value = Need(p, "value");
    Property prop;
    if (typeName == "string" || typeName == "color" || typeName == "file") {
      prop.type = typeName == "string" ? PropertyType::String
                  : typeName == "color" ? PropertyType::Color
                                        : PropertyType::File;
      if (!value.is_string()) WrongType(name, typeName.c_str(), value);
      prop.text = value.get<std::string>();
    } else if (typeName == "int") {
      prop.type = PropertyType::Int;
      // A whole number is required here, so 2.0 is refused, while a "float" property accepts a
      // plain 2 through AsDouble.
      if (!value.is_number_integer()) WrongType(name, "int", value);
      prop.integer = AsInt(name, value);
    } else if (typeName == "float") {
      prop.type = PropertyType::Float;
      prop.number = AsDouble(name, value);
    } else if (typeName == "bool") {
      prop.type = PropertyType::Bool;
      if (!value.is_boolean()) WrongType(name, "bool", value);
      prop.boolean = value.get<bool>();
    } else if (typeName == "object") {
      prop.type = PropertyType::Object;
      if (!value.is_number_integer()) WrongType(name, "object id", value);
      prop.integer = AsInt(name, value);
      // Only the sign is checked. Whether an object with this id exists is not looked up, and the
      // objects have not all been read at this point.
      if (prop.integer < 0) Fail(name, "object id " + std::to_string(prop.integer) + " is negative");
    } else if (typeName == "class") {
      // Custom classes are kept only as "present"; the game reads none yet.
      prop.type = PropertyType::Class;
      prop.text = OptionalString(p, "propertytype");
    } else {
      Fail(name, "unknown property type " + Quoted(typeName));
    }
    // emplace keeps the first entry and reports the second, so a repeated name is an error instead
    // of a silent overwrite.
    if (!out.emplace(name, std::move(prop)).second) Fail(name, "duplicate property");
  }
  return out;
}

// Reads the part that embedded and external tilesets share. The caller fills in firstGid, and also
// source for an external one.
Tileset Parser::ParseTilesetBody(const Json& ts) {
  Tileset set;
  set.name = OptionalString(ts, "name");
  // From here on, errors name the tileset instead of its index in the map.
  _context = "tileset " + Quoted(set.name);
  set.tileWidth = RequiredInt(ts, "tilewidth", 1, kMaxTileSize);
  set.tileHeight = RequiredInt(ts, "tileheight", 1, kMaxTileSize);
  set.tileCount = RequiredInt(ts, "tilecount", 0, kMaxTileCount);
  set.columns = OptionalInt(ts, "columns", 0, 0, kMaxTileCount);
  set.image = OptionalString(ts, "image");
  set.imageWidth = OptionalInt(ts, "imagewidth", 0, 0, std::numeric_limits<int>::max());
  set.imageHeight = OptionalInt(ts, "imageheight", 0, 0, std::numeric_limits<int>::max());
  set.properties = ParseProperties(ts);
  if (const Json* tiles = OptionalArray(ts, "tiles")) {
    for (const Json& t : *tiles) {
      NeedObject("tiles", t);
      TilesetTile tile;
      tile.id = RequiredInt(t, "id", 0, kMaxTileCount - 1);
      // "type" wins over "class" when both are there. The fallback argument is evaluated either
      // way, so a "class" that is not a string fails even beside a valid "type".
      tile.type = OptionalString(t, "type", OptionalString(t, "class"));
      if (Get(t, "image"))
        Fail("image", "image-collection tilesets are not supported; use a tileset made from one image");
      tile.properties = ParseProperties(t);
      if (tile.id >= set.tileCount)
        Fail("id", "tile id " + std::to_string(tile.id) + " is not below tilecount " +
                       std::to_string(set.tileCount));
      // Copied because the tile is moved from in the next statement, while the error message still
      // needs its id.
      int id = tile.id;
      if (!set.tiles.emplace(id, std::move(tile)).second) Fail("id", "duplicate tile id " + std::to_string(id));
    }
  }
  return set;
}

Tileset Parser::ParseTilesetEntry(const Json& entry, size_t index) {
  _context = "tileset #" + std::to_string(index);
  NeedObject("tilesets", entry);
  // Stopping at kGidRotHex - 1 keeps a first gid below that flag's value.
  int firstGid = RequiredInt(entry, "firstgid", 1, static_cast<int>(kGidRotHex - 1));
  const Json* source = Get(entry, "source");
  if (!source) {
    Tileset set = ParseTilesetBody(entry);
    set.firstGid = static_cast<uint32_t>(firstGid);
    return set;
  }
  if (!source->is_string()) WrongType("source", "string", *source);
  std::string src = source->get<std::string>();
  // Resolved while `_file` still names the map, since the path is relative to the map's folder.
  std::optional<std::string> path = ResolveTilesetPath(_file, src);
  if (!path) Fail("source", "tileset path " + Quoted(src) + " must be relative and stay inside the map's folder");
  std::optional<std::string> text = _reader ? _reader(*path) : std::nullopt;
  if (!text) Fail("source", "cannot read tileset " + Quoted(*path) + " (a regular file inside the map's folder)");

  // From here errors must name the tileset's own file, so the map's place is set aside and put
  // back after the body is read. A throw skips the restore, which does no harm because it ends the
  // whole parse.
  Place saved = Save();
  _file = *path;
  _context.clear();
  Json root;
  if (std::string why; !ParseDocument(*text, root, why)) Fail("", why);
  if (!root.is_object()) Fail("", std::string("expected a tileset object at the top, got ") + JsonTypeName(root));
  std::string type = OptionalString(root, "type", "tileset");
  if (type != "tileset") Fail("type", "expected \"tileset\", got " + Quoted(type));
  // Stops chains of tileset files, and with them a file that refers to itself.
  if (Get(root, "source")) Fail("source", "a tileset file cannot point to another tileset");
  Tileset set = ParseTilesetBody(root);
  Restore(std::move(saved));
  // Taken from the map's entry, because the same tileset file can start at a different gid in each
  // map. `source` keeps the path as the map wrote it, not the resolved one.
  set.firstGid = static_cast<uint32_t>(firstGid);
  set.source = src;
  return set;
}

void Parser::CheckGid(std::string_view field, uint32_t gid, std::string_view where) const {
  // Gid 0 is an empty cell and belongs to no tileset.
  if (gid == 0 || _map.ResolveGid(gid)) return;
  Fail(field, "gid " + std::to_string(gid) + std::string(where) + " is not in any tileset");
}

// Brings the stored forms to one vector of raw gids, then checks and copies them cell by cell. The
// tilesets must already be loaded and sorted.
TileLayer Parser::ParseTileLayer(const Json& layer) {
  TileLayer out;
  if (Get(layer, "chunks")) Fail("chunks", "infinite maps are not supported");
  std::string encoding = OptionalString(layer, "encoding", "csv");
  if (encoding != "csv" && encoding != "base64")
    Fail("encoding", "tile data " + Quoted(encoding) + " is not supported; save the layer as CSV or base64");
  std::string compression = OptionalString(layer, "compression");
  if (encoding == "csv" && !compression.empty()) Fail("compression", "CSV tile data is never compressed");
  out.width = OptionalInt(layer, "width", _map.width, 0, kMaxMapSide);
  out.height = OptionalInt(layer, "height", _map.height, 0, kMaxMapSide);
  // Demanding equality with the map also rules out a zero width, which the division and remainder
  // in `where` depend on, and keeps `expected` within kMaxMapCells.
  if (out.width != _map.width || out.height != _map.height)
    Fail("width", "layer is " + std::to_string(out.width) + "x" + std::to_string(out.height) + ", map is " +
                      std::to_string(_map.width) + "x" + std::to_string(_map.height));
  const Json& data = Need(layer, "data");
  size_t expected = static_cast<size_t>(out.width) * static_cast<size_t>(out.height);
  std::vector<uint32_t> raw;
  if (data.is_array()) {
    // JSON's CSV form (and the old XML form): one number per tile.
    if (encoding != "csv") WrongType("data", "string", data);
    // The count is compared before anything is sized or indexed, so data[i] below stays within the
    // array.
    if (data.size() != expected)
      Fail("data", "has " + std::to_string(data.size()) + " tiles, expected " + std::to_string(out.width) + "x" +
                       std::to_string(out.height) + " = " + std::to_string(expected));
    raw.resize(expected);
    for (size_t i = 0; i < expected; ++i) raw[i] = AsRawGid("data", data[i]);
  } else if (data.is_string()) {
    // TMX's CSV text, or base64 in either format.
    const std::string& text = data.get_ref<const std::string&>();
    std::string why;
    bool ok = encoding == "csv" ? tiled::ParseCsvGids(text, expected, raw, why)
                                : tiled::DecodeGids(text, compression, expected, raw, why);
    // Trouble with a compressed layer is reported under "compression", and trouble with CSV or
    // plain base64 under "data".
    if (!ok) Fail(encoding == "csv" || compression.empty() ? "data" : "compression", why);
  } else {
    WrongType("data", encoding == "csv" ? "array" : "string", data);
  }
  out.gids.resize(expected);
  for (size_t i = 0; i < expected; ++i) {
    // Clearing the flag bits leaves the plain gid; if that changes the value, a flag was set and
    // the tile is refused below.
    uint32_t gid = raw[i] & ~kGidFlagMask;
    // A lambda, so the text is built only for a bad cell and not for millions of good ones.
    // Positions count from zero: in a layer 10 wide, cell 23 is column 3, row 2.
    auto where = [&] {
      return " at column " + std::to_string(i % static_cast<size_t>(out.width)) + ", row " +
             std::to_string(i / static_cast<size_t>(out.width));
    };
    if (raw[i] != gid) Fail("data", "flipped or rotated tiles are not supported (the tile" + where() + ")");
    // The lookup is made here first to avoid building `where()` for good cells. CheckGid repeats
    // it and throws.
    if (gid != 0 && !_map.ResolveGid(gid)) CheckGid("data", gid, where());
    out.gids[i] = gid;
  }
  return out;
}

TiledObject Parser::ParseObject(const Json& obj) {
  NeedObject("objects", obj);
  TiledObject out;
  // Name and id first, so every later error can say which object it is.
  out.name = OptionalString(obj, "name");
  _hasObject = true;
  _objectName = out.name;
  // Cleared so that a missing or bad id is not reported with the previous object's number.
  _objectId = 0;
  out.id = RequiredInt(obj, "id", 0, std::numeric_limits<int>::max());
  _objectId = out.id;
  if (Get(obj, "template")) Fail("template", "object templates are not supported; detach the template in Tiled");
  // Tiled 1.9 wrote "class"; earlier and later versions write "type".
  out.type = OptionalString(obj, "type", OptionalString(obj, "class"));
  out.x = AsFloat("x", Need(obj, "x"));
  out.y = AsFloat("y", Need(obj, "y"));
  out.width = OptionalFloat(obj, "width", 0.0f);
  out.height = OptionalFloat(obj, "height", 0.0f);
  // Negative sizes go before the far-corner checks, which take width and height as distances to
  // the right and down.
  if (out.width < 0.0f) Fail("width", "is negative");
  if (out.height < 0.0f) Fail("height", "is negative");
  CheckX("x", out.x);
  CheckY("y", out.y);
  // The far corner of the box.
  CheckX("width", double{out.x} + out.width);
  CheckY("height", double{out.y} + out.height);
  if (OptionalFloat(obj, "rotation", 0.0f) != 0.0f) Fail("rotation", "rotated objects are not supported");
  out.visible = OptionalBool(obj, "visible", true);
  out.point = OptionalBool(obj, "point", false);
  if (out.point) out.shape = ObjectShape::Point;
  // "ellipse" is a flag and may be present as false, while "text", "polygon" and "polyline" are
  // refused merely for being there. A gid of 0 passes as no tile.
  if (OptionalBool(obj, "ellipse", false)) NotAShape("ellipse", "ellipse");
  if (Get(obj, "text")) NotAShape("text", "text");
  if (Get(obj, "polygon")) NotAShape("polygon", "polygon");
  if (Get(obj, "polyline")) NotAShape("polyline", "polyline");
  if (const Json* gid = Get(obj, "gid"); gid && AsRawGid("gid", *gid) != 0) NotAShape("gid", "tile");
  out.properties = ParseProperties(obj);
  // Cleared only at the end, so that property errors still name the object and later layer errors
  // do not.
  _hasObject = false;
  return out;
}

ObjectLayer Parser::ParseObjectLayer(const Json& layer) {
  ObjectLayer out;
  const Json& objects = RequiredArray(layer, "objects");
  out.objects.reserve(objects.size());
  for (const Json& o : objects) out.objects.push_back(ParseObject(o));
  return out;
}

// Walks the layers in file order and flattens groups, passing visibility and opacity down: a layer
// at 0.5 in a group at 0.5 ends at 0.25, and one in a hidden group is hidden. A group's own name
// and properties are not kept. Tile and object layers go to separate lists, so the order between
// the two kinds is lost.
void Parser::ParseLayers(const Json& layers, bool visible, float opacity, int depth) {
  // The top list has depth 0, so 32 nested groups are accepted and the 33rd is refused.
  if (depth > kMaxGroupDepth) Fail("layers", "groups are nested too deeply");
  for (const Json& layer : layers) {
    // Without this, an entry that is not an object would be blamed on the layer before it.
    _context.clear();
    NeedObject("layers", layer);
    std::string name = OptionalString(layer, "name");
    _context = "layer " + Quoted(name);
    const Json& typeJson = Need(layer, "type");
    if (!typeJson.is_string()) WrongType("type", "string", typeJson);
    std::string type = typeJson.get<std::string>();
    int id = OptionalInt(layer, "id", 0, 0, std::numeric_limits<int>::max());
    bool vis = visible && OptionalBool(layer, "visible", true);
    float alpha = opacity * std::clamp(OptionalFloat(layer, "opacity", 1.0f), 0.0f, 1.0f);
    // Objects and tiles are placed where they are: nothing applies an offset.
    for (const char* key : {"offsetx", "offsety"})
      if (OptionalFloat(layer, key, 0.0f) != 0.0f)
        Fail(key, "layer offsets are not supported; move the layer's content instead");
    // Generic over the layer type, so both kinds get the same common fields. It runs after the
    // layer's content has been read, so a fault in the content is reported before one in the
    // properties.
    auto fill = [&](auto& out) {
      out.id = id;
      out.name = name;
      out.visible = vis;
      out.opacity = alpha;
      out.properties = ParseProperties(layer);
    };
    if (type == "tilelayer") {
      TileLayer out = ParseTileLayer(layer);
      fill(out);
      _map.tileLayers.push_back(std::move(out));
    } else if (type == "objectgroup") {
      ObjectLayer out = ParseObjectLayer(layer);
      fill(out);
      _map.objectLayers.push_back(std::move(out));
    } else if (type == "group") {
      ParseLayers(RequiredArray(layer, "layers"), vis, alpha, depth + 1);
    } else if (type == "imagelayer") {
      Fail("type", "image layers are not supported; the level's backdrop is the map property \"backdrop\"");
    } else {
      Fail("type", "unknown layer type " + Quoted(type));
    }
  }
  _context.clear();
}

// Fills `_map` in the order the checks rely on: dimensions, properties, tilesets, then layers.
TiledMap Parser::ParseMap(const Json& root) {
  _map.file = _file;
  if (!root.is_object()) Fail("", std::string("expected a map object at the top, got ") + JsonTypeName(root));
  std::string type = OptionalString(root, "type", "map");
  if (type != "map") Fail("type", "expected \"map\", got " + Quoted(type));
  if (OptionalBool(root, "infinite", false)) Fail("infinite", "infinite maps are not supported; untick Infinite in the map properties");
  std::string orientation = OptionalString(root, "orientation", "orthogonal");
  if (orientation != "orthogonal") Fail("orientation", "only orthogonal maps are supported, got " + Quoted(orientation));
  _map.width = RequiredInt(root, "width", 1, kMaxMapSide);
  _map.height = RequiredInt(root, "height", 1, kMaxMapSide);
  // Multiplied in 64 bits, as 100000 x 100000 overflows an int.
  if (int64_t{_map.width} * _map.height > kMaxMapCells) Fail("width", "map is too large");
  _map.tileWidth = RequiredInt(root, "tilewidth", 1, kMaxTileSize);
  _map.tileHeight = RequiredInt(root, "tileheight", 1, kMaxTileSize);
  // Fetched early so that a map without layers fails before any tileset file is read; they are
  // parsed last, once gids can be resolved.
  const Json& layers = RequiredArray(root, "layers");
  _map.properties = ParseProperties(root);

  if (const Json* tilesets = OptionalArray(root, "tilesets")) {
    // Runs in file order before the sort, so the index in an error matches the entry's position in
    // the file, counted from zero.
    for (size_t i = 0; i < tilesets->size(); ++i) _map.tilesets.push_back(ParseTilesetEntry((*tilesets)[i], i));
    _context.clear();
    // ResolveGid searches by halves and needs this order. It also makes the overlap check below a
    // matter of comparing neighbours.
    std::stable_sort(_map.tilesets.begin(), _map.tilesets.end(),
                     [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    for (size_t i = 1; i < _map.tilesets.size(); ++i) {
      const Tileset& prev = _map.tilesets[i - 1];
      int span = prev.tileCount;
      if (!prev.tiles.empty()) span = std::max(span, prev.tiles.rbegin()->first + 1);
      // A tileset with firstgid 1 and 100 tiles owns gids 1 to 100, so the next may start at 101
      // but not at 100. The sum is made in 64 bits so it cannot wrap.
      if (uint64_t{prev.firstGid} + static_cast<uint64_t>(span) > _map.tilesets[i].firstGid)
        Fail("firstgid", "tilesets " + Quoted(prev.name) + " and " + Quoted(_map.tilesets[i].name) + " overlap");
    }
  }
  ParseLayers(layers, true, 1.0f, 0);
  // A member is not moved implicitly on return; without std::move all the layers would be copied.
  return std::move(_map);
}

}  // namespace

// ---------------------------------------------------------------- MapError

std::string MapError::What() const {
  std::string s = file;
  auto part = [&s](const std::string& p) {
    if (!s.empty()) s += ": ";
    s += p;
  };
  if (hasObject) {
    part(objectName.empty() ? "object (id " + std::to_string(objectId) + ")"
                            : "object " + Quoted(objectName) + " (id " + std::to_string(objectId) + ")");
  } else if (!context.empty()) {
    part(context);
  }
  if (!field.empty()) part("field " + Quoted(field));
  part(message);
  return s;
}

// The text is stored in the error itself because the returned pointer must outlive the call;
// calling again rebuilds it. Building a string can throw, which a noexcept function must not let
// out, hence the fixed fallback.
const char* MapError::what() const noexcept {
  try {
    _whatCache = What();
  } catch (...) {
    return "map error";
  }
  return _whatCache.c_str();
}

const char* PropertyTypeName(PropertyType type) {
  switch (type) {
    case PropertyType::String: return "string";
    case PropertyType::Int: return "int";
    case PropertyType::Float: return "float";
    case PropertyType::Bool: return "bool";
    case PropertyType::Color: return "color";
    case PropertyType::File: return "file";
    case PropertyType::Object: return "object";
    case PropertyType::Class: return "class";
  }
  return "unknown";
}

// ---------------------------------------------------------------- data helpers

uint32_t TileLayer::Gid(int x, int y) const {
  // Cells outside the layer read as empty, so callers can probe past the edges.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Rows are stored one after another from the top: in a layer 10 wide, column 3 of row 2 is index
  // 23. The size test below covers a layer whose gids do not match its dimensions.
  size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  return i < gids.size() ? gids[i] : 0;
}

// An id at or above tileCount still counts if the tileset lists it explicitly.
bool Tileset::HasLocalId(int localId) const {
  return localId >= 0 && (localId < tileCount || tiles.count(localId) != 0);
}

const Properties& TileRef::Props() const { return tile ? tile->properties : kNoProperties; }

// Names need not be unique; the first match in file order wins. The pointer refers into
// `tileLayers` and is good only while that vector is left alone.
const TileLayer* TiledMap::FindLayer(std::string_view name) const {
  for (const auto& l : tileLayers)
    if (l.name == name) return &l;
  return nullptr;
}

const ObjectLayer* TiledMap::FindObjectLayer(std::string_view name) const {
  for (const auto& l : objectLayers)
    if (l.name == name) return &l;
  return nullptr;
}

// Searches every object layer in turn, so the cost grows with the number of objects; a caller that
// looks up often should keep the pointer.
const TiledObject* TiledMap::FindObject(int id) const {
  for (const auto& l : objectLayers)
    for (const auto& o : l.objects)
      if (o.id == id) return &o;
  return nullptr;
}

// Finds the tileset and local id behind a gid, ignoring flag bits. With tilesets starting at 1 and
// 101, gid 150 is local id 49 of the second and gid 100 is local id 99 of the first. An empty
// TileRef means no tile. The pointers in the result refer into this map.
TileRef TiledMap::ResolveGid(uint32_t gid) const {
  gid &= ~kGidFlagMask;
  if (gid == 0 || tilesets.empty()) return {};
  // Last tileset whose firstGid <= gid (tilesets are sorted).
  auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                             [](uint32_t g, const Tileset& t) { return g < t.firstGid; });
  // The gid lies below the first tileset.
  if (it == tilesets.begin()) return {};
  const Tileset& set = *(it - 1);
  uint32_t local = gid - set.firstGid;
  if (local > static_cast<uint32_t>(std::numeric_limits<int>::max())) return {};
  int localId = static_cast<int>(local);
  // Catches gids in the gap between two tilesets, or past the end of the last.
  if (!set.HasLocalId(localId)) return {};
  TileRef ref;
  ref.tileset = &set;
  ref.localId = localId;
  // Only tiles with their own entry in the tileset are found here. For a plain tile `tile` is left
  // unset, though the reference is valid.
  auto t = set.tiles.find(localId);
  if (t != set.tiles.end()) ref.tile = &t->second;
  return ref;
}

const TilesetTile* TiledMap::TileForGid(uint32_t gid) const { return ResolveGid(gid).tile; }

// Converts pixels, with y downwards from the top, to tile units with y upwards from the bottom. In
// a map 20 tiles high at 16 px, pixel (24, 320) becomes (1.5, 0) and pixel y 0 becomes 20.
WorldPoint PixelToWorld(const TiledMap& map, float px, float py) {
  // A tile size of zero counts as 1, so a map built without sizes does not divide by zero.
  float tw = map.tileWidth > 0 ? static_cast<float>(map.tileWidth) : 1.0f;
  float th = map.tileHeight > 0 ? static_cast<float>(map.tileHeight) : 1.0f;
  return {px / tw, static_cast<float>(map.height) - py / th};
}

// Gives the centre and full size in world units, or a zero size for a point. With 16 px tiles and
// a map 20 high, a 32x16 box at (32, 16) has its centre at pixel (48, 24), which is (3, 18.5), and
// measures 2x1.
WorldRect ObjectWorldRect(const TiledMap& map, const TiledObject& object) {
  float tw = map.tileWidth > 0 ? static_cast<float>(map.tileWidth) : 1.0f;
  float th = map.tileHeight > 0 ? static_cast<float>(map.tileHeight) : 1.0f;
  if (object.shape == ObjectShape::Point) {
    WorldPoint p = PixelToWorld(map, object.x, object.y);
    return {p.x, p.y, 0.0f, 0.0f};
  }
  WorldPoint c = PixelToWorld(map, object.x + object.width / 2, object.y + object.height / 2);
  return {c.x, c.y, object.width / tw, object.height / th};
}

// ---------------------------------------------------------------- loading

std::optional<std::string> ResolveTilesetPath(const std::string& mapFile, const std::string& source) {
  // A colon is refused anywhere in the path, which covers drive letters and URL schemes on every
  // platform.
  if (source.empty() || source.find('\0') != std::string::npos || source.find(':') != std::string::npos)
    return std::nullopt;
  if (source[0] == '/' || source[0] == '\\') return std::nullopt;
  // Works as a stack: a name is pushed and ".." pops one, so "sets/../tiles/./a.tsj" becomes
  // "tiles/a.tsj". A ".." on an empty stack would leave the map's folder and is refused.
  std::vector<std::string> parts;
  size_t start = 0;
  // `<=` lets the last round see an empty part after a trailing slash; `start` then becomes size +
  // 1 and ends the loop.
  while (start <= source.size()) {
    size_t end = source.find_first_of("/\\", start);
    if (end == std::string::npos) end = source.size();
    std::string part = source.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  // Paths such as "." or "a/.." name no file at all.
  if (parts.empty()) return std::nullopt;
  size_t slash = mapFile.find_last_of("/\\");
  // The map's folder is kept as written, with its slash, so "levels/one.tmj" and "tiles/a.tsj"
  // give "levels/tiles/a.tsj".
  std::string out = slash == std::string::npos ? std::string() : mapFile.substr(0, slash + 1);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

std::optional<std::string> ReadTiledFile(const std::string& path) {
  FileText f = ReadWholeFile(path, kMaxFileBytes);
  if (!f.ok) return std::nullopt;
  return std::move(f.text);
}

// Turns text into a map or an error; exceptions derived from std::exception do not leave it.
// `fileName` serves for messages and as the base for tileset paths, and is not opened here.
TiledResult ParseTiledMap(std::string_view text, const std::string& fileName, const TiledFileReader& reader) {
  TiledResult result;
  try {
    ArenaScope arena;
    Json root;
    if (std::string why; !ParseDocument(text, root, why)) throw MapError(fileName, why);
    // Nothing in the finished map refers to the tree: strings and numbers are copied out, so the
    // arena can go at the end of this block.
    result.map = Parser(fileName, reader).ParseMap(root);
  } catch (const MapError& e) {
    result.error = e;
  } catch (const std::exception& e) {
    // Anything else, such as running out of memory, carries no place in the map, so only the file
    // is named.
    result.error = MapError(fileName, std::string("cannot load map: ") + e.what());
  }
  return result;
}

TiledResult ParseTiledMap(std::string_view text, const std::string& fileName) {
  return ParseTiledMap(text, fileName, TiledFileReader(ReadTiledFile));
}

namespace {

// Reads a tileset only when its real path, links followed, is a file inside
// the map's own folder: a link in the levels folder cannot lead elsewhere.
std::optional<std::string> ReadInside(const std::filesystem::path& folder, const std::string& path) {
  std::error_code ec;
  // canonical follows links and removes "..", and fails if the file does not exist.
  std::filesystem::path real = std::filesystem::canonical(path, ec);
  // LoadTiledMap leaves the folder empty when it could not resolve it; no external tileset is read
  // then.
  if (ec || folder.empty()) return std::nullopt;
  // The comparison goes by whole path parts: under /levels, /levels/tiles/a.tsj gives tiles/a.tsj,
  // while /levels2/a.tsj gives ../levels2/a.tsj and is refused. It looks only at the text, so both
  // paths must be canonical.
  std::filesystem::path rel = real.lexically_relative(folder);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return ReadTiledFile(real.string());
}

}  // namespace

TiledResult LoadTiledMap(const std::string& path) {
  FileText f = ReadWholeFile(path, kMaxFileBytes);
  if (!f.ok) {
    TiledResult result;
    // The reason after the file's name, which the error already carries.
    std::string why = f.why.substr(std::min(f.why.size(), path.size() + 2));
    result.error = MapError(path, f.missing ? "file not found" : "cannot read file: " + why);
    return result;
  }
  std::error_code ec;
  // Made absolute first because a bare "one.tmj" has an empty parent path, which canonical could
  // not resolve. Should `absolute` fail, it yields an empty path and canonical then sets `ec`, so
  // one test is enough.
  std::filesystem::path folder = std::filesystem::canonical(std::filesystem::absolute(path, ec).parent_path(), ec);
  if (ec) folder.clear();
  // The lambda holds its own copy of the folder, and the temporary reader lives until the call
  // returns, which covers the Parser's reference to it.
  return ParseTiledMap(f.text, path, TiledFileReader([folder](const std::string& p) { return ReadInside(folder, p); }));
}

}  // namespace tz
