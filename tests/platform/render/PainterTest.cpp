/*
 * Checks colour parsing and blending, bitmap bounds, and the painter's shapes, sprites, fills,
 * panels and images. Most painter tests draw on a small bitmap of known background and compare it,
 * through Dump, with rows of letters that show where each source pixel landed. Where colours mix,
 * the tests read pixels directly and compare them with worked values or with BlendOver. A Painter
 * draws straight into the bitmap it was given, and its clip and offset stay in force for later
 * calls until changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace tz {
namespace {

constexpr Color kBg{0, 0, 0, 255};
// Painting one of these over kBg leaves exactly that colour, so Dump can recognise it by equality.
constexpr Color kA{255, 0, 0};
constexpr Color kB{0, 255, 0};
constexpr Color kC{0, 0, 255};

// Sprite from rows of 'a', 'b', 'c' and '.' (transparent).
Sprite MakeSprite(const std::vector<std::string>& rows, int pivotX, int pivotY) {
  Sprite s;
  s.name = "t";
  // The width comes from the first row, so there must be at least one row and all rows must be
  // equally long. Pixels are stored row by row from the top.
  s.h = int(rows.size());
  s.w = int(rows[0].size());
  s.pivotX = pivotX;
  s.pivotY = pivotY;
  for (const std::string& r : rows)
    for (char ch : r) s.pixels.push_back(ch == 'a' ? kA : ch == 'b' ? kB : ch == 'c' ? kC : Color::Transparent());
  return s;
}

// Bitmap as rows of the same letters ('.' background, '?' anything else).
std::vector<std::string> Dump(const Bitmap& img) {
  std::vector<std::string> out;
  for (int y = 0; y < img.Height(); ++y) {
    std::string row;
    for (int x = 0; x < img.Width(); ++x) {
      Color c = img.Get(x, y);
      // A blended or otherwise unexpected colour turns into '?', which no expected picture
      // contains.
      row += c == kA ? 'a' : c == kB ? 'b' : c == kC ? 'c' : c == kBg ? '.' : '?';
    }
    out.push_back(row);
  }
  return out;
}

using Rows = std::vector<std::string>;

TEST(Color, ParseAcceptsOnlyHashHexForms) {
  EXPECT_EQ(Color::Parse("#ff8000"), Color(255, 128, 0, 255));
  EXPECT_EQ(Color::Parse("#FF800040"), Color(255, 128, 0, 64));
  EXPECT_EQ(Color::Parse("#0a0B0c"), Color(10, 11, 12));
  // Rejects wrong digit counts (0, 5, 7 and 9), a missing '#', digits outside hex and leading
  // space. Only six or eight digits pass, and six means alpha 255.
  for (const char* bad : {"", "#", "ff8000", "#ff800", "#ff80000", "#gg0000", "#ff8000ff0", " #ff8000"})
    EXPECT_FALSE(Color::Parse(bad).has_value()) << bad;
  EXPECT_EQ(Color(1, 2, 255, 16).ToHex(), "#0102ff10");
}

TEST(Color, BlendOver) {
  struct Case {
    Color dst, src, expected;
  };
  // Colours are not premultiplied. With source alpha 64 the old colour keeps 191/255 of its
  // weight, so red 100 becomes 75 and blue becomes 64. With both alphas at 128 the result's alpha
  // is 128 + 128 * 127/255, about 192, and each channel is divided by that: red 255 * 64/192 gives
  // 85.
  const Case cases[] = {
      {{0, 0, 0, 255}, {255, 255, 255, 0}, {0, 0, 0, 255}},          // invisible source
      {{0, 0, 0, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},    // opaque source replaces
      {{0, 0, 0, 255}, {255, 255, 255, 128}, {128, 128, 128, 255}},  // half over black
      {{100, 200, 0, 255}, {0, 0, 255, 64}, {75, 150, 64, 255}},
      {{0, 0, 0, 0}, {10, 20, 30, 40}, {10, 20, 30, 40}},             // onto empty keeps source
      {{255, 0, 0, 128}, {0, 0, 255, 128}, {85, 0, 170, 192}},        // both translucent
  };
  for (const Case& c : cases) EXPECT_EQ(BlendOver(c.dst, c.src), c.expected) << c.src.ToHex() << " over " << c.dst.ToHex();
}

TEST(Bitmap, OutOfRangeAccessIsIgnored) {
  Bitmap img(3, 2, kBg);
  img.Set(-1, 0, kA);
  img.Set(3, 0, kA);
  img.Set(0, 2, kA);
  // The last valid pixel of a 3x2 bitmap, next to the rejected x = 3 and y = 2.
  img.Set(2, 1, kB);
  EXPECT_EQ(Dump(img), (Rows{"...", "..b"}));
  EXPECT_EQ(img.Get(5, 5), Color::Transparent());
  EXPECT_EQ(img.Get(-1, 0), Color::Transparent());
  // A negative size counts as zero and leaves no pixels to reach.
  EXPECT_EQ(Bitmap(-4, 3).Width(), 0);
  EXPECT_EQ(Bitmap(-4, 3).Pixels().size(), 0u);
}

TEST(Painter, FillRectAndOutlineClipToImage) {
  Bitmap img(5, 4, kBg);
  Painter p(img);
  // Spans x from -2 to 1 and y from -1 to 1, so only the 2x2 corner is visible. The part cut off
  // must shorten the rectangle and not shift it.
  p.FillRect(-2, -1, 4, 3, kA);
  p.FillRect(4, 3, 10, 10, kB);
  p.FillRect(1, 1, 0, 5, kC);  // empty
  EXPECT_EQ(Dump(img), (Rows{"aa...", "aa...", ".....", "....b"}));

  p.Clear(kBg);
  // The outline lies inside the given size: a width of 5 puts the right edge in column 4.
  p.Rect(0, 0, 5, 4, kC);
  EXPECT_EQ(Dump(img), (Rows{"ccccc", "c...c", "c...c", "ccccc"}));
}

TEST(Painter, FillRectBlendsTranslucentColour) {
  Bitmap img(2, 1, Color{0, 0, 0, 255});
  Painter p(img);
  p.FillRect(0, 0, 1, 1, Color{255, 255, 255, 128});
  EXPECT_EQ(img.Get(0, 0), Color(128, 128, 128, 255));
  EXPECT_EQ(img.Get(1, 0), Color(0, 0, 0, 255));
}

// Row blending and the plain sprite path give exactly what blending each pixel
// on its own gives, over opaque, translucent and clear destinations.
TEST(Painter, RowBlendsMatchPixelBlends) {
  const Color dsts[] = {Color(10, 200, 30), Color(250, 250, 250), Color(0, 0, 0), Color(90, 60, 200, 128),
                        Color(0, 0, 0, 0), Color(255, 0, 128, 1)};
  Bitmap target(6, 1);
  // Set stores the colour without blending, so the translucent and clear destinations keep their
  // own alpha.
  for (int i = 0; i < 6; ++i) target.Set(i, 0, dsts[i]);
  // These alphas run from 1 to 254, so none of the colours is fully clear or fully opaque and
  // rounding matters at both ends.
  for (Color c : {Color(255, 0, 0, 1), Color(12, 34, 56, 77), Color(200, 100, 50, 128), Color(1, 2, 3, 254)}) {
    // Each pass starts from an untouched copy, because painting changes the destination.
    Bitmap got = target;
    Painter(got).FillRect(0, 0, 6, 1, c);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got.Get(i, 0), BlendOver(dsts[i], c)) << i;
  }
  Sprite s;
  s.w = 6;
  s.h = 1;
  // Clear, opaque and translucent pixels share one row, so each pixel's own alpha has to decide
  // how it is blended.
  s.pixels = {Color(1, 2, 3, 0), Color(40, 50, 60, 255), Color(200, 10, 10, 100), Color(0, 255, 0, 1),
              Color(9, 9, 9, 254), Color(70, 80, 90, 255)};
  for (bool flip : {false, true}) {
    Bitmap got = target;
    Painter(got).DrawSprite(s, flip ? 6 : 0, 0, flip);  // a mirrored sprite hangs left of its pivot
    // When mirrored at x = 6, sprite column i lands on 5 - i, so screen column i shows pixel 5 -
    // i.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got.Get(i, 0), BlendOver(dsts[i], s.pixels[flip ? 5 - i : i])) << i << flip;
  }
}

TEST(Painter, ClipRectAndOffset) {
  Bitmap img(6, 3, kBg);
  Painter p(img);
  // The clip lets through columns 1 to 3 and rows 0 and 1, whatever the size of the fill.
  p.SetClip({1, 0, 3, 2});
  p.FillRect(0, 0, 6, 3, kA);
  // Without this reset the next pixel would be clipped away, as it falls outside the earlier clip.
  p.ResetClip();
  p.SetOffset(2, 1);
  // The offset is added to the position: (3, 1) becomes (5, 2), the bottom-right pixel.
  p.BlendPixel(3, 1, kB);
  EXPECT_EQ(Dump(img), (Rows{".aaa..", ".aaa..", ".....b"}));
}

TEST(Painter, LineIncludesBothEnds) {
  Bitmap img(4, 4, kBg);
  Painter p(img);
  p.Line(0, 0, 3, 3, kA);
  // A line whose ends coincide still paints one pixel.
  p.Line(3, 0, 3, 0, kB);
  EXPECT_EQ(Dump(img), (Rows{"a..b", ".a..", "..a.", "...a"}));
}

// A 3x2 sprite whose pivot is at its bottom-left corner plus one column.
const Rows kShape = {"ab.", "..c"};

TEST(Painter, DrawSpritePlacesPivotAndMirrorsAroundIt) {
  struct Case {
    const char* label;
    int pivotX, pivotY, x, y;
    bool flip;
    Rows expected;
  };
  // Unflipped, the sprite's left edge is x - pivotX and its top is y - pivotY: pivot (1, 2) at (3,
  // 3) puts 'a' at (2, 1). Flipped, column i goes to x + pivotX - 1 - i, so 'a' moves to column 3
  // and 'c' to column 1. The mirror line runs between pixels, which is where the -1 comes from.
  const Case cases[] = {
      {"pivot top-left", 0, 0, 1, 1, false, {"......", ".ab...", "...c..", "......"}},
      {"bottom centre", 1, 2, 3, 3, false, {"......", "..ab..", "....c.", "......"}},
      // Flipped: columns mirror around the vertical line through the pivot.
      {"flip bottom centre", 1, 2, 3, 3, true, {"......", "..ba..", ".c....", "......"}},
      {"flip pivot top-left", 0, 0, 3, 1, true, {"......", ".ba...", "c.....", "......"}},
  };
  for (const Case& c : cases) {
    Bitmap img(6, 4, kBg);
    Painter p(img);
    p.DrawSprite(MakeSprite(kShape, c.pivotX, c.pivotY), c.x, c.y, c.flip);
    EXPECT_EQ(Dump(img), c.expected) << c.label;
  }
}

TEST(Painter, DrawSpriteClipsAtEveryEdge) {
  // Each row is the previous one shifted, so the visible letters tell which part of the sprite was
  // drawn.
  const Sprite s = MakeSprite({"abc", "bca", "cab"}, 0, 0);
  struct Case {
    int x, y;
    Rows expected;
  };
  // At (-2, -1) the first two columns and the first row are cut, leaving 'a' and 'b' from the
  // third column. The last two positions lie wholly outside and must draw nothing.
  const Case cases[] = {
      {-2, -1, {"a...", "b...", "...."}},
      {2, 1, {"....", "..ab", "..bc"}},
      {-1, 2, {"....", "....", "bc.."}},
      {10, 0, {"....", "....", "...."}},
      {0, -3, {"....", "....", "...."}},
  };
  for (const Case& c : cases) {
    Bitmap img(4, 3, kBg);
    Painter p(img);
    p.DrawSprite(s, c.x, c.y);
    EXPECT_EQ(Dump(img), c.expected) << c.x << "," << c.y;
  }
}

TEST(Painter, DrawSpriteTintAndAlpha) {
  Sprite s = MakeSprite({"a"}, 0, 0);
  s.pixels[0] = Color{200, 100, 50, 255};
  Bitmap img(3, 1, Color{0, 0, 0, 255});
  Painter p(img);
  // Tint multiplies each channel as a fraction of 255: 200 * 128/255 gives 100, green passes
  // unchanged and blue drops to 0.
  p.DrawSprite(s, 0, 0, false, Color{128, 255, 0, 255});
  // The alpha factor fades the sprite over black, halving each channel; a factor of 0 below leaves
  // the pixel as it was.
  p.DrawSprite(s, 1, 0, false, Color::White(), 0.5f);
  p.DrawSprite(s, 2, 0, false, Color::White(), 0.0f);
  EXPECT_EQ(img.Get(0, 0), Color(100, 100, 0, 255));
  EXPECT_EQ(img.Get(1, 0), Color(100, 50, 25, 255));
  EXPECT_EQ(img.Get(2, 0), Color(0, 0, 0, 255));
}

TEST(Painter, DrawSpriteFillModes) {
  const Sprite full = MakeSprite({"aaaa", "aaaa", "aaaa", "aaaa"}, 0, 0);
  struct Case {
    FillMode mode;
    float amount;
    Rows expected;
  };
  // Horizontal fill grows from the left, vertical from the bottom and radial clockwise from the
  // top. An amount of 0.25 on four rows shows just the lowest row. Amounts outside 0 to 1 act like
  // the nearest end.
  const Case cases[] = {
      {FillMode::Horizontal, 0.0f, {"....", "....", "....", "...."}},
      {FillMode::Horizontal, 0.5f, {"aa..", "aa..", "aa..", "aa.."}},
      {FillMode::Horizontal, 1.0f, {"aaaa", "aaaa", "aaaa", "aaaa"}},
      {FillMode::Vertical, 0.0f, {"....", "....", "....", "...."}},
      {FillMode::Vertical, 0.25f, {"....", "....", "....", "aaaa"}},
      {FillMode::Vertical, 0.5f, {"....", "....", "aaaa", "aaaa"}},
      {FillMode::Vertical, 1.0f, {"aaaa", "aaaa", "aaaa", "aaaa"}},
      {FillMode::Radial360, 0.0f, {"....", "....", "....", "...."}},
      {FillMode::Radial360, 0.25f, {"..aa", "..aa", "....", "...."}},  // 12 to 3 o'clock
      {FillMode::Radial360, 0.5f, {"..aa", "..aa", "..aa", "..aa"}},   // right half
      {FillMode::Radial360, 0.75f, {"..aa", "..aa", "aaaa", "aaaa"}},
      {FillMode::Radial360, 1.0f, {"aaaa", "aaaa", "aaaa", "aaaa"}},
      {FillMode::Horizontal, 7.0f, {"aaaa", "aaaa", "aaaa", "aaaa"}},   // clamped
      {FillMode::Radial360, -1.0f, {"....", "....", "....", "...."}},
  };
  for (const Case& c : cases) {
    Bitmap img(4, 4, kBg);
    Painter p(img);
    p.DrawSpriteFill(full, 0, 0, c.amount, c.mode);
    EXPECT_EQ(Dump(img), c.expected) << int(c.mode) << " " << c.amount;
  }
}

TEST(Painter, NineSliceKeepsCornersAndTilesEdges) {
  // 3x3 panel: corners 'a', edges 'b', centre 'c'; border 1.
  const Sprite panel = MakeSprite({"aba", "bcb", "aba"}, 0, 0);
  Bitmap img(7, 5, kBg);
  Painter p(img);
  // The 5x4 target with border 1 leaves a 3x2 middle, which is filled by repeating the centre
  // pixel; the edges repeat along their own direction.
  p.DrawNineSlice(panel, 1, 0, 5, 4, 1);
  EXPECT_EQ(Dump(img), (Rows{".abbba.", ".bcccb.", ".bcccb.", ".abbba.", "......."}));

  // Smaller than two borders: corners shrink instead of overlapping.
  Bitmap small(2, 2, kBg);
  Painter ps(small);
  // Two borders of 2 need 4 pixels but only 2 are there, so each corner gets one. The outermost
  // pixel of each corner is the one kept, giving 'a' and 'c' without any 'b'.
  ps.DrawNineSlice(MakeSprite({"abbc", "bbbb", "bbbb", "cbba"}, 0, 0), 0, 0, 2, 2, 2);
  EXPECT_EQ(Dump(small), (Rows{"ac", "ca"}));
}

TEST(Painter, DrawImageBlendsAndClips) {
  Bitmap src(2, 2, kA);
  src.Set(1, 1, Color::Transparent());
  Bitmap img(3, 3, kBg);
  Painter p(img);
  // Only the left source column fits, at x = 2 in rows 1 and 2; the rest falls past the right
  // edge.
  p.DrawImage(src, 2, 1);
  EXPECT_EQ(Dump(img), (Rows{"...", "..a", "..a"}));
}

}  // namespace
}  // namespace tz
