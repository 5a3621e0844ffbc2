// Loading Tiled maps: the data read from the fixture maps in data/, and
// the message given for each kind of broken map.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/tiled/TiledMap.h"

namespace tz {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Ends in a slash so that Data() can append a bare file name. Starting from TAZU_SOURCE_DIR keeps
// the fixtures independent of where the test program is started.
std::string DataDir() { return std::string(TAZU_SOURCE_DIR) + "/tests/scenes/tiled/data/"; }
std::string Data(const std::string& name) { return DataDir() + name; }

// A file that cannot be opened gives an empty string and no error, so a caller has to check for
// that itself. Binary mode keeps the bytes as stored, without line-end translation.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Loads good.tmj once for the whole suite, because no test here changes it. googletest makes a new
// fixture object for each test, so the map has to live in a static member.
class GoodMapTest : public ::testing::Test {
 protected:
  // The assertion returns from this function on failure, so the result is dereferenced only when
  // the load succeeded, and a failed load leaves s_map null with the loader's message in the log.
  static void SetUpTestSuite() {
    TiledResult r = LoadTiledMap(Data("good.tmj"));
    ASSERT_TRUE(r.Ok()) << r.error.What();
    // The result is a local about to be destroyed, so its map is moved out instead of copied.
    s_map = new TiledMap(std::move(*r.map));
  }
  static void TearDownTestSuite() {
    delete s_map;
    // The suite can be set up again in the same process, for example with --gtest_repeat, so no
    // stale pointer is left behind.
    s_map = nullptr;
  }
  // Handing out a const reference keeps one test from changing what the next one sees.
  const TiledMap& Map() const { return *s_map; }
  static TiledMap* s_map;
};
TiledMap* GoodMapTest::s_map = nullptr;

TEST_F(GoodMapTest, ReadsHeaderAndMapProperties) {
  // The map remembers the path exactly as it was passed to the loader.
  EXPECT_EQ(Map().file, Data("good.tmj"));
  EXPECT_EQ(Map().width, 6);
  EXPECT_EQ(Map().height, 4);
  EXPECT_EQ(Map().tileWidth, 16);
  EXPECT_EQ(Map().tileHeight, 16);

  // A property's type tells which member holds its value: text, number, integer or boolean. The
  // checks therefore come in pairs, first the tag and then the matching member.
  const Properties& p = Map().properties;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p.at("Music").type, PropertyType::File);
  EXPECT_EQ(p.at("Music").text, "music/level1.ogg");
  EXPECT_EQ(p.at("Gravity").type, PropertyType::Float);
  EXPECT_DOUBLE_EQ(p.at("Gravity").number, 9.8);
  EXPECT_EQ(p.at("Lives").type, PropertyType::Int);
  EXPECT_EQ(p.at("Lives").integer, 3);
  EXPECT_EQ(p.at("Night").type, PropertyType::Bool);
  // False could also be an untouched value, so it is the type check before this that shows the
  // property was read.
  EXPECT_FALSE(p.at("Night").boolean);
}

// The two ranges meet without a gap: terrain starts at gid 1 and has 8 tiles, so it covers 1 to 8,
// and items starts at 9.
TEST_F(GoodMapTest, SortsTilesetsByFirstGidAndKeepsTheirData) {
  ASSERT_EQ(Map().tilesets.size(), 2u);
  const Tileset& terrain = Map().tilesets[0];
  EXPECT_EQ(terrain.name, "terrain");
  EXPECT_EQ(terrain.firstGid, 1u);
  EXPECT_EQ(terrain.tileCount, 8);
  EXPECT_EQ(terrain.columns, 4);
  EXPECT_EQ(terrain.image, "terrain.png");
  // The sizes agree with each other: 4 columns of 16 px make 64, and 8 tiles in 4 columns make 2
  // rows, or 32 px.
  EXPECT_EQ(terrain.imageWidth, 64);
  EXPECT_EQ(terrain.imageHeight, 32);
  // An empty source marks a tileset embedded in the map; an external one keeps its path here.
  EXPECT_TRUE(terrain.source.empty());
  EXPECT_EQ(terrain.properties.at("Theme").text, "forest");
  // Only tiles that carry data of their own get an entry, keyed by local id, so 3 entries for 8
  // tiles is right. A lookup has to allow for a missing id.
  EXPECT_EQ(terrain.tiles.size(), 3u);
  EXPECT_EQ(terrain.tiles.at(2).type, "Hazard") << "tile \"class\" is read as its type";

  const Tileset& items = Map().tilesets[1];
  EXPECT_EQ(items.name, "items");
  EXPECT_EQ(items.firstGid, 9u);
  EXPECT_EQ(items.tiles.at(0).type, "Pickup");
}

TEST_F(GoodMapTest, ReadsTileLayersInOrder) {
  ASSERT_EQ(Map().tileLayers.size(), 2u);
  const TileLayer& ground = Map().tileLayers[0];
  EXPECT_EQ(ground.name, "ground");
  EXPECT_EQ(ground.id, 1);
  EXPECT_EQ(ground.width, 6);
  EXPECT_EQ(ground.height, 4);
  EXPECT_TRUE(ground.visible);
  EXPECT_FLOAT_EQ(ground.opacity, 1.0f);
  EXPECT_TRUE(ground.properties.at("collide").boolean);
  // One gid per cell, empty cells included: 6 x 4 = 24.
  ASSERT_EQ(ground.gids.size(), 24u);
}

