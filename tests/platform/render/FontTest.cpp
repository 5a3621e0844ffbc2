#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Font.h"
#include "platform/render/Utf8.h"

namespace tz {
namespace {

constexpr Color kBg{0, 0, 0, 255};
constexpr Color kInk{255, 255, 255, 255};

// Height 3: 'A' is 2 wide, 'ñ' 1 wide, space 1 wide.
const char* kTinyFont =
    "font tiny height 3\n"
    "glyph A 2\n##\n#.\n.#\nend\n"
    "glyph ñ 1\n#\n.\n#\nend\n"
    "glyph space 1\n.\n.\n.\nend\n";

// Any colour other than kBg counts as ink, so the picture compares shapes and not shades.
std::vector<std::string> Dump(const Bitmap& img) {
  std::vector<std::string> out;
  for (int y = 0; y < img.Height(); ++y) {
    std::string row;
    for (int x = 0; x < img.Width(); ++x) row += img.Get(x, y) == kBg ? '.' : '#';
    out.push_back(row);
  }
  return out;
}

using Rows = std::vector<std::string>;

TEST(Utf8, DecodesValidAndReplacesInvalidSequences) {
  struct Case {
    const char* label;
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = kReplacementChar;
  // Each byte of a broken sequence becomes its own replacement, and decoding resumes at the next
  // byte: E2 82 before 'b' gives two replacements and then the 'b'. Literals such as "\x80" "a"
  // are split because a hex escape would otherwise take the following 'a' as another digit.
  const Case cases[] = {
      {"ascii", "Az~", U"Az~"},
      {"spanish", "\xc2\xbfQu\xc3\xa9?", U"¿Qué?"},
      {"three and four bytes", "\xc3\x97\xe2\x82\xac\xf0\x9f\x98\x80", U"×€\U0001F600"},
      {"lone continuation", "\x80" "a", {R, U'a'}},
      {"invalid lead", "\xff\xfe", {R, R}},
      {"truncated at end", "a\xc3", {U'a', R}},
      {"truncated before ascii", "\xe2\x82" "b", {R, R, U'b'}},
      {"overlong slash", "\xc0\xaf", {R, R}},
      {"overlong three byte", "\xe0\x80\x80", {R, R, R}},
      {"surrogate", "\xed\xa0\x80", {R, R, R}},
      {"above max", "\xf4\x90\x80\x80", {R, R, R, R}},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8All(c.bytes), c.expected) << c.label;

  // The opposite direction: code points of one, two and four bytes are encoded and compared with
  // the literal's own bytes.
  std::string round;
  for (char32_t cp : std::u32string(U"ñÑ¿¡×·\U0001F600a")) AppendUtf8(round, cp);
  EXPECT_EQ(round, "ñÑ¿¡×·\U0001F600a");
}

TEST(Font, TinyFontMeasureAndDraw) {
  Font font;
  LogCapture log;
  ASSERT_TRUE(font.LoadText(kTinyFont, "tiny.txt"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(font.Name(), "tiny");
  EXPECT_EQ(font.Height(), 3);
  // A line is the glyph height plus one blank row, 3 + 1 = 4, and the scale multiplies both parts.
  EXPECT_EQ(font.LineHeight(), 4);
  EXPECT_EQ(font.LineHeight(2), 8);

  EXPECT_EQ(font.Measure(""), 0);
  EXPECT_EQ(font.Measure("A"), 2);
  EXPECT_EQ(font.Measure("ñ"), 1);  // two bytes, one glyph
  EXPECT_EQ(font.Measure("Añ A"), 2 + 1 + 1 + 1 + 1 + 1 + 2);
  EXPECT_EQ(font.Measure("A\nAñA"), 7);  // widest line
  // Scaling covers the spacing too: (2 + 1 + 1) * 3 = 12.
  EXPECT_EQ(font.Measure("Añ", 3), 12);
  // The last line adds no blank row below it: 4 + 3 = 7.
  EXPECT_EQ(font.MeasureHeight("A\nA"), 7);

  Bitmap img(8, 8, kBg);
  Painter p(img);
  font.Draw(p, 1, 1, "Añ\nñ", kInk);
  // 'A' covers columns 1 and 2, column 3 is spacing and 'ñ' sits in column 4. The newline returns
  // to x = 1 and moves down by LineHeight, so the second 'ñ' starts at y = 5.
  EXPECT_EQ(Dump(img), (Rows{"........", ".##.#...", ".#......", "..#.#...", "........", ".#......",
                             "........", ".#......"}));
}

TEST(Font, ScaledDrawDoublesEveryPixel) {
  Font font;
  ASSERT_TRUE(font.LoadText(kTinyFont, "tiny.txt"));
  Bitmap img(5, 6, kBg);
  Painter p(img);
  font.Draw(p, 0, 0, "A", kInk, 2);
  // The 2x3 glyph becomes 4x6, which leaves column 4 as untouched background.
  EXPECT_EQ(Dump(img), (Rows{"####.", "####.", "##...", "##...", "..##.", "..##."}));
}

TEST(Font, UnknownAndInvalidCharactersDrawABox) {
  Font font;
  ASSERT_TRUE(font.LoadText(kTinyFont, "tiny.txt"));
  // Each unknown character or invalid byte is one 4-wide box.
  EXPECT_EQ(font.Measure("?"), 4);
  EXPECT_EQ(font.Measure("A\xff" "A"), 2 + 1 + 4 + 1 + 2);
  // A cut-off three-byte sequence counts as two invalid bytes, so it measures as two boxes with
  // one spacing column between them.
  EXPECT_EQ(font.Measure("\xe2\x82"), 4 + 1 + 4);
  Bitmap img(12, 4, kBg);
  Painter p(img);
  font.Draw(p, 0, 0, "A\xc3", kInk);
  // The box sits right after the glyph and spacing.
  int boxInk = 0;
  // 'A' takes columns 0 and 1 and spacing takes column 2, so the box must lie in columns 3 to 6.
  // Column 7 is checked below to show that it is no wider than measured.
  for (int y = 0; y < 4; ++y)
    for (int x = 3; x < 7; ++x) boxInk += img.Get(x, y) != kBg;
  EXPECT_GT(boxInk, 0);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(img.Get(7, y), kBg);
}

TEST(Font, DrawAlignedPositionsEachLine) {
  Font font;
  ASSERT_TRUE(font.LoadText(kTinyFont, "tiny.txt"));
  struct Case {
    Align h, v;
    int firstInkX, firstInkY;
  };
  // Box 10x11 at (0,0); "A" is 2x3, so centred x = 4, right x = 8.
  const Case cases[] = {{Align::Start, Align::Start, 0, 0},
                        {Align::Center, Align::Center, 4, 4},
                        {Align::End, Align::End, 8, 8}};
  // The top row of 'A' is "##", so its first ink pixel is also the corner of the aligned text. Two
  // inked pixels with background to the left and above pin that corner exactly.
  for (const Case& c : cases) {
    Bitmap img(10, 11, kBg);
    Painter p(img);
    font.DrawAligned(p, {0, 0, 10, 11}, "A", kInk, c.h, c.v);
    EXPECT_NE(img.Get(c.firstInkX, c.firstInkY), kBg) << int(c.h);
    EXPECT_NE(img.Get(c.firstInkX + 1, c.firstInkY), kBg) << int(c.h);
    // At coordinate 0 there is no neighbour to test: a read outside the bitmap gives transparent,
    // which differs from kBg and would fail the comparison.
    if (c.firstInkX > 0) {
      EXPECT_EQ(img.Get(c.firstInkX - 1, c.firstInkY), kBg) << int(c.h);
    }
    if (c.firstInkY > 0) {
      EXPECT_EQ(img.Get(c.firstInkX, c.firstInkY - 1), kBg) << int(c.h);
    }
  }
  // Lines of different width are aligned separately: "A\nñ" right-aligned.
  Bitmap img(6, 8, kBg);
  Painter p(img);
  font.DrawAligned(p, {0, 0, 6, 8}, "A\nñ", kInk, Align::End);
  // The second line starts at y = 4 and 'ñ' is one wide, so it belongs in column 5. Had both lines
  // moved as one 2-wide block, it would be in column 4.
  EXPECT_NE(img.Get(5, 4), kBg);
  EXPECT_EQ(img.Get(4, 4), kBg);
}

TEST(Font, BadFontFilesLogAndSkipGlyphs) {
  struct Case {
    const char* text;
    const char* message;
    bool hasA;
  };
  // A load with any error returns false, yet the well-formed glyphs stay usable, which hasA
  // records. A wrong row width is reported at the row itself, while a wrong row count or missing
  // 'end' is reported at the line that opened the glyph.
  const Case cases[] = {
      {"fnt x height 3\n", "tiny.txt:1: expected 'font <name> height <h>'", false},
      {"font x height 2\nglyph A 2\n##\n#\nend\n", "tiny.txt:4: glyph 'A' row is 1 wide, expected 2", false},
      {"font x height 2\nglyph A 1\n#\nend\nglyph B 1\n#\n#\nend\n", "tiny.txt:2: glyph 'A' has 1 rows, expected 2", false},
      {"font x height 1\nglyph A 1\n#\nglyph B 1\n#\nend\n", "tiny.txt:2: glyph 'A' is missing 'end'", false},
      {"font x height 1\nglyph AB 1\n#\nend\nglyph A 1\n#\nend\n", "glyph name 'AB' is not one character", true},
      {"font x height 1\nglyph A 1\n#\nend\nglyph A 1\n#\nend\n", "glyph 'A' defined twice", true},
  };
  for (const Case& c : cases) {
    // A new capture and font for each case keep one case's messages and glyphs from satisfying the
    // next.
    LogCapture log;
    Font font;
    EXPECT_FALSE(font.LoadText(c.text, "tiny.txt"));
    EXPECT_TRUE(log.Contains(c.message)) << c.message;
    EXPECT_EQ(font.HasGlyph(U'A'), c.hasA) << c.message;
    // Whatever loaded, drawing stays safe.
    Bitmap img(4, 4, kBg);
    Painter p(img);
    font.Draw(p, 0, 0, "AB\xff", kInk);
  }
}

// Loads the shipped font anew for each test. A failed ASSERT in SetUp keeps the test body from
// running, so the tests can rely on a loaded font.
class ShippedFont : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt")); }
  Font font;
};

TEST_F(ShippedFont, CoversAsciiAndSpanish) {
  // Printable ASCII runs from space (32) to '~' (126); 127 is a control character.
  for (char32_t c = 32; c < 127; ++c) EXPECT_TRUE(font.HasGlyph(c)) << char(c);
  for (char32_t c : std::u32string(U"áéíóúÁÉÍÓÚñÑüÜ¿¡×·")) EXPECT_TRUE(font.HasGlyph(c)) << uint32_t(c);
}

TEST_F(ShippedFont, QueMeasuresPerGlyphAndInksWithinItsWidth) {
  const std::string text = "¿Qué?";
  const int expected = font.Measure("¿") + font.Measure("Q") + font.Measure("u") + font.Measure("é") +
                       font.Measure("?") + 4 * Font::kSpacing;
  EXPECT_EQ(font.Measure(text), expected);
  // Accents must not change a letter's width.
  EXPECT_EQ(font.Measure("é"), font.Measure("e"));
  EXPECT_EQ(font.Measure("ñ"), font.Measure("n"));

  Bitmap img(80, 30, kBg);
  Painter p(img);
  font.Draw(p, 10, 5, text, kInk);
  // The starting values lie outside the 80x30 image, so a blank drawing fails the checks below.
  int minX = 999, maxX = -1, minY = 999, maxY = -1;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.Get(x, y) != kBg) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 10);
  // Ink reaches the last measured column, which shows that Measure adds no spacing after the final
  // glyph.
  EXPECT_EQ(maxX, 10 + expected - 1);
  EXPECT_GE(minY, 5);
  EXPECT_LT(maxY, 5 + font.Height());
  // '¿' hangs below the baseline where 'Q' does not.
  EXPECT_GT(maxY, 5 + font.Height() - 3);
}

TEST_F(ShippedFont, AccentAndTildeAddInkAboveTheBaseLetter) {
  struct Pair {
    const char* plain;
    const char* marked;
  };
  // Both letters of a pair are drawn at the same origin, so they compare pixel by pixel. The
  // marked one must contain every pixel of the plain one and add some of its own.
  for (Pair pr : {Pair{"n", "ñ"}, Pair{"e", "é"}, Pair{"N", "Ñ"}, Pair{"A", "Á"}, Pair{"u", "ü"}}) {
    Bitmap a(10, 12, kBg), b(10, 12, kBg);
    Painter pa(a), pb(b);
    font.Draw(pa, 0, 0, pr.plain, kInk);
    font.Draw(pb, 0, 0, pr.marked, kInk);
    int onlyInMarked = 0, onlyInPlain = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 10; ++x) {
        onlyInMarked += b.Get(x, y) != kBg && a.Get(x, y) == kBg;
        onlyInPlain += a.Get(x, y) != kBg && b.Get(x, y) == kBg;
      }
    EXPECT_GT(onlyInMarked, 0) << pr.marked;
    EXPECT_EQ(onlyInPlain, 0) << pr.marked;
  }
}

}  // namespace
}  // namespace tz

