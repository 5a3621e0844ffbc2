// Typed reads of custom properties, and the errors the object factory will
// show for missing or mistyped fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/tiled/PropertyReader.h"

namespace tz {
namespace {

// Absolute path of the fixture map. The loader keeps it in the map and the reader puts it in front
// of each error, so the expected messages below are built from it too.
std::string MapPath() { return std::string(TAZU_SOURCE_DIR) + "/tests/scenes/tiled/data/good.tmj"; }

// Loads good.tmj afresh for each test and keeps its coin object, id 12, as the usual subject to
// read from.
class PropertyReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TiledResult r = LoadTiledMap(MapPath());
    ASSERT_TRUE(r.Ok()) << r.error.What();
    // The map is moved into the fixture before the lookup, so that _coin points into the map that
    // lives as long as the test and not into the local result.
    _map = std::move(*r.map);
    _coin = _map.FindObject(12);
    ASSERT_NE(_coin, nullptr);
  }
  TiledMap _map;
  // Not owned: it points into _map and is valid only while that map is neither replaced nor
  // destroyed.
  const TiledObject* _coin = nullptr;
};

// The coin carries seven properties and this test reads each of them at least once, which is why
// Unknown is empty at the end.
TEST_F(PropertyReaderTest, ReadsEachType) {
  PropertyReader r(_map, *_coin);
  EXPECT_EQ(r.Int("PointsToAdd"), 5);
  EXPECT_FLOAT_EQ(r.Float("Speed"), 1.5f);
  EXPECT_FLOAT_EQ(r.Float("PointsToAdd"), 5.0f) << "an int is a fine float";
  EXPECT_TRUE(r.Bool("Magnet"));
  EXPECT_EQ(r.String("Sprite"), "coin");
  EXPECT_EQ(r.String("Label"), "gold");
  EXPECT_EQ(r.String("Tint"), "#ffff0000") << "colors read as text";
  EXPECT_EQ(r.ObjectRef("Target"), 13);
  // An object reference is just an id. The reader returns 13, and the map turns that into the
  // object named spawn.
  EXPECT_EQ(_map.FindObject(r.ObjectRef("Target"))->name, "spawn");
  EXPECT_TRUE(r.Unknown().empty());
}