// Cells are addressed by column, then row, with row 0 at the top, as Tiled draws them. In this 6x4
// layer the last cell is (5, 3).
TEST_F(GoodMapTest, ReadsCellsTopRowFirstAndEmptyOutside) {
  const TileLayer& ground = *Map().FindLayer("ground");
  struct Case {
    int x, y;
    uint32_t gid;
  };
  // The outside cases need a check on each axis. With a bare y * width + x, cell (6, 0) would
  // become index 6, which is really cell (0, 1), and (0, 4) would become index 24, one past the
  // end.
  const Case cases[] = {
      {0, 0, 0}, {2, 1, 2}, {0, 2, 1}, {5, 2, 3}, {5, 3, 1}, {4, 3, 1},
      // Outside the layer: empty, never a crash.
      {-1, 0, 0}, {6, 0, 0}, {0, 4, 0}, {0, -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ground.Gid(c.x, c.y), c.gid) << "cell " << c.x << "," << c.y;
}

// The loaded map has no group to look up: a layer inside one lands in the same flat list as the
// rest. What the group contributes must therefore be worked into the layer's own opacity and
// visibility during loading.
TEST_F(GoodMapTest, FlattensGroupsCombiningOpacityAndVisibility) {
  const TileLayer* vines = Map().FindLayer("vines");
  ASSERT_NE(vines, nullptr);
  EXPECT_FLOAT_EQ(vines->opacity, 0.25f);
  EXPECT_FALSE(vines->visible) << "a hidden group hides its children";
  // Gid 10 belongs to the items tileset: 10 - 9 gives local id 1.
  EXPECT_EQ(vines->Gid(5, 1), 10u);
}

TEST_F(GoodMapTest, ReadsObjects) {
  ASSERT_EQ(Map().objectLayers.size(), 2u);
  const ObjectLayer* layer = Map().FindObjectLayer("objects");
  ASSERT_NE(layer, nullptr);
  // A layer without objects is kept and can still be found by name.
  EXPECT_TRUE(Map().FindObjectLayer("markers")->objects.empty());
  // Positions and sizes are in map pixels with y pointing down, as stored in the file; the
  // conversion to world units is tested separately below.
  struct Case {
    int id;
    const char* name;
    const char* type;
    ObjectShape shape;
    float x, y, w, h;
    bool visible, point;
  };
  // The rows cover a plain rectangle, a point with zero size, a hidden object that is loaded all
  // the same, and an object whose name and type are both empty.
  const Case cases[] = {
      {12, "coin", "Coin", ObjectShape::Rectangle, 32, 16, 16, 16, true, false},
      {13, "spawn", "PlayerSpawn", ObjectShape::Point, 8, 56, 0, 0, true, true},
      {14, "door", "Door", ObjectShape::Rectangle, 64, 32, 16, 32, false, false},  // "class" (Tiled 1.9)
      {15, "", "", ObjectShape::Rectangle, 80, 48, 16, 16, true, false},
  };
  // A fatal check, because the loop below indexes the objects by the position of the case. It also
  // pins the file order.
  ASSERT_EQ(layer->objects.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const TiledObject& o = layer->objects[i];
    SCOPED_TRACE("object " + std::to_string(c.id));
    EXPECT_EQ(o.id, c.id);
    EXPECT_EQ(o.name, c.name);
    EXPECT_EQ(o.type, c.type);
    EXPECT_EQ(o.shape, c.shape);
    EXPECT_FLOAT_EQ(o.x, c.x);
    EXPECT_FLOAT_EQ(o.y, c.y);
    EXPECT_FLOAT_EQ(o.width, c.w);
    EXPECT_FLOAT_EQ(o.height, c.h);
    EXPECT_EQ(o.visible, c.visible);
    EXPECT_EQ(o.point, c.point);
    // Compares addresses: FindObject must return the object stored in the layer, not a copy of it.
    EXPECT_EQ(Map().FindObject(c.id), &o);
  }
  EXPECT_EQ(layer->objects[0].properties.size(), 7u);
  EXPECT_EQ(layer->objects[0].properties.at("Label").type, PropertyType::String) << "untyped means string";
}

// Tile layers and object layers are searched separately, so a name that exists as one kind is
// still unknown to the lookup for the other. Null is the normal answer for a missing name or id,
// and callers have to test for it.
TEST_F(GoodMapTest, FindReturnsNullForUnknownNames) {
  EXPECT_EQ(Map().FindLayer("nope"), nullptr);
  EXPECT_EQ(Map().FindLayer("objects"), nullptr) << "object layers are not tile layers";
  EXPECT_EQ(Map().FindObjectLayer("ground"), nullptr);
  EXPECT_EQ(Map().FindObject(99), nullptr);
}

// A gid resolves to the tileset whose range holds it, and the local id is the gid minus that
// tileset's firstGid. Resolving and having tile data are separate results: gid 4 resolves to
// terrain tile 3, yet its tile pointer is null because that tile has no entry.
TEST_F(GoodMapTest, ResolvesGidsToTilesetsAndTileData) {
  struct Case {
    uint32_t gid;
    const char* tileset;  // nullptr: unresolved
    int localId;
    bool hasTile;
    const char* prop;  // property expected on the tile, or nullptr
  };
  // The rows sit on the range edges. Gid 8 is the last terrain tile (8 - 1 = 7), 9 the first of
  // items (9 - 9 = 0), 12 its last (12 - 9 = 3), and 13 is past the end. Gid 0 means an empty
  // cell. Flip bits are taken off before the lookup, so flipped gid 1 gives the same tile as plain
  // 1.
  const Case cases[] = {
      {0, nullptr, -1, false, nullptr},
      {1, "terrain", 0, true, "solid"},
      {1 | kGidFlipH | kGidFlipD, "terrain", 0, true, "solid"},
      {2, "terrain", 1, true, "oneway"},
      {3, "terrain", 2, true, "sprite"},
      {4, "terrain", 3, false, nullptr},
      {8, "terrain", 7, false, nullptr},
      {9, "items", 0, true, "sprite"},
      {12, "items", 3, false, nullptr},
      {13, nullptr, -1, false, nullptr},
      {0x0FFFFFFF, nullptr, -1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gid " + std::to_string(c.gid));
    TileRef ref = Map().ResolveGid(c.gid);
    // The reference converts to bool, true when a tileset was found, even if the tile has no data.
    EXPECT_EQ(static_cast<bool>(ref), c.tileset != nullptr);
    // An unresolved reference has no tileset whose name could be compared.
    if (c.tileset) {
      EXPECT_EQ(ref.tileset->name, c.tileset);
    }
    EXPECT_EQ(ref.localId, c.localId);
    EXPECT_EQ(ref.tile != nullptr, c.hasTile);
    // TileForGid is the short form of the same lookup and must give the same pointer, null
    // included.
    EXPECT_EQ(Map().TileForGid(c.gid), ref.tile);
    if (c.prop) {
      EXPECT_EQ(ref.Props().count(c.prop), 1u);
    }
    // Props() may be called without checking for a tile first: with no tile it gives an empty set.
    if (!c.hasTile) {
      EXPECT_TRUE(ref.Props().empty());
    }
  }
  // Both tiles have a "sprite" property, so the differing values show that each gid went to its
  // own tileset.
  EXPECT_EQ(Map().TileForGid(3)->properties.at("sprite").text, "spike");
  EXPECT_EQ(Map().TileForGid(9)->properties.at("sprite").text, "coin");
}

// One world unit is one tile, with the origin at the map's bottom-left corner and y pointing up,
// so y has to be flipped against the map height of 4 x 16 = 64 px. A WorldRect holds the centre
// and the full size, not a corner.
TEST_F(GoodMapTest, ConvertsObjectPositionsToWorldUnits) {
  struct Case {
    int id;
    WorldRect expected;
  };
  // Object 14 worked through: its pixel box is 64, 32, 16 x 32, so its centre is (72, 48). That
  // gives x = 72 / 16 = 4.5 and y = (64 - 48) / 16 = 1, with a size of 1 x 2.
  const Case cases[] = {
      {12, {2.5f, 2.5f, 1.0f, 1.0f}},  // rectangle: centre of the box
      {13, {0.5f, 0.5f, 0.0f, 0.0f}},  // point
      {14, {4.5f, 1.0f, 1.0f, 2.0f}},  // tall rectangle
      {15, {5.5f, 0.5f, 1.0f, 1.0f}},  // at the map's bottom-right corner
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("object " + std::to_string(c.id));
    WorldRect r = ObjectWorldRect(Map(), *Map().FindObject(c.id));
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
  }
  // The two opposite pixel corners pin down the flip: pixel y 0 becomes world y 4, and pixel y 64
  // becomes 0.
  WorldPoint topLeft = PixelToWorld(Map(), 0, 0);
  WorldPoint bottomRight = PixelToWorld(Map(), 96, 64);
  EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 4.0f);
  EXPECT_FLOAT_EQ(bottomRight.x, 6.0f);
  EXPECT_FLOAT_EQ(bottomRight.y, 0.0f);
}

TEST(TiledExternalTileset, IsReadRelativeToTheMap) {
  TiledResult r = LoadTiledMap(Data("external.tmj"));
  ASSERT_TRUE(r.Ok()) << r.error.What();
  const TiledMap& map = *r.map;
  ASSERT_EQ(map.tilesets.size(), 2u);
  const Tileset& terrain = map.tilesets[0];
  // The source stays as written in the map, not joined with the map's folder.
  EXPECT_EQ(terrain.source, "tilesets/terrain.tsj");
  EXPECT_EQ(terrain.name, "terrain");
  EXPECT_EQ(terrain.firstGid, 1u) << "firstgid comes from the map, not the tileset file";
  EXPECT_EQ(terrain.tileCount, 8);
  EXPECT_EQ(terrain.tiles.at(5).type, "Ladder");
  EXPECT_TRUE(map.TileForGid(1)->properties.at("solid").boolean);
  // Gid 6 is local id 6 - 1 = 5, the same tile whose type was checked above.
  EXPECT_TRUE(map.TileForGid(6)->properties.at("oneway").boolean);
  // An external and an embedded tileset can share one map. Gid 10 having local id 1 puts the start
  // of the embedded one at 9, right after terrain's 8 tiles.
  EXPECT_EQ(map.ResolveGid(10).tileset->name, "inline");
  EXPECT_EQ(map.ResolveGid(10).localId, 1);
  EXPECT_EQ(map.FindLayer("ground")->Gid(2, 1), 8u);
}

// ------------------------------------------------------------ broken map files

struct FileErrorCase {
  const char* map;
  const char* errorFile;  // file named in the error when not the map itself
  const char* expected;   // text after "<file>: "
  bool prefixOnly;        // parser messages: compare the start only
};

// Adds nothing to the base class; TEST_P needs a class of its own to tie the test body to its
// table of cases.
class TiledFileErrorTest : public ::testing::TestWithParam<FileErrorCase> {};

TEST_P(TiledFileErrorTest, NamesFileAndField) {
  const FileErrorCase& c = GetParam();
  TiledResult r = LoadTiledMap(Data(c.map));
  ASSERT_FALSE(r.Ok());
  // A failed load hands back no map at all, not a partly filled one.
  EXPECT_FALSE(r.map.has_value());
  // A fault inside an external tileset is reported against that file, since that is the one to
  // open and correct. Other errors name the map.
  std::string file = Data(c.errorFile ? c.errorFile : c.map);
  EXPECT_EQ(r.error.file, file);
  std::string expected = file + ": " + c.expected;
  // The end of a parse error is worded by the JSON library, so only the part up to the position is
  // pinned. Other messages are compared whole, and rewording one means changing its row too.
  if (c.prefixOnly)
    EXPECT_THAT(r.error.What(), StartsWith(expected));
  else
    EXPECT_EQ(r.error.What(), expected);
  // Compares the characters, not the pointers: both accessors must give the same text.
  EXPECT_STREQ(r.error.what(), r.error.What().c_str());
}

// A null second column means the error names the map itself. The map name without its extension
// also becomes the test's name, so two rows cannot use the same map.
const FileErrorCase kFileErrors[] = {
    {"missing.tmj", nullptr, "file not found", false},
    {"not_json.tmj", nullptr, "not valid JSON: parse error at line 3, column", true},
    {"root_array.tmj", nullptr, "expected a map object at the top, got array", false},
    {"missing_width.tmj", nullptr, "field \"width\": missing", false},
    {"missing_layers.tmj", nullptr, "field \"layers\": missing", false},
    {"height_string.tmj", nullptr, "field \"height\": expected int, got string", false},
    {"isometric.tmj", nullptr, "field \"orientation\": only orthogonal maps are supported, got \"isometric\"", false},
    {"infinite.tmj", nullptr,
     "field \"infinite\": infinite maps are not supported; untick Infinite in the map properties", false},
    {"data_length.tmj", nullptr, "layer \"ground\": field \"data\": has 5 tiles, expected 3x2 = 6", false},
    {"bad_gid.tmj", nullptr, "layer \"ground\": field \"data\": gid 5 at column 2, row 1 is not in any tileset",
     false},
    {"bad_object_gid.tmj", nullptr,
     "object \"crate\" (id 7): field \"gid\": tile objects are not supported; use a rectangle or a point", false},
    {"bad_property.tmj", nullptr, "object \"coin\" (id 12): field \"PointsToAdd\": expected int, got string", false},
    {"ts_escape.tmj", nullptr,
     "tileset #0: field \"source\": tileset path \"../../../../secret.tsj\" must be relative and stay inside the "
     "map's folder",
     false},
    {"ts_absolute.tmj", nullptr,
     "tileset #0: field \"source\": tileset path \"/etc/passwd\" must be relative and stay inside the map's folder",
     false},
    {"ts_broken.tmj", "tilesets/broken.tsj", "tileset \"broken\": field \"tilewidth\": expected int, got string",
     false},
    {"ts_truncated.tmj", "tilesets/truncated.tsj", "not valid JSON: parse error at line 2", true},
};
INSTANTIATE_TEST_SUITE_P(Fixtures, TiledFileErrorTest, ::testing::ValuesIn(kFileErrors),
                         [](const auto& info) {
                           std::string n = info.param.map;
                           // Cuts at the first dot, so "bad_gid.tmj" becomes "bad_gid". googletest
                           // accepts only letters, digits and underscores in these names, so a
                           // fixture name must not contain a dash.
                           n = n.substr(0, n.find('.'));
                           return n;
                         });

// Kept out of the table because the expected text contains a path known only through Data(), while
// the table holds fixed strings. The map is the file named here, since the reference in it is what
// has to change; the joined path tells where the loader looked.
TEST(TiledFileError, MissingExternalTilesetNamesTheResolvedPath) {
  TiledResult r = LoadTiledMap(Data("ts_missing.tmj"));
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.error.What(), Data("ts_missing.tmj") + ": tileset #0: field \"source\": cannot read tileset \"" +
                                Data("tilesets/nowhere.tsj") + "\" (a regular file inside the map's folder)");
}

