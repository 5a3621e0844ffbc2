/*
 * Loads small text definitions of palettes, sprites and recolors into a SpriteBank and checks the
 * pixels, pivots, points and log lines that result. LoadText parses a string under a made-up file
 * name, Find looks a sprite up by name, and At reads one pixel. Where messages matter, a
 * LogCapture is in place before the load, and the expected text combines the file name passed in
 * with a line number counted from 1. A bank keeps its palettes and sprites between loads, so cases
 * with several files depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/render/SpriteBank.h"

namespace tz {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
// Equals #0a141e80 from kGood: 0x0a is 10, 0x14 is 20, 0x1e is 30, and the last pair, 0x80, is the
// alpha 128.
constexpr Color kGhost{10, 20, 30, 128};

// Shared by several tests, so changes here reach them all. It mixes in comments, a blank line
// inside the palette and upper-case hex digits to show that none of these disturb parsing. The dot
// has no palette entry and still works, as the transparent pixel. The text is exactly 20 lines
// long, and the last test counts on that when it expects its appended line to be number 21.
const char* kGood = R"(# hero art
palette hero
r #ff0000
b #0000FF

g #0a141e80
end

sprite hero_idle 3 2 pivot 1 2
r.b
# a comment between rows
bgr
point hand 2 0
point foot 1 1
end

sprite plain 2 2
rr
..
end
)";

TEST(SpriteBank, ParsesPixelsPivotPointsAndDefaults) {
  LogCapture log;
  SpriteBank bank;
  EXPECT_TRUE(bank.LoadText(kGood, "hero.txt"));
  // The return value alone would not reveal a warning, since LoadText still returns true after
  // one.
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(bank.Names(), (std::vector<std::string>{"hero_idle", "plain"}));

  const Sprite* s = bank.Find("hero_idle");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 3);
  EXPECT_EQ(s->h, 2);
  EXPECT_EQ(s->pivotX, 1);
  EXPECT_EQ(s->pivotY, 2);
  EXPECT_EQ(s->At(0, 0), kRed);
  EXPECT_EQ(s->At(1, 0), Color::Transparent());
  // At takes the column first, then the row: (2, 0) is the third character of "r.b", and (0, 1)
  // below is the first of "bgr". The comment line between the rows does not count as a row.
  EXPECT_EQ(s->At(2, 0), kBlue);
  EXPECT_EQ(s->At(0, 1), kBlue);
  EXPECT_EQ(s->At(1, 1), kGhost);
  ASSERT_NE(s->FindPoint("hand"), nullptr);
  EXPECT_EQ(s->FindPoint("hand")->x, 2);
  EXPECT_EQ(s->FindPoint("foot")->y, 1);
  EXPECT_EQ(s->FindPoint("head"), nullptr);

  // No palette named: uses the file's latest one. No pivot: bottom centre.
  const Sprite* p = bank.Find("plain");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->pivotX, 1);
  // The default y is the height, not the index of the last row: a 2x2 sprite gets the pivot (1,
  // 2), on its bottom edge.
  EXPECT_EQ(p->pivotY, 2);
  EXPECT_EQ(p->At(1, 0), kRed);
  EXPECT_EQ(bank.Find("nope"), nullptr);
}

// The offset is the point minus the pivot, and flipping negates only x. With hand at (2, 0) and
// the pivot at (1, 2), the normal offset is (1, -2) and the flipped one is (-1, -2).
TEST(SpriteBank, PointOffsetMirrorsWithFlip) {
  SpriteBank bank;
  ASSERT_TRUE(bank.LoadText(kGood, "hero.txt"));
  const Sprite& s = *bank.Find("hero_idle");
  auto normal = s.PointOffset(*s.FindPoint("hand"), false);
  auto flipped = s.PointOffset(*s.FindPoint("hand"), true);
  EXPECT_EQ(normal.x, 1);
  EXPECT_EQ(flipped.x, -1);
  EXPECT_EQ(normal.y, -2);
  EXPECT_EQ(flipped.y, -2);
}

TEST(SpriteBank, PalettesResolveAtEndOfFileAndAcrossFiles) {
  LogCapture log;
  SpriteBank bank;
  // Palette declared after the sprite that names it.
  EXPECT_TRUE(bank.LoadText("sprite early 1 1 palette late\nx\nend\npalette late\nx #00ff00\nend\n", "a.txt"));
  // A later file uses the palette from the earlier one.
  EXPECT_TRUE(bank.LoadText("sprite reuse 1 1 palette late\nx\nend\n", "b.txt"));
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_NE(bank.Find("early"), nullptr);
  EXPECT_EQ(bank.Find("early")->At(0, 0), Color(0, 255, 0));
  ASSERT_NE(bank.Find("reuse"), nullptr);
  EXPECT_EQ(bank.Find("reuse")->At(0, 0), Color(0, 255, 0));
}

// Palette names may resolve late, but the default palette is fixed by position. Both palettes
// define x, so if the default were picked at the end of the file, s1 would turn blue like s2.
TEST(SpriteBank, SpriteWithoutPaletteUsesMostRecentBeforeIt) {
  SpriteBank bank;
  ASSERT_TRUE(bank.LoadText(
      "palette one\nx #ff0000\nend\nsprite s1 1 1\nx\nend\n"
      "palette two\nx #0000ff\nend\nsprite s2 1 1\nx\nend\n",
      "p.txt"));
  EXPECT_EQ(bank.Find("s1")->At(0, 0), kRed);
  EXPECT_EQ(bank.Find("s2")->At(0, 0), kBlue);
}

// Mappings go by the character drawn in the base, not by its colour. In hero_alt, r becomes green
// and b becomes white. hero_alt2 starts from that result and changes only g, so its pixel (0, 0)
// is still the green it inherited while (1, 1) turns black.
TEST(SpriteBank, RecolorCopiesShapeAndMapsCharacters) {
  LogCapture log;
  SpriteBank bank;
  ASSERT_TRUE(bank.LoadText(kGood, "hero.txt"));
  // Recolor may name a base from an earlier file, and chain on another recolor.
  EXPECT_TRUE(bank.LoadText("recolor hero_alt hero_idle r=#00ff00 b=#ffffff\n"
                            "recolor hero_alt2 hero_alt g=#000000\n",
                            "alt.txt"));
  EXPECT_TRUE(log.Lines().empty());
  const Sprite* base = bank.Find("hero_idle");
  const Sprite* alt = bank.Find("hero_alt");
  const Sprite* alt2 = bank.Find("hero_alt2");
  ASSERT_NE(alt, nullptr);
  ASSERT_NE(alt2, nullptr);
  EXPECT_EQ(alt->name, "hero_alt");
  EXPECT_EQ(alt->w, base->w);
  EXPECT_EQ(alt->pivotX, base->pivotX);
  EXPECT_EQ(alt->pivotY, base->pivotY);
  EXPECT_NE(alt->FindPoint("hand"), nullptr);
  EXPECT_EQ(alt->At(0, 0), Color(0, 255, 0));
  EXPECT_EQ(alt->At(1, 0), Color::Transparent());
  EXPECT_EQ(alt->At(2, 0), Color::White());
  EXPECT_EQ(alt->At(1, 1), kGhost);  // unmapped character keeps its colour
  EXPECT_EQ(alt2->At(1, 1), Color::Black());
  EXPECT_EQ(alt2->At(0, 0), Color(0, 255, 0));
  EXPECT_EQ(base->At(0, 0), kRed);  // base untouched
}

struct BadCase {
  const char* label;
  const char* text;
  const char* message;  // expected inside the logged error
  int line;
};

// Holds no state of its own; it only lets the test below run once per BadCase.
class SpriteBankErrors : public ::testing::TestWithParam<BadCase> {};

// Each bad definition is logged with file and line, skipped, and the good
// sprite after it still loads.
TEST_P(SpriteBankErrors, LogsAndSkips) {
  const BadCase& c = GetParam();
  // Each case text must end in a newline, or its last line would run into the header of ok. That
  // header names palette p outright, because a case may declare another palette, such as the
  // broken q, which would otherwise become the default.
  const std::string text = std::string("palette p\nx #ff0000\nend\n") + c.text + "sprite ok 1 1 palette p\nx\nend\n";
  LogCapture log;
  SpriteBank bank;
  EXPECT_FALSE(bank.LoadText(text, "bad.txt"));
  EXPECT_NE(bank.Find("ok"), nullptr) << c.label;
  EXPECT_EQ(bank.Find("bad"), nullptr) << c.label;
  const std::string where = "error: bad.txt:" + std::to_string(c.line) + ": ";
  bool found = false;
  // Scans all the lines rather than the first, so a case still passes when one mistake leads to
  // further messages.
  for (const std::string& l : log.Lines()) found |= l.starts_with(where) && l.find(c.message) != std::string::npos;
  EXPECT_TRUE(found) << c.label << ": expected '" << where << "..." << c.message << "'";
  EXPECT_GE(bank.ErrorCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBankErrors,
    ::testing::Values(BadCase{"row too wide", "sprite bad 2 2\nxx\nxxx\nend\n", "row has 3 characters, expected 2", 6},
                      BadCase{"row too narrow", "sprite bad 2 1\nx\nend\n", "row has 1 characters", 5},
                      BadCase{"too few rows", "sprite bad 1 3\nx\nend\n", "has 1 rows, expected 3", 6},
                      BadCase{"too many rows", "sprite bad 1 1\nx\nx\nend\n", "expected 'point' or 'end'", 6},
                      BadCase{"unknown char", "sprite bad 2 1\nxq\nend\n", "character 'q' is not in palette 'p'", 5},
                      BadCase{"unknown palette", "sprite bad 1 1 palette zz\nx\nend\n", "unknown palette 'zz'", 4},
                      BadCase{"missing end", "sprite bad 1 1\nx\n", "sprite 'bad': missing 'end'", 4},
                      BadCase{"bad size", "sprite bad 0 x\nx\nend\n", "bad size", 4},
                      BadCase{"bad header word", "sprite bad 1 1 pivto 0 0\nx\nend\n", "unexpected 'pivto'", 4},
                      BadCase{"bad point", "sprite bad 1 1\nx\npoint hand one 2\nend\n", "expected 'point <name> <x> <y>'", 6},
                      BadCase{"duplicate", "sprite ok 1 1\nx\nend\n", "duplicate sprite name 'ok'", 7},
                      BadCase{"recolor unknown base", "recolor bad nothing x=#ffffff\n", "unknown base sprite 'nothing'", 4},
                      BadCase{"recolor bad mapping", "recolor bad ok x#ffffff\n", "bad mapping 'x#ffffff'", 4},
                      BadCase{"recolor too short", "recolor bad\n", "expected 'recolor <new> <base>", 4},
                      BadCase{"bad palette entry", "palette q\nx red\nend\nsprite bad 1 1 palette q\nx\nend\n",
                              "expected '<char> <#rrggbb>'", 5},
                      BadCase{"stray keyword", "sprit bad 1 1\n", "unknown keyword 'sprit'", 4}),
    [](const auto& info) {
      std::string n = info.param.label;
      // Test names may hold only letters, digits and underscores, so "row too wide" becomes
      // row_too_wide. Labels must stay distinct after this replacement. The cast is needed because
      // isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SpriteBank, DuplicateKeepsFirstDefinition) {
  SpriteBank bank;
  LogCapture log;
  bank.LoadText("palette p\nx #ff0000\ny #0000ff\nend\nsprite a 1 1\nx\nend\n", "one.txt");
  // The second definition draws y, which is blue, so the red pixel checked below proves that it
  // did not replace the first.
  EXPECT_FALSE(bank.LoadText("sprite a 1 1 palette p\ny\nend\n", "two.txt"));
  EXPECT_TRUE(log.Contains("two.txt:1: duplicate sprite name 'a' (first defined at one.txt:5)"));
  EXPECT_EQ(bank.Find("a")->At(0, 0), kRed);
}

TEST(SpriteBank, MissingEndBeforeNextHeaderStillLoadsTheNextSprite) {
  SpriteBank bank;
  LogCapture log;
  // A new header closes whatever block is still open, and the error points at the line that opened
  // it. The unfinished palette keeps its entries, since b names no palette and still comes out
  // red, whereas the unfinished sprite a is dropped.
  EXPECT_FALSE(bank.LoadText("palette p\nx #ff0000\nsprite a 1 1\nx\nsprite b 1 1\nx\nend\n", "m.txt"));
  EXPECT_TRUE(log.Contains("m.txt:1: palette 'p' is missing 'end'"));
  EXPECT_TRUE(log.Contains("m.txt:3: sprite 'a': missing 'end'"));
  EXPECT_EQ(bank.Find("a"), nullptr);
  ASSERT_NE(bank.Find("b"), nullptr);
  EXPECT_EQ(bank.Find("b")->At(0, 0), kRed);
}

TEST(SpriteBank, GarbageInputNeverCrashes) {
  SpriteBank bank;
  LogCapture log;
  const char* inputs[] = {"", "end\nend\n", "sprite", "sprite a 99999 1\n", "palette\n", "recolor a\n",
                          "palette p\n\xff\xfe #ff0000\nend\nsprite a 1 1\n\xff\nend\n",
                          "sprite a 2 2\n\xc3\xb1\xc3\xb1\nzz\nend\n", "palette p\nx #ff\n"};
  // Return values are ignored here; what counts is that every input is survived and none leaves a
  // sprite behind. All inputs go into the same bank, so palettes kept from one could be seen by
  // the next.
  for (const char* in : inputs) bank.LoadText(in, "junk.txt");
  EXPECT_EQ(bank.Size(), 0u);
}

TEST(SpriteBank, LoadDirReadsTxtFilesInSortedOrder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's files, and
  // the removal clears anything left under the same name.
  const fs::path dir = fs::temp_directory_path() / ("tazu_sprites_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // LoadDir reads it.
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  // b_user.txt relies on the palette from a_pal.txt, which sorts first.
  write("b_user.txt", "sprite user 1 1 palette shared\nx\nend\n");
  write("a_pal.txt", "palette shared\nx #123456\nend\n");
  write("notes.md", "sprite ignored 1 1\nx\nend\n");
  SpriteBank bank;
  LogCapture log;
  EXPECT_TRUE(bank.LoadDir(dir.string()));
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_NE(bank.Find("user"), nullptr);
  EXPECT_EQ(bank.Find("user")->At(0, 0), Color(0x12, 0x34, 0x56));
  EXPECT_EQ(bank.Find("ignored"), nullptr);
  fs::remove_all(dir);

  // The directory itself is gone by now, so neither path exists; both loaders must report that by
  // returning false.
  EXPECT_FALSE(bank.LoadDir((dir / "missing").string()));
  EXPECT_FALSE(bank.LoadFile((dir / "missing.txt").string()));
}

// Every sprite file shipped with the game must load without errors.
TEST(SpriteBank, ShippedSpritesLoadCleanly) {
  LogCapture log;
  SpriteBank bank;
  bank.LoadDir(std::string(TAZU_ASSET_DIR) + "/sprites");
  // Only lines with the error prefix fail the test, so warnings are tolerated. ADD_FAILURE does
  // not stop the loop, which lets one run list every bad line.
  for (const std::string& line : log.Lines())
    if (line.starts_with("error: ")) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// A recolor with nothing to map is legal: it logs a warning, LoadText still returns true, and the
// new sprite has the same pixels as its base.
TEST(SpriteBank, RecolorWithoutMappingsIsAWarnedCopy) {
  LogCapture log;
  SpriteBank bank;
  EXPECT_TRUE(bank.LoadText(std::string(kGood) + "recolor hero_copy hero_idle\n", "hero.txt"));
  EXPECT_TRUE(log.Contains("warning: hero.txt:21: recolor 'hero_copy' maps no colours"));
  ASSERT_NE(bank.Find("hero_copy"), nullptr);
  EXPECT_EQ(bank.Find("hero_copy")->pixels, bank.Find("hero_idle")->pixels);
}

}  // namespace
}  // namespace tz