namespace tz {
namespace {

// Text goes into its box: wrapped at spaces first, then at a smaller scale;
// a word wider than the box is reported as not fitting.
TEST(Font, FitWrapsThenShrinks) {
  Font f;
  ASSERT_TRUE(f.LoadText(kTinyFont, "tiny"));
  // "A" is 2 wide, a space 1 and the gap 1: "A A" is 2+1+1+1+2 = 7 wide, 3 high.
  struct Case {
    const char* text;
    int scale, w, h;
    const char* fitted;
    int fittedScale;
    bool fits;
  } cases[] = {
      {"A A", 1, 7, 3, "A A", 1, true},         // as it is
      {"A A", 1, 6, 7, "A\nA", 1, true},        // two lines of 3, one gap
      {"A A", 2, 14, 6, "A A", 2, true},        // the scale it asked for
      {"A A", 2, 12, 6, "A A", 1, true},        // too wide at 2, and no room for two lines: scale 1
      {"A A", 2, 5, 14, "A\nA", 2, true},       // two lines at scale 2 before shrinking
      {"AAAA", 1, 6, 20, "AAAA", 1, false},     // one word wider than the box
      {"A A A", 1, 3, 7, "A\nA\nA", 1, false},  // three lines into room for two
  };
  for (const Case& c : cases) {
    Font::Fitted r = f.Fit(c.text, c.scale, c.w, c.h);
    EXPECT_EQ(r.text, c.fitted) << c.text << " in " << c.w << "x" << c.h;
    EXPECT_EQ(r.scale, c.fittedScale) << c.text << " in " << c.w << "x" << c.h;
    EXPECT_EQ(r.fits, c.fits) << c.text << " in " << c.w << "x" << c.h;
  }
  // Lines the text breaks itself stay, each wrapped on its own.
  EXPECT_EQ(f.Wrap("A A\nA", 1, 4), "A\nA\nA");
}

// Enclosed empty regions of a glyph's ink (4-connected, the cell padded so
// the outside is one region).
int Holes(const Font& font, const char* ch) {
  const int w = font.Measure(ch) + 2, h = font.Height() + 2;
  Bitmap img(w, h, kBg);
  Painter p(img);
  font.Draw(p, 1, 1, ch, kInk);
  std::vector<int> seen(static_cast<size_t>(w * h), 0);
  int regions = 0;
  for (int sy = 0; sy < h; ++sy)
    for (int sx = 0; sx < w; ++sx) {
      if (img.Get(sx, sy) != kBg || seen[sy * w + sx]) continue;
      ++regions;
      std::vector<std::pair<int, int>> todo{{sx, sy}};
      seen[sy * w + sx] = 1;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || seen[ny * w + nx] || img.Get(nx, ny) != kBg) continue;
          seen[ny * w + nx] = 1;
          todo.push_back({nx, ny});
        }
      }
    }
  return regions - 1;  // the outside
}