// A directory exists, so it gets its own message and is not reported as "file not found".
TEST(TiledFileError, DirectoryIsNotAMap) {
  TiledResult r = LoadTiledMap(Data("tilesets"));
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.error.What(), Data("tilesets") + ": cannot read file: is a directory, not a file");
}

// ------------------------------------------------------------ in-memory maps

// A 3x2 map around the given tilesets and layers.
std::string MiniMap(const std::string& tilesets, const std::string& layers, const std::string& extra = "") {
  // The pieces are pasted in as raw JSON. The extra text lands between two members, so it must be
  // made of whole members and end with a comma.
  return R"({"orientation":"orthogonal","width":3,"height":2,"tilewidth":16,"tileheight":16,)" + extra +
         R"("tilesets":)" + tilesets + R"(,"layers":)" + layers + "}";
}
// Covers gids 1 to 4, so any other non-zero gid in a layer drawn with it is an error.
const char* kTerrain = R"([{"firstgid":1,"name":"terrain","tilewidth":16,"tileheight":16,"tilecount":4}])";
// Data is raw JSON too: an array goes in as it is, while a string must bring its own quotes, as in
// the Base64 case. The extra text follows the same trailing comma rule as in MiniMap.
std::string Ground(const std::string& data, const std::string& extra = "") {
  return R"([{"name":"ground","type":"tilelayer","width":3,"height":2,)" + extra + R"("data":)" + data + "}]";
}
std::string Things(const std::string& objects) {
  return R"([{"name":"things","type":"objectgroup","objects":)" + objects + "}]";
}

