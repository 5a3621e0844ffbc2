#pragma once
// Level maps made in the Tiled editor, in either of its formats: JSON (.tmj)
// or XML (.tmx), with tilesets embedded or in their own files (.tsj, .tsx).
// Which format a file is comes from its text, not its name. Tile layers may
// be saved as CSV or base64, uncompressed or compressed with zlib, gzip or
// zstd (XML and compressed layers: desktop builds only; the browser build says
// so). Only what the game uses is kept: orthogonal, finite maps, tile and
// object layers (groups are flattened), rectangle and point objects, and
// custom properties. What the game would silently get wrong is refused as
// "not supported": infinite maps, other orientations, image layers, layer
// offsets, flipped or rotated tiles, rotated objects, tile / polygon /
// polyline / ellipse / text objects, templates and image-collection tilesets.
// Loading never throws and never crashes on bad data: it returns a MapError
// naming the file, the object or layer and the field at fault.
//
// Coordinates stay in Tiled pixels (y grows downward) in the data below; use
// ObjectWorldRect / PixelToWorld to get world units (1 unit = 1 tile, y up).
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tz {

// ---------------------------------------------------------------- errors

// What went wrong while reading a map, and where. Thrown by PropertyReader and
// returned (not thrown) by LoadTiledMap / ParseTiledMap.
class MapError : public std::exception {
 public:
  MapError() = default;
  MapError(std::string file, std::string message) : file(std::move(file)), message(std::move(message)) {}

  // "level1.tmj: object "coin" (id 12): field "PointsToAdd": expected int, got string".
  // Parts that are empty are left out; a layer or tileset shows only when no
  // object is named.
  std::string What() const;
  const char* what() const noexcept override;

  std::string file;        // map or tileset file the fault is in
  std::string context;     // e.g. `layer "ground"` or `tileset "terrain"`, may be empty
  bool hasObject = false;  // true when the fault is in one object
  std::string objectName;
  int objectId = 0;
  std::string field;       // JSON key or property name, may be empty
  std::string message;

 private:
  mutable std::string _whatCache;
};

// ---------------------------------------------------------------- properties

enum class PropertyType { String, Int, Float, Bool, Color, File, Object, Class };

// "string", "int", ... as Tiled writes them.
const char* PropertyTypeName(PropertyType type);

// One custom property. Only the member matching `type` is meaningful:
// text for String/Color/File (and Class, as its raw JSON), integer for Int and
// Object (the referenced object's id), number for Float, boolean for Bool.
struct Property {
  PropertyType type = PropertyType::String;
  std::string text;
  int64_t integer = 0;
  double number = 0.0;
  bool boolean = false;
};

using Properties = std::map<std::string, Property>;

// ---------------------------------------------------------------- tiles

// Flip bits Tiled stores in the top of every gid (a map with any of them in
// its tile data is refused: the game draws tiles unflipped).
constexpr uint32_t kGidFlipH = 0x80000000u;
constexpr uint32_t kGidFlipV = 0x40000000u;
constexpr uint32_t kGidFlipD = 0x20000000u;    // anti-diagonal flip (90 degree rotations)
constexpr uint32_t kGidRotHex = 0x10000000u;   // hexagonal maps only
constexpr uint32_t kGidFlagMask = kGidFlipH | kGidFlipV | kGidFlipD | kGidRotHex;

struct TileLayer {
  int id = 0;
  std::string name;
  int width = 0;   // in tiles; always the map's size
  int height = 0;
  bool visible = true;
  float opacity = 1.0f;
  Properties properties;
  // Row-major, row 0 at the TOP of the map (Tiled order); 0 = empty.
  std::vector<uint32_t> gids;

  // Gid at column x, row y (row 0 = top). Out of range gives 0 (empty).
  uint32_t Gid(int x, int y) const;
};

enum class ObjectShape { Rectangle, Point };

struct TiledObject {
  int id = 0;
  std::string name;
  std::string type;  // "type", or "class" in maps saved by Tiled 1.9
  float x = 0.0f;    // pixels; top-left corner
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool point = false;
  bool visible = true;
  ObjectShape shape = ObjectShape::Rectangle;
  Properties properties;
};

struct ObjectLayer {
  int id = 0;
  std::string name;
  bool visible = true;
  float opacity = 1.0f;
  Properties properties;
  std::vector<TiledObject> objects;
};

// A tile that has custom data in its tileset (properties or a type).
struct TilesetTile {
  int id = 0;  // local id inside its tileset
  std::string type;
  Properties properties;
};

struct Tileset {
  uint32_t firstGid = 1;
  std::string name;
  std::string source;  // external file as written in the map, empty if embedded
  int tileWidth = 0;
  int tileHeight = 0;
  int tileCount = 0;
  int columns = 0;
  std::string image;  // as written (relative to the tileset file); empty for collections
  int imageWidth = 0;
  int imageHeight = 0;
  Properties properties;
  std::map<int, TilesetTile> tiles;  // by local id; only tiles with custom data

  // True when `localId` names a tile of this set.
  bool HasLocalId(int localId) const;
};

// A gid resolved to its tileset.
struct TileRef {
  const Tileset* tileset = nullptr;  // nullptr: empty cell or unknown gid
  int localId = -1;
  const TilesetTile* tile = nullptr;  // nullptr when the tile has no custom data

  explicit operator bool() const { return tileset != nullptr; }
  // The tile's properties; an empty set when it has none.
  const Properties& Props() const;
};

// ---------------------------------------------------------------- map

struct WorldPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// An object's place in world units: centre and size (size 0 for points).
struct WorldRect {
  float x = 0.0f;  // centre
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct TiledMap {
  std::string file;  // path the map was loaded from, for messages
  int width = 0;     // in tiles
  int height = 0;
  int tileWidth = 0;  // in pixels
  int tileHeight = 0;
  Properties properties;
  std::vector<TileLayer> tileLayers;      // in drawing order, groups flattened
  std::vector<ObjectLayer> objectLayers;  // in drawing order, groups flattened
  std::vector<Tileset> tilesets;          // sorted by firstGid

  // First layer with that name, or nullptr.
  const TileLayer* FindLayer(std::string_view name) const;
  const ObjectLayer* FindObjectLayer(std::string_view name) const;
  // Object with that id in any object layer, or nullptr.
  const TiledObject* FindObject(int id) const;

  // Resolves a gid (flip flags allowed, they are ignored).
  TileRef ResolveGid(uint32_t gid) const;
  // The tile's custom data, or nullptr when it has none or the gid is unknown.
  const TilesetTile* TileForGid(uint32_t gid) const;
};

// Tiled pixels (y down) to world units (y up):
//   worldX = x / tileWidth, worldY = mapHeight - y / tileHeight
// where mapHeight is the map's height in tiles.
WorldPoint PixelToWorld(const TiledMap& map, float px, float py);

// Object position in world units: rectangles give the centre of their box and
// its size, points the point with size 0.
WorldRect ObjectWorldRect(const TiledMap& map, const TiledObject& object);

// ---------------------------------------------------------------- loading

struct TiledResult {
  std::optional<TiledMap> map;  // set on success
  MapError error;               // meaningful when map is empty

  bool Ok() const { return map.has_value(); }
  explicit operator bool() const { return Ok(); }
};

// Reads a file's whole text; nullopt when it cannot be read.
using TiledFileReader = std::function<std::optional<std::string>(const std::string& path)>;
std::optional<std::string> ReadTiledFile(const std::string& path);

// Loads a map from disk. External tilesets are read relative to the map's
// folder and must stay inside it: absolute paths, ".." that climbs above that
// folder, and links whose real file is elsewhere are refused, and only regular
// files are read, so a map can never make the game read other files.
TiledResult LoadTiledMap(const std::string& path);

// Parses map text. `fileName` is used in messages and to find external
// tilesets, which `reader` reads (defaults to the disk).
TiledResult ParseTiledMap(std::string_view text, const std::string& fileName);
TiledResult ParseTiledMap(std::string_view text, const std::string& fileName,
                          const TiledFileReader& reader);

// Joins an external tileset `source` to the map's folder. Returns nullopt when
// the source is empty, absolute, or climbs out of the map's folder.
std::optional<std::string> ResolveTilesetPath(const std::string& mapFile, const std::string& source);

}  // namespace tz
