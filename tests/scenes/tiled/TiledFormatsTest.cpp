// Every form Tiled saves a map in reads as the same map: XML (.tmx, .tsx) as
// JSON (.tmj, .tsj), and tile layers as CSV, base64, or base64 compressed with
// zlib, gzip or zstd. Broken data in any of them is refused with the file, the
// layer or object and the field, and never decoded past the layer's size.
#include <gtest/gtest.h>

#include <zlib.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/tiled/TiledMap.h"

namespace tz {
namespace {

namespace fs = std::filesystem;

std::string Data(const std::string& name) { return std::string(TAZU_SOURCE_DIR) + "/tests/scenes/tiled/data/" + name; }

// The 3x2 layer every case holds.
const std::vector<uint32_t> kGids{1, 2, 0, 3, 4, 1};

// Writes each gid as four bytes, lowest byte first, the layout Tiled uses in base64 layers.
// Shifting instead of copying memory gives the same bytes on any host: gid 258 becomes 2, 1, 0, 0.
// The six gids of the layer make 24 bytes.
std::vector<uint8_t> Bytes(const std::vector<uint32_t>& gids) {
  std::vector<uint8_t> out;
  for (uint32_t g : gids)
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(g >> (8 * b)));
  return out;
}

// Compresses in one call. windowBits also picks the wrapper: 15 writes a zlib header and trailer,
// and adding 16 writes gzip ones around the same kind of deflate data.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in, int windowBits) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflate with Z_FINISH returns Z_STREAM_END in a single call only when the whole output fits,
  // so the buffer takes zlib's upper bound plus 32 spare bytes.
  std::vector<uint8_t> out(deflateBound(&z, in.size()) + 32);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer to what was written; otherwise the unused tail would be encoded as extra bytes
  // after the stream.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A name other than these three, the empty one included, returns the bytes unchanged. The
// uncompressed base64 cases rely on this.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, const std::string& compression) {
  if (compression == "zlib") return Deflate(raw, 15);
  if (compression == "gzip") return Deflate(raw, 15 + 16);
  if (compression == "zstd") {
    std::vector<uint8_t> out(ZSTD_compressBound(raw.size()));
    // The argument is evaluated first, so zstd writes into the full-size buffer and resize then
    // trims it to the returned length.
    out.resize(ZSTD_compress(out.data(), out.size(), raw.data(), raw.size(), 3));
    return out;
  }
  return raw;
}

// Turns each three bytes into four characters and pads the last group with '='. The layer's 24
// bytes give 32 characters without padding; the 20 bytes of a five-tile layer give 28, the last of
// them '='.
std::string Base64(const std::vector<uint8_t>& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    // Packs up to three bytes into 24 bits, with zeros for those past the end, then reads them
    // back six bits at a time. Bytes 1, 0, 0 give 65536, whose four parts 0, 16, 0, 0 spell
    // "AQAA".
    uint32_t n = uint32_t{in[i]} << 16 | (i + 1 < in.size() ? uint32_t{in[i + 1]} << 8 : 0) |
                 (i + 2 < in.size() ? in[i + 2] : 0);
    out += k[n >> 18 & 63];
    out += k[n >> 12 & 63];
    out += i + 1 < in.size() ? k[n >> 6 & 63] : '=';
    out += i + 2 < in.size() ? k[n & 63] : '=';
  }
  return out;
}

// The order matters: a reader has to undo base64 first, then the compression, and then join the
// bytes into gids.
std::string Encoded(const std::vector<uint32_t>& gids, const std::string& compression) {
  return Base64(Compress(Bytes(gids), compression));
}

// Breaks the line after every third gid, the layer's width. The comma is put before each gid but
// the first, so the second row starts with one: "1,2,0", then ",3,4,1". A reader therefore has to
// accept a line break between a number and its comma.
std::string Csv(const std::vector<uint32_t>& gids) {
  std::string s;
  for (size_t i = 0; i < gids.size(); ++i) s += (i ? "," : "") + std::to_string(gids[i]) + (i % 3 == 2 ? "\n" : "");
  return s;
}