struct TextErrorCase {
  // Doubles as the test name, so it must be unique and made of letters, digits or underscores.
  const char* label;
  // Owns its text because most cases build it at run time with the helpers above.
  std::string text;
  const char* expected;  // after "mem.tmj: "
};

// googletest finds these printers through the namespace of the type, so they have to stay in it.
// Without them a failure would dump the raw bytes of the struct instead of a readable label.
void PrintTo(const TextErrorCase& c, std::ostream* os) { *os << c.label; }
void PrintTo(const FileErrorCase& c, std::ostream* os) { *os << c.map; }

class TiledTextErrorTest : public ::testing::TestWithParam<TextErrorCase> {};

TEST_P(TiledTextErrorTest, GivesMessage) {
  const TextErrorCase& c = GetParam();
  // The text is already in memory, so "mem.tmj" serves as a name for the messages. The reader
  // finds nothing, which is enough because the tilesets in these cases are embedded.
  TiledResult r = ParseTiledMap(c.text, "mem.tmj", [](const std::string&) { return std::nullopt; });
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.error.What(), std::string("mem.tmj: ") + c.expected);
}

// Some rows rest on arithmetic. HugeMap has two sides that are each allowed, but 100000 x 100000
// is 10^10 cells. "AAAA" decodes to 3 bytes, less than one 4-byte gid. 4294967296 is 2^32, which
// would wrap to 0, an empty cell, if it were narrowed before the check. 2147483650 is 2^31 + 2,
// gid 2 with a flip bit, and at index 4 of a 3-wide layer it is column 1, row 1. Tilesets a and b
// cover 1 to 4 and 3 to 6, so they share 3 and 4.
const TextErrorCase kTextErrors[] = {
    {"EmptyText", "", "not valid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected "
                      "'[', '{', or a literal"},
    {"TilesetFile", R"({"type":"tileset"})", "field \"type\": expected \"map\", got \"tileset\""},
    {"ZeroTileWidth", R"({"width":3,"height":2,"tilewidth":0,"tileheight":16,"layers":[]})",
     "field \"tilewidth\": 0 is out of range 1..4096"},
    {"NegativeHeight", R"({"width":3,"height":-2,"tilewidth":16,"tileheight":16,"layers":[]})",
     "field \"height\": -2 is out of range 1..100000"},
    {"HugeMap", R"({"width":100000,"height":100000,"tilewidth":16,"tileheight":16,"layers":[]})",
     "field \"width\": map is too large"},
    {"LayersNotArray", R"({"width":3,"height":2,"tilewidth":16,"tileheight":16,"layers":{}})",
     "field \"layers\": expected array, got object"},
    {"UnknownLayerType", MiniMap(kTerrain, R"([{"name":"x","type":"blob"}])"),
     "layer \"x\": field \"type\": unknown layer type \"blob\""},
    {"LayerWithoutType", MiniMap(kTerrain, R"([{"name":"x"}])"), "layer \"x\": field \"type\": missing"},
    {"LayerNotObject", MiniMap(kTerrain, "[3]"), "field \"layers\": expected object, got int"},
    {"Base64", MiniMap(kTerrain, Ground("\"AAAA\"", R"("encoding":"base64",)")),
     "layer \"ground\": field \"data\": holds 3 bytes, not a whole number of 4-byte tiles"},
    {"Compressed", MiniMap(kTerrain, Ground("[0,0,0,0,0,0]", R"("compression":"zlib",)")),
     "layer \"ground\": field \"compression\": CSV tile data is never compressed"},
    {"LayerSizeDiffers", MiniMap(kTerrain, R"([{"name":"g","type":"tilelayer","width":2,"height":3,"data":[0,0,0,0,0,0]}])"),
     "layer \"g\": field \"width\": layer is 2x3, map is 3x2"},
    {"GidNotNumber", MiniMap(kTerrain, Ground(R"([0,0,"1",0,0,0])")),
     "layer \"ground\": field \"data\": expected int, got string"},
    {"GidNegative", MiniMap(kTerrain, Ground("[0,0,-1,0,0,0]")),
     "layer \"ground\": field \"data\": gid -1 is out of range"},
    {"GidPast32Bits", MiniMap(kTerrain, Ground("[0,0,4294967296,0,0,0]")),
     "layer \"ground\": field \"data\": gid 4294967296 is out of range"},
    {"GidWithoutTilesets", MiniMap("[]", Ground("[0,0,0,0,0,1]")),
     "layer \"ground\": field \"data\": gid 1 at column 2, row 1 is not in any tileset"},
    {"GidBelowFirstTileset",
     MiniMap(R"([{"firstgid":5,"name":"t","tilewidth":16,"tileheight":16,"tilecount":4}])", Ground("[4,0,0,0,0,0]")),
     "layer \"ground\": field \"data\": gid 4 at column 0, row 0 is not in any tileset"},
    {"TilesetNoFirstGid", MiniMap(R"([{"name":"t","tilewidth":16,"tileheight":16,"tilecount":4}])", "[]"),
     "tileset #0: field \"firstgid\": missing"},
    {"TilesetNoTileCount", MiniMap(R"([{"firstgid":1,"name":"t","tilewidth":16,"tileheight":16}])", "[]"),
     "tileset \"t\": field \"tilecount\": missing"},
    {"TileIdPastCount",
     MiniMap(R"([{"firstgid":1,"name":"t","tilewidth":16,"tileheight":16,"tilecount":4,"tiles":[{"id":4}]}])", "[]"),
     "tileset \"t\": field \"id\": tile id 4 is not below tilecount 4"},
    {"DuplicateTileId",
     MiniMap(R"([{"firstgid":1,"name":"t","tilewidth":16,"tileheight":16,"tilecount":4,"tiles":[{"id":1},{"id":1}]}])",
             "[]"),
     "tileset \"t\": field \"id\": duplicate tile id 1"},
    {"OverlappingTilesets",
     MiniMap(R"([{"firstgid":1,"name":"a","tilewidth":16,"tileheight":16,"tilecount":4},
                 {"firstgid":3,"name":"b","tilewidth":16,"tileheight":16,"tilecount":4}])",
             "[]"),
     "field \"firstgid\": tilesets \"a\" and \"b\" overlap"},
    {"ObjectNoId", MiniMap(kTerrain, Things(R"([{"name":"coin","x":0,"y":0}])")),
     "object \"coin\" (id 0): field \"id\": missing"},
    {"ObjectNoX", MiniMap(kTerrain, Things(R"([{"id":3,"y":0}])")), "object (id 3): field \"x\": missing"},
    {"ObjectNegativeWidth", MiniMap(kTerrain, Things(R"([{"id":3,"name":"a","x":0,"y":0,"width":-1}])")),
     "object \"a\" (id 3): field \"width\": is negative"},
    // The 3x2 map of 16 px tiles is 48x32 px; objects may lie up to 48 px outside it.
    {"ObjectFarBelow", MiniMap(kTerrain, Things(R"([{"id":3,"name":"hero","x":8,"y":4e10}])")),
     "object \"hero\" (id 3): field \"y\": 4e+10 px is outside the map (allowed -48..80)"},
    {"ObjectFarLeft", MiniMap(kTerrain, Things(R"([{"id":4,"name":"coin","x":-1e30,"y":0}])")),
     "object \"coin\" (id 4): field \"x\": -1e+30 px is outside the map (allowed -48..96)"},
    {"ObjectHugeWidth", MiniMap(kTerrain, Things(R"([{"id":5,"name":"zone","x":0,"y":0,"width":1e9,"height":4}])")),
     "object \"zone\" (id 5): field \"width\": 1e+09 px is outside the map (allowed -48..96)"},
    {"ObjectHugeHeight", MiniMap(kTerrain, Things(R"([{"id":5,"name":"zone","x":0,"y":0,"width":4,"height":81}])")),
     "object \"zone\" (id 5): field \"height\": 81 px is outside the map (allowed -48..80)"},
    // What nothing in the game reads is refused rather than silently ignored.
    {"ImageLayer", MiniMap(kTerrain, R"([{"name":"sky","type":"imagelayer","image":"sky.png"}])"),
     "layer \"sky\": field \"type\": image layers are not supported; the level's backdrop is the map property "
     "\"backdrop\""},
    {"LayerOffset", MiniMap(kTerrain, R"([{"name":"things","type":"objectgroup","offsety":8,"objects":[]}])"),
     "layer \"things\": field \"offsety\": layer offsets are not supported; move the layer's content instead"},
    {"GroupOffset",
     MiniMap(kTerrain, R"([{"name":"g","type":"group","offsetx":-4,"layers":[{"name":"leaf","type":"objectgroup","objects":[]}]}])"),
     "layer \"g\": field \"offsetx\": layer offsets are not supported; move the layer's content instead"},
    {"FlippedTile", MiniMap(kTerrain, Ground("[0,0,0,1,2147483650,0]")),
     "layer \"ground\": field \"data\": flipped or rotated tiles are not supported (the tile at column 1, row 1)"},
    {"RotatedTile", MiniMap(kTerrain, Ground("[536870913,0,0,0,0,0]")),
     "layer \"ground\": field \"data\": flipped or rotated tiles are not supported (the tile at column 0, row 0)"},
    {"RotatedObject", MiniMap(kTerrain, Things(R"([{"id":3,"name":"a","x":0,"y":0,"rotation":45}])")),
     "object \"a\" (id 3): field \"rotation\": rotated objects are not supported"},
    {"PolygonObject",
     MiniMap(kTerrain, Things(R"([{"id":6,"name":"p","x":0,"y":0,"polygon":[{"x":0,"y":0},{"x":8,"y":0}]}])")),
     "object \"p\" (id 6): field \"polygon\": polygon objects are not supported; use a rectangle or a point"},
    {"PolylineObject", MiniMap(kTerrain, Things(R"([{"id":6,"name":"p","x":0,"y":0,"polyline":[]}])")),
     "object \"p\" (id 6): field \"polyline\": polyline objects are not supported; use a rectangle or a point"},
    {"EllipseObject", MiniMap(kTerrain, Things(R"([{"id":6,"name":"e","x":0,"y":0,"ellipse":true}])")),
     "object \"e\" (id 6): field \"ellipse\": ellipse objects are not supported; use a rectangle or a point"},
    {"TextObject", MiniMap(kTerrain, Things(R"([{"id":6,"name":"t","x":0,"y":0,"text":{"text":"hi"}}])")),
     "object \"t\" (id 6): field \"text\": text objects are not supported; use a rectangle or a point"},
    {"TileObject", MiniMap(kTerrain, Things(R"([{"id":6,"name":"c","x":0,"y":16,"gid":1}])")),
     "object \"c\" (id 6): field \"gid\": tile objects are not supported; use a rectangle or a point"},
    {"ImageCollectionTile",
     MiniMap(R"([{"firstgid":1,"name":"props","tilewidth":16,"tileheight":16,"tilecount":1,"tiles":[{"id":0,"image":"a.png"}]}])",
             "[]"),
     "tileset \"props\": field \"image\": image-collection tilesets are not supported; use a tileset made from one "
     "image"},
    {"Base64Array", MiniMap(kTerrain, Ground("[0,0,0,0,0,0]", R"("encoding":"base64",)")),
     "layer \"ground\": field \"data\": expected string, got array"},
    {"UnknownEncoding", MiniMap(kTerrain, Ground(R"("AAAA")", R"("encoding":"base32",)")),
     "layer \"ground\": field \"encoding\": tile data \"base32\" is not supported; save the layer as CSV or base64"},
    {"Chunks", MiniMap(kTerrain, R"([{"name":"ground","type":"tilelayer","chunks":[]}])"),
     "layer \"ground\": field \"chunks\": infinite maps are not supported"},
    {"ObjectTemplate", MiniMap(kTerrain, Things(R"([{"id":3,"name":"a","template":"coin.tx","x":0,"y":0}])")),
     "object \"a\" (id 3): field \"template\": object templates are not supported; detach the template in Tiled"},
    {"ObjectLayerNoObjects", MiniMap(kTerrain, R"([{"name":"things","type":"objectgroup"}])"),
     "layer \"things\": field \"objects\": missing"},
    {"UnknownPropertyType",
     MiniMap(kTerrain, Things(R"([{"id":3,"name":"a","x":0,"y":0,"properties":[{"name":"p","type":"vec2","value":1}]}])")),
     "object \"a\" (id 3): field \"p\": unknown property type \"vec2\""},
    {"DuplicateProperty",
     MiniMap(kTerrain, "[]", R"("properties":[{"name":"p","value":"a"},{"name":"p","value":"b"}],)"),
     "field \"p\": duplicate property"},
    {"PropertyNoValue", MiniMap(kTerrain, "[]", R"("properties":[{"name":"p","type":"int"}],)"),
     "field \"value\": missing"},
    {"BoolPropertyIsString", MiniMap(kTerrain, "[]", R"("properties":[{"name":"p","type":"bool","value":"true"}],)"),
     "field \"p\": expected bool, got string"},
    {"IntPropertyIsFloat", MiniMap(kTerrain, "[]", R"("properties":[{"name":"p","type":"int","value":1.5}],)"),
     "field \"p\": expected int, got float"},
    {"LayerPropertyBad",
     MiniMap(kTerrain, Ground("[0,0,0,0,0,0]", R"("properties":[{"name":"p","type":"float","value":"x"}],)")),
     "layer \"ground\": field \"p\": expected float, got string"},
    {"DeepGroups", MiniMap(kTerrain, [] {
       std::string s = R"({"name":"leaf","type":"objectgroup","objects":[]})";
       // Each round wraps the text in one object and one array, so 40 groups add 80 levels, well
       // past the limit of 64.
       for (int i = 0; i < 40; ++i) s = R"({"name":"g","type":"group","layers":[)" + s + "]}";
       return "[" + s + "]";
     }()),
     "nested deeper than 64 levels"},
};
INSTANTIATE_TEST_SUITE_P(Cases, TiledTextErrorTest, ::testing::ValuesIn(kTextErrors),
                         [](const auto& info) { return std::string(info.param.label); });