TEST_F(PropertyReaderTest, OrVariantsFallBackOnlyWhenAbsent) {
  PropertyReader r(_map, *_coin);
  EXPECT_EQ(r.IntOr("PointsToAdd", 1), 5);
  EXPECT_EQ(r.IntOr("Lives", 7), 7);
  // The optional bounds are inclusive: 5 passes in 0..5, while the error table below has the same
  // 5 refused by 0..4 and by 6..9.
  EXPECT_EQ(r.IntOr("PointsToAdd", 1, 0, 5), 5);
  EXPECT_EQ(r.IntOr("Lives", 7, 0, 9), 7);
  EXPECT_FLOAT_EQ(r.FloatOr("Speed", 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(r.FloatOr("Drag", 0.25f), 0.25f);
  EXPECT_TRUE(r.BoolOr("Magnet", false));
  EXPECT_TRUE(r.BoolOr("Hidden", true));
  EXPECT_EQ(r.StringOr("Sprite", "x"), "coin");
  EXPECT_EQ(r.StringOr("Sound", "ding"), "ding");
  EXPECT_EQ(r.ObjectRefOr("Target", 0), 13);
  EXPECT_EQ(r.ObjectRefOr("Next", 0), 0);
  EXPECT_TRUE(r.Has("Tint"));
  EXPECT_FALSE(r.Has("Nope"));
  // Reads through the Or variants count as well, so of the seven properties only Label is left
  // untouched.
  EXPECT_EQ(r.Unknown(), std::vector<std::string>{"Label"}) << "Has counts as read";
}

TEST_F(PropertyReaderTest, ListsPropertiesNeverRead) {
  PropertyReader r(_map, *_coin);
  // The names come back in alphabetical order. Asking for them does not mark them as read, so the
  // list can be taken again after more reads.
  EXPECT_EQ(r.Unknown(), (std::vector<std::string>{"Label", "Magnet", "PointsToAdd", "Speed", "Sprite", "Target",
                                                   "Tint"}));
  r.Int("PointsToAdd");
  r.StringOr("Sprite", "");
  r.IntOr("Missing", 0);  // absent names never show up
  EXPECT_EQ(r.Unknown(), (std::vector<std::string>{"Label", "Magnet", "Speed", "Target", "Tint"}));
}

// Each row makes one bad read and gives the text after the file and object prefix. The only
// conversion allowed is int to float: Int refuses the float Speed, and Float refuses the bool
// Magnet. The Or variants raise the same errors when the property is present with a wrong type or
// range, so a default does not hide a mistake in the map.
TEST_F(PropertyReaderTest, FailsNamingFileObjectAndField) {
  struct Case {
    const char* label;
    std::function<void(PropertyReader&)> read;
    const char* expected;  // after "<file>: object "coin" (id 12): "
  };
  const Case cases[] = {
      {"int from string", [](PropertyReader& r) { r.Int("Sprite"); }, "field \"Sprite\": expected int, got string"},
      {"missing int", [](PropertyReader& r) { r.Int("Lives"); }, "field \"Lives\": missing (expected int)"},
      {"missing float", [](PropertyReader& r) { r.Float("Drag"); }, "field \"Drag\": missing (expected float)"},
      {"missing bool", [](PropertyReader& r) { r.Bool("On"); }, "field \"On\": missing (expected bool)"},
      {"missing string", [](PropertyReader& r) { r.String("Name"); }, "field \"Name\": missing (expected string)"},
      {"missing object", [](PropertyReader& r) { r.ObjectRef("T"); }, "field \"T\": missing (expected object)"},
      {"int from float", [](PropertyReader& r) { r.Int("Speed"); }, "field \"Speed\": expected int, got float"},
      {"float from bool", [](PropertyReader& r) { r.Float("Magnet"); }, "field \"Magnet\": expected float, got bool"},
      {"bool from int", [](PropertyReader& r) { r.Bool("PointsToAdd"); },
       "field \"PointsToAdd\": expected bool, got int"},
      {"string from int", [](PropertyReader& r) { r.String("PointsToAdd"); },
       "field \"PointsToAdd\": expected string, got int"},
      {"object from int", [](PropertyReader& r) { r.ObjectRef("PointsToAdd"); },
       "field \"PointsToAdd\": expected object, got int"},
      {"int from object", [](PropertyReader& r) { r.Int("Target"); }, "field \"Target\": expected int, got object"},
      {"or with wrong type", [](PropertyReader& r) { r.IntOr("Sprite", 1); },
       "field \"Sprite\": expected int, got string"},
      {"float-or from string", [](PropertyReader& r) { r.FloatOr("Sprite", 1); },
       "field \"Sprite\": expected float, got string"},
      {"bool-or from color", [](PropertyReader& r) { r.BoolOr("Tint", true); },
       "field \"Tint\": expected bool, got color"},
      {"string-or from bool", [](PropertyReader& r) { r.StringOr("Magnet", ""); },
       "field \"Magnet\": expected string, got bool"},
      {"object-or from string", [](PropertyReader& r) { r.ObjectRefOr("Label", 0); },
       "field \"Label\": expected object, got string"},
      {"int above its range", [](PropertyReader& r) { r.IntOr("PointsToAdd", 1, 0, 4); },
       "field \"PointsToAdd\": 5 is out of range 0..4"},
      {"int below its range", [](PropertyReader& r) { r.IntOr("PointsToAdd", 1, 6, 9); },
       "field \"PointsToAdd\": 5 is out of range 6..9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new reader per row keeps the record of read names from one case out of the next.
    PropertyReader r(_map, *_coin);
    try {
      c.read(r);
      // ADD_FAILURE records the missing error and lets the loop go on, where FAIL would return
      // from the test and skip the remaining rows.
      ADD_FAILURE() << "no error";
    } catch (const MapError& e) {
      EXPECT_EQ(e.What(), MapPath() + ": object \"coin\" (id 12): " + c.expected);
      // The same facts are also held as separate fields, so a caller can use the id or name
      // without parsing the message.
      EXPECT_EQ(e.file, MapPath());
      EXPECT_EQ(e.objectId, 12);
      EXPECT_EQ(e.objectName, "coin");
    }
  }
}

// Code that knows only std::exception must get the full message as well, with file, object and
// field.
TEST_F(PropertyReaderTest, ErrorIsAStdException) {
  PropertyReader r(_map, *_coin);
  try {
    r.Int("Sprite");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()),
              MapPath() + ": object \"coin\" (id 12): field \"Sprite\": expected int, got string");
  }
}

TEST_F(PropertyReaderTest, ReadsMapProperties) {
  // Without an object the reader serves the map's own properties, and its errors leave out the
  // object part.
  PropertyReader r(_map);
  EXPECT_EQ(r.Int("Lives"), 3);
  EXPECT_FLOAT_EQ(r.Float("Gravity"), 9.8f);
  EXPECT_EQ(r.String("Music"), "music/level1.ogg") << "file properties read as text";
  EXPECT_FALSE(r.Bool("Night"));
  // Checked before the failing read below; by now all four map properties have been read.
  EXPECT_TRUE(r.Unknown().empty());
  try {
    r.Int("Coins");
    FAIL() << "no error";
  } catch (const MapError& e) {
    EXPECT_FALSE(e.hasObject);
    EXPECT_EQ(e.What(), MapPath() + ": field \"Coins\": missing (expected int)");
  }
}

// Object 15 has an empty name, so the message drops the quoted name and identifies it by id alone.
TEST_F(PropertyReaderTest, UnnamedObjectIsNamedById) {
  PropertyReader r(_map, _map.FindObject(15));
  EXPECT_THROW(
      {
        try {
          r.String("Sprite");
        } catch (const MapError& e) {
          EXPECT_EQ(e.What(), MapPath() + ": object (id 15): field \"Sprite\": missing (expected string)");
          // Thrown again so that EXPECT_THROW sees it; if the inner catch swallowed it, the macro
          // would report that nothing was thrown.
          throw;
        }
      },
      MapError);
}

// Built by hand, without a file, to hold values wider than an int. Properties store 64-bit
// integers, and the narrowing to int happens in the reader, so that is where the range must be
// checked.
TEST(PropertyReaderRange, IntsThatDoNotFitAreErrors) {
  TiledMap map;
  map.file = "m.tmj";
  TiledObject o;
  o.id = 4;
  o.name = "big";
  Property big;
  big.type = PropertyType::Int;
  // 2 to the 40th is 1099511627776, far above the 32-bit int maximum of 2147483647. As a power of
  // two it is still exact as a float, so Float accepts it.
  big.integer = int64_t{1} << 40;
  o.properties["Big"] = big;
  Property ref;
  ref.type = PropertyType::Object;
  ref.integer = int64_t{1} << 40;
  o.properties["Ref"] = ref;
  PropertyReader r(map, o);
  EXPECT_FLOAT_EQ(r.Float("Big"), static_cast<float>(int64_t{1} << 40));
  try {
    r.Int("Big");
    FAIL() << "no error";
  } catch (const MapError& e) {
    EXPECT_EQ(e.What(), "m.tmj: object \"big\" (id 4): field \"Big\": int 1099511627776 is out of range");
  }
  // Object ids get the same range check as ints, and IntOr reports the overflow instead of
  // returning its default.
  EXPECT_THROW(r.ObjectRef("Ref"), MapError);
  EXPECT_THROW(r.IntOr("Big", 0), MapError);
}

}  // namespace
}  // namespace tz
