#pragma once
// Bitmap font loaded from a text file:
//
//   font <name> height <h>
//   glyph <one UTF-8 character, or "space"> <w>
//   <h rows of w chars: '#' ink, '.' empty>
//   end
//
// Glyphs are placed side by side with one empty column between them. Unknown
// characters draw as a small box. All text is UTF-8; invalid bytes draw as the
// box too.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Painter.h"

namespace tz {

enum class Align { Start, Center, End };

class Font {
 public:
  bool Load(const std::string& path);
  bool LoadText(std::string_view text, const std::string& sourceName);

  const std::string& Name() const { return _name; }
  bool Loaded() const { return _height > 0; }
  bool HasGlyph(char32_t cp) const { return FindGlyph(cp) != nullptr; }

  // Height of one glyph cell, and the distance between lines (cell + gap).
  int Height(int scale = 1) const { return _height * Scale(scale); }
  int LineHeight(int scale = 1) const { return (_height + kLineGap) * Scale(scale); }
  // Width in pixels of the widest line.
  int Measure(std::string_view utf8, int scale = 1) const;
  // Height in pixels of the text block (lines * LineHeight, without the last gap).
  int MeasureHeight(std::string_view utf8, int scale = 1) const;

  // Text as it goes into a box of maxW x maxH pixels: lines too wide are
  // wrapped at spaces, and when that is not enough the scale steps down (to 1
  // at the least) until the block fits. `fits` is false when even the last try
  // runs out of the box (a word wider than the box, too many lines).
  struct Fitted {
    std::string text;
    int scale = 1;
    bool fits = true;
  };
  Fitted Fit(std::string_view utf8, int scale, int maxW, int maxH) const;
  // The text wrapped at spaces so that no line is wider than maxW at `scale`
  // (a single word wider than that stays whole on its own line).
  std::string Wrap(std::string_view utf8, int scale, int maxW) const;

  // Draws with (x, y) the top-left of the first line; '\n' starts a new line.
  void Draw(Painter& painter, int x, int y, std::string_view utf8, Color color, int scale = 1) const;
  // Draws each line aligned horizontally within the box, and the block aligned
  // vertically.
  void DrawAligned(Painter& painter, IRect box, std::string_view utf8, Color color, Align horizontal,
                   Align vertical = Align::Start, int scale = 1) const;

  static constexpr int kSpacing = 1;
  static constexpr int kLineGap = 1;

 private:
  struct Glyph {
    int w = 0;
    std::vector<uint8_t> ink;  // w * height, 1 = ink
  };
  static int Scale(int s) { return s < 1 ? 1 : s; }
  const Glyph* FindGlyph(char32_t cp) const;
  int Advance(char32_t cp) const;
  int LineWidth(std::string_view line) const;
  void DrawLine(Painter& painter, int x, int y, std::string_view line, Color color, int scale) const;

  std::string _name;
  int _height = 0;
  std::array<int, 128> _ascii{};  // index + 1 into _glyphs, 0 = none
  std::unordered_map<char32_t, int> _other;
  std::vector<Glyph> _glyphs;
};

}  // namespace tz