// What() puts the text together from the fields as they are at the time of the call, so code
// further up can fill in the field, layer or object after the error was made. Each part brings its
// own separator and vanishes with it when unset.
TEST(TiledMapError, LeavesOutEmptyParts) {
  MapError e("level.tmj", "boom");
  EXPECT_EQ(e.What(), "level.tmj: boom");
  e.field = "f";
  EXPECT_EQ(e.What(), "level.tmj: field \"f\": boom");
  e.context = "layer \"g\"";
  EXPECT_EQ(e.What(), "level.tmj: layer \"g\": field \"f\": boom");
  // A separate flag is needed because neither the name nor the id can show that an object is
  // meant: an unnamed object is reported as "object (id 3)", and one without an id as id 0.
  e.hasObject = true;
  e.objectName = "coin";
  e.objectId = 12;
  EXPECT_EQ(e.What(), "level.tmj: object \"coin\" (id 12): field \"f\": boom") << "object replaces the layer";
}

// Leaves out the orientation, the tilesets, the layer's name and size, and the reader argument.
// Both cells must be 0, since without a tileset any other gid would be refused.
TEST(TiledMinimal, AcceptsAMapWithOnlyTheRequiredKeys) {
  TiledResult r = ParseTiledMap(R"({"width":2,"height":1,"tilewidth":8,"tileheight":8,"layers":[
      {"type":"tilelayer","data":[0,0]}]})", "mem.tmj");
  ASSERT_TRUE(r.Ok()) << r.error.What();
  ASSERT_EQ(r.map->tileLayers.size(), 1u);
  EXPECT_EQ(r.map->tileLayers[0].width, 2) << "layer size defaults to the map's";
  EXPECT_TRUE(r.map->tilesets.empty());
}