// Covers gids 1 to 4, as the tileset written by TmxMap does, so 5 is the first gid that belongs to
// no tileset.
const char* kTerrainJson = R"([{"firstgid":1,"name":"terrain","tilewidth":16,"tileheight":16,"tilecount":4}])";

// layerKeys is pasted in as raw JSON members after a comma, so it needs no comma of its own at
// either end, and it has to bring the layer's data.
std::string JsonMap(const std::string& layerKeys) {
  return std::string(R"({"orientation":"orthogonal","width":3,"height":2,"tilewidth":16,"tileheight":16,"tilesets":)") +
         kTerrainJson + R"(,"layers":[{"name":"ground","type":"tilelayer","width":3,"height":2,)" + layerKeys + "}]}";
}

// A 3x2 TMX map around the given layers (and anything else inside <map>).
std::string TmxMap(const std::string& inside, const std::string& mapAttributes = "") {
  // mapAttributes lands directly behind the last attribute of <map>, so it must start with a
  // space. The terrain tileset is written before `inside`, which puts a tileset passed there at
  // index 1. The XML declaration has to be the very first text of the document.
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16" infinite="0")" +
         mapAttributes + R"(>
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="16" tilecount="4" columns="0"/>
)" + inside + "\n</map>\n";
}

// dataAttributes must start with a space, as it follows "<data" directly. The line breaks around
// the data are part of the element's text, so every case also needs the reader to cope with blanks
// there.
std::string TmxLayer(const std::string& dataAttributes, const std::string& data) {
  return R"( <layer id="1" name="ground" width="3" height="2">
  <data)" + dataAttributes + ">\n" + data + "\n  </data>\n </layer>";
}

// The callback answers every request with nullopt, so a text parsed this way has to be complete in
// itself. Tests that need an external tileset call the other loaders.
TiledResult Parse(const std::string& text, const std::string& name) {
  return ParseTiledMap(text, name, [](const std::string&) { return std::nullopt; });
}