class Digits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(font.Load(std::string(TAZU_ASSET_DIR) + "/fonts/font.txt")); }
  Font font;
};

// The digits cannot be misread: each has the loops its shape has (a zero with
// a slash through it has two, as an 8, and read as a 9 under its shadow), no
// two digits share their ink, and the zero is not the letter O.
TEST_F(Digits, ReadApart) {
  const int holes[10] = {1, 0, 0, 0, 1, 0, 1, 0, 2, 1};
  std::vector<std::vector<bool>> ink;
  for (int d = 0; d <= 9; ++d) {
    const std::string ch(1, static_cast<char>('0' + d));
    EXPECT_EQ(Holes(font, ch.c_str()), holes[d]) << ch;
    Bitmap img(8, font.Height(), kBg);
    Painter p(img);
    font.Draw(p, 0, 0, ch, kInk);
    std::vector<bool> mask;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) mask.push_back(img.Get(x, y) != kBg);
    ink.push_back(mask);
  }
  for (int a = 0; a <= 9; ++a)
    for (int b = a + 1; b <= 9; ++b) {
      int differ = 0;
      for (size_t i = 0; i < ink[a].size(); ++i) differ += ink[a][i] != ink[b][i];
      EXPECT_GE(differ, 4) << a << " and " << b;
    }
  Bitmap zero(8, font.Height(), kBg), o(8, font.Height(), kBg);
  Painter pz(zero), po(o);
  font.Draw(pz, 0, 0, "0", kInk);
  font.Draw(po, 0, 0, "O", kInk);
  EXPECT_NE(Dump(zero), Dump(o));
}

}  // namespace
}  // namespace tz