// ------------------------------------------------------------ tileset paths

TEST(TiledTilesetPath, StaysInsideTheMapFolder) {
  struct Case {
    const char* map;
    const char* source;
    const char* expected;  // nullptr: refused
  };
  // The check applies at every step, not just to the final path: "sets/../../levels/tiles.tsj"
  // would end up back in the map's folder but is refused because it leaves it on the way.
  // "sets/../tiles.tsj" never climbs above it and is accepted. Backslashes count as separators, so
  // the same rules hold for Windows-style paths on every platform.
  const Case cases[] = {
      {"assets/levels/level1.tmj", "tiles.tsj", "assets/levels/tiles.tsj"},
      {"assets/levels/level1.tmj", "./sets/tiles.tsj", "assets/levels/sets/tiles.tsj"},
      {"assets/levels/level1.tmj", "sets/../tiles.tsj", "assets/levels/tiles.tsj"},
      {"assets/levels/level1.tmj", "sets\\tiles.tsj", "assets/levels/sets/tiles.tsj"},
      {"assets/levels/level1.tmj", "sets//tiles.tsj", "assets/levels/sets/tiles.tsj"},
      {"level1.tmj", "tiles.tsj", "tiles.tsj"},
      {"assets/levels/level1.tmj", "../tiles.tsj", nullptr},
      {"assets/levels/level1.tmj", "sets/../../tiles.tsj", nullptr},
      {"assets/levels/level1.tmj", "sets/../../levels/tiles.tsj", nullptr},
      {"assets/levels/level1.tmj", "..\\..\\save.db", nullptr},
      {"assets/levels/level1.tmj", "/etc/passwd", nullptr},
      {"assets/levels/level1.tmj", "\\\\server\\share\\t.tsj", nullptr},
      {"assets/levels/level1.tmj", "C:/tiles.tsj", nullptr},
      {"assets/levels/level1.tmj", "file:///etc/passwd", nullptr},
      {"assets/levels/level1.tmj", "", nullptr},
      {"assets/levels/level1.tmj", ".", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.map) + " + " + c.source);
    std::optional<std::string> got = ResolveTilesetPath(c.map, c.source);
    if (c.expected) {
      // Fatal, because the next line dereferences the result.
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.expected);
    } else {
      // The streamed value is evaluated only when the check fails, and then the optional does hold
      // a path.
      EXPECT_FALSE(got.has_value()) << *got;
    }
  }
  // The length is given because a plain C string would end at the zero byte; that is also why this
  // case is not in the table. Functions that take C strings would stop there as well and open "t"
  // instead of the name that was checked.
  EXPECT_FALSE(ResolveTilesetPath("a/m.tmj", std::string("t\0.tsj", 6)).has_value());
}