TEST(TiledFormats, EveryLayerFormatReadsTheSameTiles) {
  struct Case {
    const char* label;
    std::string text;
  };
  // All cases hold the tiles of kGids. In the form with XML tiles the empty third cell is a
  // <tile/> without a gid, which has to read as 0.
  std::vector<Case> cases = {
      {"json csv", JsonMap(R"("data":[1,2,0,3,4,1])")},
      {"tmx csv", TmxMap(TmxLayer(R"( encoding="csv")", Csv(kGids)))},
      {"tmx xml tiles", TmxMap(TmxLayer("", R"(<tile gid="1"/><tile gid="2"/><tile/><tile gid="3"/>
           <tile gid="4"/><tile gid="1"/>)"))},
  };
  // The empty name stands for plain base64. Its compression key or attribute is then left out
  // altogether, not written with an empty value.
  for (const char* c : {"", "zlib", "gzip", "zstd"}) {
    const std::string comp = c;
    const std::string attr = comp.empty() ? "" : " compression=\"" + comp + "\"";
    cases.push_back({"", JsonMap(R"("encoding":"base64",)" +
                                 (comp.empty() ? std::string() : "\"compression\":\"" + comp + "\",") + "\"data\":\"" +
                                 Encoded(kGids, comp) + "\"")});
    // The label is a bare pointer, so it takes the string literal c, which outlives the loop, and
    // not the text of the local comp.
    cases.back().label = c;
    // Tiled breaks nothing across lines, but blanks around the text are its own layout.
    cases.push_back({"", TmxMap(TmxLayer(" encoding=\"base64\"" + attr, "   " + Encoded(kGids, comp) + "\n  "))});
    cases.back().label = c;
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    // The first character tells the two kinds of text apart and selects the trace label and the
    // file name given to the parser.
    const bool xml = cases[i].text[0] == '<';
    SCOPED_TRACE(std::string(xml ? "tmx " : "json ") + (*cases[i].label ? cases[i].label : "base64"));
    TiledResult r = Parse(cases[i].text, xml ? "mem.tmx" : "mem.tmj");
    // Stops here on failure, because the lines below dereference r.map.
    ASSERT_TRUE(r.Ok()) << r.error.What();
    ASSERT_EQ(r.map->tileLayers.size(), 1u);
    EXPECT_EQ(r.map->tileLayers[0].gids, kGids);
    EXPECT_EQ(r.map->tileLayers[0].name, "ground");
  }
}

// Everything the game reads from a map, as text, to compare two loads.
std::string Describe(const TiledMap& m) {
  std::ostringstream s;
  // Prints all four value fields beside the type, so a value that one reader stores in a different
  // field shows up as a difference. The line ends even when there are no properties, which keeps
  // the entries apart.
  auto props = [&s](const Properties& p) {
    for (const auto& [k, v] : p)
      s << " " << k << ":" << PropertyTypeName(v.type) << "=" << v.text << "/" << v.integer << "/" << v.number << "/"
        << v.boolean;
    s << "\n";
  };
  s << m.width << "x" << m.height << " " << m.tileWidth << "x" << m.tileHeight << "\n";
  props(m.properties);
  for (const Tileset& t : m.tilesets) {
    s << "tileset " << t.name << " " << t.firstGid << " " << t.source << " " << t.tileWidth << "x" << t.tileHeight
      << " " << t.tileCount << " " << t.columns << " " << t.image << " " << t.imageWidth << "x" << t.imageHeight;
    props(t.properties);
    for (const auto& [id, tile] : t.tiles) {
      s << " tile " << id << " " << tile.type;
      props(tile.properties);
    }
  }
  for (const TileLayer& l : m.tileLayers) {
    s << "layer " << l.id << " " << l.name << " " << l.visible << " " << l.opacity << " ";
    for (uint32_t g : l.gids) s << g << ",";
    props(l.properties);
  }
  for (const ObjectLayer& l : m.objectLayers) {
    s << "objects " << l.id << " " << l.name << " " << l.visible << " " << l.opacity;
    props(l.properties);
    for (const TiledObject& o : l.objects) {
      s << " object " << o.id << " " << o.name << " " << o.type << " " << o.x << "," << o.y << " " << o.width << "x"
        << o.height << " " << o.point << " " << o.visible;
      props(o.properties);
    }
  }
  return s.str();
}

TEST(TiledFormats, XmlMapsAndTilesetsReadAsTheirJsonTwins) {
  struct Case {
    const char* json;
    const char* xml;
  };
  for (const Case& c : {Case{"good.tmj", "good.tmx"}, Case{"external.tmj", "external.tmx"}}) {
    SCOPED_TRACE(c.xml);
    TiledResult a = LoadTiledMap(Data(c.json));
    TiledResult b = LoadTiledMap(Data(c.xml));
    ASSERT_TRUE(a.Ok()) << a.error.What();
    ASSERT_TRUE(b.Ok()) << b.error.What();
    // The tileset's file name is the one difference allowed between the twins, so it is rewritten
    // in the expected text. Both names are 11 characters long, and the loop ends because the new
    // name does not contain the old one.
    std::string want = Describe(*a.map);
    // The twin's external tileset is the .tsx of the same .tsj.
    for (size_t at = want.find("terrain.tsj"); at != std::string::npos; at = want.find("terrain.tsj"))
      want.replace(at, 11, "terrain.tsx");
    EXPECT_EQ(Describe(*b.map), want);
  }
  // A JSON map may use an XML tileset, and the other way round.
  TiledResult mixed = LoadTiledMap(Data("ts_xml.tmj"));
  ASSERT_TRUE(mixed.Ok()) << mixed.error.What();
  ASSERT_EQ(mixed.map->tilesets.size(), 1u);
  // Tiles are keyed by their id within the tileset, counted from 0, not by gid. A missing key
  // makes at() throw, which fails the test.
  EXPECT_EQ(mixed.map->tilesets[0].tiles.at(5).type, "Ladder");
  EXPECT_TRUE(mixed.map->tilesets[0].tiles.at(0).properties.at("solid").boolean);
  // Here the loader's default callback is used, so the tileset is really read from disk.
  // Data("mem.tmx") is only a name for the text; it supplies the folder that the relative source
  // starts from. First gid 5 follows the built-in tileset's 1 to 4, and index 1 below is this
  // second tileset.
  TiledResult back = ParseTiledMap(TmxMap(R"( <tileset firstgid="5" source="tilesets/terrain.tsj"/>)"),
                                   Data("mem.tmx"));
  ASSERT_TRUE(back.Ok()) << back.error.What();
  EXPECT_EQ(back.map->tilesets.at(1).name, "terrain");
}

// The text with the first `from` replaced by `to`.
std::string Swap(std::string text, const std::string& from, const std::string& to) {
  // A pattern that is not found fails the test and leaves the text as it was, so a case can't
  // quietly run on an unchanged map.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The text must not be empty, since its first character decides between the names mem.tmx and
// mem.tmj.
struct ErrorCase {
  const char* label;
  std::string text;
  const char* expected;  // after "mem.tmx: " or "mem.tmj: "
};

TEST(TiledFormats, BrokenDataNamesTheFileLayerAndField) {
  // One tile more and one tile fewer than the layer's six, to probe both sides of the size check.
  std::vector<uint32_t> seven = kGids, five = kGids;
  seven.push_back(1);
  five.pop_back();
  // Declares a compression without applying it, so the declared name and the real data can
  // disagree: "zlib as gzip" passes zlib bytes under the name gzip.
  auto b64 = [](const std::string& compression, const std::string& text) {
    return TmxMap(TmxLayer(" encoding=\"base64\"" + (compression.empty() ? "" : " compression=\"" + compression + "\""),
                           text));
  };
  std::string damagedZlib = Encoded(kGids, "zlib");
  // Swaps in another valid base64 character, so decoding the text still works and the damage
  // reaches zlib. Character 10 carries bits of bytes 7 and 8, counted from 0, which lie past the
  // two-byte zlib header.
  damagedZlib[10] = damagedZlib[10] == 'A' ? 'B' : 'A';
  std::string deep = R"(<objectgroup id="9" name="leaf"/>)";
  // Wraps the leaf in 40 groups. They share one name, so the expected message does not depend on
  // the level at which the reader gives up.
  for (int i = 0; i < 40; ++i) deep = "<group name=\"g\">" + deep + "</group>";

  // Positions in the messages follow from the 3x2 map. The flipped gid 2147483652 is 2^31 + 4,
  // tile 4 with Tiled's horizontal flip bit set; it is at index 4, so column 1, row 1. Columns and
  // rows count from 0, while "tile 3" in the CSV case counts from 1. The map is 32 px high, so the
  // allowed -48..80 reaches 48 px past either edge.
  const ErrorCase cases[] = {
      {"not xml", "<map width=\"3\"\n<layer/>", "not valid XML: Error parsing start element tag at line 2"},
      {"other root", "<world/>", "expected a <map> or <tileset> element at the top, got <world>"},
      {"tileset as map", R"(<tileset name="t" tilewidth="16" tileheight="16" tilecount="1"/>)",
       "field \"type\": expected \"map\", got \"tileset\""},
      {"width not a number", Swap(TmxMap(""), " width=\"3\"", " width=\"x\""),
       "field \"width\": expected int, got string"},
      {"isometric", Swap(TmxMap(""), "orthogonal", "isometric"),
       "field \"orientation\": only orthogonal maps are supported, got \"isometric\""},
      {"infinite", Swap(TmxMap(""), "infinite=\"0\"", "infinite=\"1\""),
       "field \"infinite\": infinite maps are not supported; untick Infinite in the map properties"},
      {"chunks", TmxMap(TmxLayer(" encoding=\"csv\"", R"(<chunk x="0" y="0" width="16" height="16">0</chunk>)")),
       "layer \"ground\": field \"chunks\": infinite maps are not supported"},
      {"image layer", TmxMap(R"(<imagelayer id="2" name="sky"><image source="sky.png"/></imagelayer>)"),
       "layer \"sky\": field \"type\": image layers are not supported; the level's backdrop is the map property "
       "\"backdrop\""},
      {"ellipse", TmxMap(R"(<objectgroup id="2" name="o"><object id="6" name="e" x="0" y="0"><ellipse/></object></objectgroup>)"),
       "object \"e\" (id 6): field \"ellipse\": ellipse objects are not supported; use a rectangle or a point"},
      {"polygon", TmxMap(R"(<objectgroup id="2" name="o"><object id="6" name="p" x="0" y="0"><polygon points="0,0 8,0"/></object></objectgroup>)"),
       "object \"p\" (id 6): field \"polygon\": polygon objects are not supported; use a rectangle or a point"},
      {"template", TmxMap(R"(<objectgroup id="2" name="o"><object id="3" name="a" template="coin.tx" x="0" y="0"/></objectgroup>)"),
       "object \"a\" (id 3): field \"template\": object templates are not supported; detach the template in Tiled"},
      {"object far away", TmxMap(R"(<objectgroup id="2" name="o"><object id="3" name="hero" x="8" y="4e10"/></objectgroup>)"),
       "object \"hero\" (id 3): field \"y\": 4e+10 px is outside the map (allowed -48..80)"},
      {"int property", TmxMap(R"(<properties><property name="Lives" type="int" value="three"/></properties>)"),
       "field \"Lives\": expected int, got string"},
      {"bool property", TmxMap(R"(<properties><property name="Night" type="bool" value="yes"/></properties>)"),
       "field \"Night\": expected bool, got string"},
      {"image collection", TmxMap(R"(<tileset firstgid="9" name="props" tilewidth="16" tileheight="16" tilecount="1"><tile id="0"><image source="a.png"/></tile></tileset>)"),
       "tileset \"props\": field \"image\": image-collection tilesets are not supported; use a tileset made from one "
       "image"},
      {"deep groups", TmxMap(deep), "layer \"g\": field \"layers\": groups are nested too deeply"},
      {"csv word", TmxMap(TmxLayer(" encoding=\"csv\"", "1,2,x,3,4,1")),
       "layer \"ground\": field \"data\": tile 3 is \"x\", not a gid (0 to 4294967295)"},
      {"csv short", TmxMap(TmxLayer(" encoding=\"csv\"", "1,2,0,3,4")),
       "layer \"ground\": field \"data\": has 5 tiles, expected 6"},
      {"csv long", TmxMap(TmxLayer(" encoding=\"csv\"", "1,2,0,3,4,1,1")),
       "layer \"ground\": field \"data\": has more than 6 tiles"},
      {"csv flipped", TmxMap(TmxLayer(" encoding=\"csv\"", "1,2,0,3,2147483652,1")),
       "layer \"ground\": field \"data\": flipped or rotated tiles are not supported (the tile at column 1, row 1)"},
      {"gid past tilesets", b64("zstd", Encoded({1, 2, 0, 3, 4, 5}, "zstd")),
       "layer \"ground\": field \"data\": gid 5 at column 2, row 1 is not in any tileset"},
      {"not base64", b64("", "AAAA$AAA"),
       "layer \"ground\": field \"data\": base64 text has a character that is not base64 at offset 5"},
      {"base64 short", b64("", Encoded(five, "")), "layer \"ground\": field \"data\": has 5 tiles, expected 6"},
      {"base64 long", b64("", Encoded(seven, "")),
       "layer \"ground\": field \"data\": holds more than the layer's 6 tiles"},
      {"zlib damaged", b64("zlib", damagedZlib), "layer \"ground\": field \"compression\": zlib data is damaged or cut short"},
      {"zlib long", b64("zlib", Encoded(seven, "zlib")),
       "layer \"ground\": field \"compression\": zlib data holds more than the layer's 6 tiles"},
      {"zlib as gzip", b64("gzip", Encoded(kGids, "zlib")),
       "layer \"ground\": field \"compression\": gzip data is damaged or cut short"},
      {"gzip short", b64("gzip", Encoded(five, "gzip")), "layer \"ground\": field \"compression\": has 5 tiles, expected 6"},
      {"zstd long", b64("zstd", Encoded(seven, "zstd")),
       "layer \"ground\": field \"compression\": zstd data holds more than the layer's 6 tiles"},
      {"zstd damaged", b64("zstd", Encoded(kGids, "zlib")),
       "layer \"ground\": field \"compression\": zstd data is damaged (Unknown frame descriptor)"},
      {"unknown compression", b64("lz4", Encoded(kGids, "")),
       "layer \"ground\": field \"compression\": unknown compression \"lz4\" (Tiled saves zlib, gzip or zstd)"},
      {"json csv compressed", JsonMap(R"("compression":"gzip","data":[1,2,0,3,4,1])"),
       "layer \"ground\": field \"compression\": CSV tile data is never compressed"},
      {"json base64 number", JsonMap(R"("encoding":"base64","data":5)"),
       "layer \"ground\": field \"data\": expected string, got int"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = c.text[0] == '<' ? "mem.tmx" : "mem.tmj";
    TiledResult r = Parse(c.text, name);
    ASSERT_FALSE(r.Ok());
    // Only the start of the message is compared: the name, two characters for ": ", and the length
    // of the expected text. Words after that are ignored, while a message that is too short still
    // fails.
    const std::string got = r.error.What();
    // zlib's own words for the damage may follow in brackets.
    EXPECT_EQ(got.substr(0, name.size() + 2 + std::string(c.expected).size()), name + ": " + c.expected) << got;
  }
}

// A map's tileset is read only from a regular file inside the map's folder,
// links followed: a link that leads out of it, or a folder, is refused.
TEST(TiledFormats, ExternalTilesetStaysARegularFileInsideTheMapsFolder) {
  const fs::path root = fs::path(testing::TempDir()) / "tazu-tileset-links";
  // Clears what an interrupted run may have left behind; create_symlink throws when the link
  // already exists.
  fs::remove_all(root);
  // folder.tsx is a directory in spite of its extension. Creating it also creates levels/sets,
  // which the files and links below need.
  fs::create_directories(root / "levels/sets/folder.tsx");
  const std::string tileset =
      R"(<tileset name="t" tilewidth="16" tileheight="16" tilecount="4"><tile id="1" type="Crate"/></tileset>)";
  // The file outside holds the same valid tileset as the one inside, so its content can't be the
  // reason for refusing it.
  std::ofstream(root / "outside.tsx") << tileset;
  std::ofstream(root / "levels/sets/inside.tsx") << tileset;
  fs::create_symlink(root / "outside.tsx", root / "levels/sets/away.tsx");
  // A relative link target is resolved from the folder the link is in, so this one leads to
  // levels/sets/inside.tsx and stays within the map's folder.
  fs::create_symlink("inside.tsx", root / "levels/sets/near.tsx");
  struct Case {
    const char* source;
    bool loads;
  };
  for (const Case& c : {Case{"sets/inside.tsx", true}, Case{"sets/near.tsx", true}, Case{"sets/away.tsx", false},
                        Case{"sets/folder.tsx", false}}) {
    SCOPED_TRACE(c.source);
    const fs::path map = root / "levels" / "map.tmx";
    // Each case overwrites the same map. The temporary stream closes at the end of this statement,
    // so the text is on file before the map is loaded.
    std::ofstream(map) << TmxMap(std::string(R"( <tileset firstgid="5" source=")") + c.source + "\"/>");
    TiledResult r = LoadTiledMap(map.string());
    EXPECT_EQ(r.Ok(), c.loads) << r.error.What();
    if (r.Ok()) {
      // Index 0 is the tileset TmxMap always writes; index 1 is the external one. Finding its
      // Crate tile shows that the file's content was read, not just its name accepted.
      EXPECT_EQ(r.map->tilesets.at(1).tiles.at(1).type, "Crate");
    } else {
      // The link leading out and the folder must both fail at the source field, so an unrelated
      // error does not count as a refusal.
      EXPECT_NE(r.error.What().find("field \"source\": cannot read tileset"), std::string::npos) << r.error.What();
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tz