TEST(TiledTilesetPath, RefusedSourcesNeverReachTheReader) {
  // Records each path the loader asks for, so the test sees whether a read was attempted and not
  // just whether the load failed.
  std::vector<std::string> asked;
  TiledFileReader reader = [&](const std::string& path) -> std::optional<std::string> {
    asked.push_back(path);
    // A valid tileset, so a refused source cannot fail because of the file's content.
    return R"({"name":"t","tilewidth":16,"tileheight":16,"tilecount":2})";
  };
  for (const char* source : {"../x.tsj", "/abs.tsj", "a/../../x.tsj"}) {
    std::string text = MiniMap(std::string(R"([{"firstgid":1,"source":")") + source + "\"}]", "[]");
    EXPECT_FALSE(ParseTiledMap(text, "levels/m.tmj", reader).Ok()) << source;
  }
  // Has to come before the accepted map is parsed, which adds a path to the same list.
  EXPECT_TRUE(asked.empty());
  TiledResult ok = ParseTiledMap(MiniMap(R"([{"firstgid":1,"source":"sets/t.tsj"}])", "[]"), "levels/m.tmj", reader);
  ASSERT_TRUE(ok.Ok()) << ok.error.What();
  // Comparing the whole list shows that the file is read exactly once, under the path joined with
  // the map's folder.
  EXPECT_EQ(asked, std::vector<std::string>{"levels/sets/t.tsj"});
}

TEST(TiledTilesetPath, TilesetFileMayNotChainToAnother) {
  TiledFileReader reader = [](const std::string&) -> std::optional<std::string> {
    // Complete apart from the extra "source" key, so that key alone must cause the error. The
    // message names t.tsj, the file that holds it.
    return R"({"source":"other.tsj","name":"t","tilewidth":16,"tileheight":16,"tilecount":2})";
  };
  TiledResult r = ParseTiledMap(MiniMap(R"([{"firstgid":1,"source":"t.tsj"}])", "[]"), "m.tmj", reader);
  ASSERT_FALSE(r.Ok());
  EXPECT_EQ(r.error.What(), "t.tsj: field \"source\": a tileset file cannot point to another tileset");
}

// ------------------------------------------------------------ robustness

// Every map that loads must hold together: layer sizes match and every gid
// resolves. Checked on damaged copies of the good map.
void ExpectConsistent(const TiledResult& r) {
  // Refusing a damaged map is a good outcome as long as the error says something. The checks below
  // are for damage that still loads.
  if (!r.Ok()) {
    EXPECT_FALSE(r.error.message.empty());
    return;
  }
  for (const TileLayer& l : r.map->tileLayers) {
    // Both sides are widened before multiplying, so the product is not computed in int. A failed
    // ASSERT leaves only this helper, and the caller goes on with its next damaged copy.
    ASSERT_EQ(l.gids.size(), static_cast<size_t>(l.width) * static_cast<size_t>(l.height));
    // Zero is let through first because an empty cell does not resolve to a tileset.
    for (uint32_t g : l.gids) ASSERT_TRUE(g == 0 || r.map->ResolveGid(g)) << g;
  }
}

TEST(TiledRobustness, DamagedMapsFailCleanly) {
  const std::string good = ReadText(Data("good.tmj"));
  // Without this check an unreadable fixture would make both loops below run zero times and the
  // test would pass without testing anything.
  ASSERT_FALSE(good.empty());
  auto noFiles = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  // Cuts the file off after every fourth byte, starting with the empty text, as an interrupted
  // save might.
  for (size_t n = 0; n < good.size(); n += 4) ExpectConsistent(ParseTiledMap(good.substr(0, n), "cut.tmj", noFiles));
  // Overwrites one byte at a time. The steps of 4 and 7 limit the number of parses: a file of 2800
  // bytes would give 700 cuts and 400 x 5 = 2000 changed copies.
  for (size_t i = 0; i < good.size(); i += 7) {
    // The digit and the minus sign alter numbers such as sizes and gids while often leaving valid
    // JSON; the quote and the brackets mostly break the structure.
    for (char c : {'9', '-', '"', '{', ']'}) {
      // Starts from the good text each time, so damage does not pile up and a failure comes from a
      // single changed byte.
      std::string bad = good;
      bad[i] = c;
      ExpectConsistent(ParseTiledMap(bad, "mut.tmj", noFiles));
    }
  }
}

}  // namespace
}  // namespace tz
