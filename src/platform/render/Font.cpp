/*
 * Reads bitmap glyphs from a line-based text format and uses them to measure and draw multi-line
 * UTF-8 text. Loading fills a glyph vector and two lookup tables, which measuring and drawing both
 * reach through FindGlyph. DrawLine moves x by the same steps that Advance adds up, so a measured
 * width matches the drawn one; the two must change together. Until a load has set the height, the
 * draw calls return without painting.
 */
#include "platform/render/TextParse.h"
#include "platform/render/Font.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/render/Utf8.h"

namespace tz {
namespace {

using textparse::Split;
using textparse::TrimRight;

// Used by both Advance and DrawLine, so a missing glyph takes up the same space when measured as
// when drawn.
constexpr int kBoxWidth = 4;
// Together with the height limit this caps the ink of one glyph at 64 * 64 = 4096 bytes, whatever
// its header asks for.
constexpr int kMaxGlyphWidth = 64;
constexpr int kMaxHeight = 64;



// Succeeds when the whole string is one number that fits an int: "12" passes, while "12px" and an
// empty string fail. "-3" passes too, so callers check the range themselves.
bool ParseInt(std::string_view s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool Font::Load(const std::string& path) {
  FileText f = ReadWholeFile(path, 4u << 20);
  if (!f.ok) {
    // Skips the first path.size() + 2 characters of the reason; the min keeps substr from throwing
    // when the reason is shorter than that.
    Debug::LogError("cannot open font file '" + path + "': " + f.why.substr(std::min(f.why.size(), path.size() + 2)));
    return false;
  }
  return LoadText(f.text, path);
}

// Clears the old font first, so a failed load does not leave it in use. A bad font line ends the
// load with height 0. A bad glyph is logged and left out while loading goes on, so the good glyphs
// stay usable even though the result is false.
bool Font::LoadText(std::string_view text, const std::string& source) {
  _name.clear();
  _height = 0;
  _ascii.fill(0);
  _other.clear();
  _glyphs.clear();

  std::vector<std::string_view> lines;
  // With <=, empty text still gives one empty line, and so does the end of text after a final
  // newline.
  for (size_t start = 0; start <= text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) nl = text.size();
    lines.push_back(TrimRight(text.substr(start, nl - start)));
    start = nl + 1;
  }
  int errors = 0;
  auto error = [&](size_t line, const std::string& msg) {
    ++errors;
    Debug::LogError(source + ":" + std::to_string(line + 1) + ": " + msg);
  };

  size_t i = 0;
  for (; i < lines.size(); ++i) {
    auto tok = Split(lines[i]);
    if (tok.empty() || tok[0][0] == '#') continue;
    int h = 0;
    if (tok.size() == 4 && tok[0] == "font" && tok[2] == "height" && ParseInt(tok[3], h) && h > 0 &&
        h <= kMaxHeight) {
      _name = std::string(tok[1]);
      _height = h;
      ++i;
      break;
    }
    error(i, "expected 'font <name> height <h>'");
    return false;
  }
  if (_height == 0) {
    if (errors == 0) error(0, "missing 'font <name> height <h>' line");
    return false;
  }

  while (i < lines.size()) {
    auto tok = Split(lines[i]);
    if (tok.empty() || tok[0][0] == '#') {
      ++i;
      continue;
    }
    const size_t header = i++;
    int w = 0;
    if (tok.size() != 3 || tok[0] != "glyph" || !ParseInt(tok[2], w) || w < 0 || w > kMaxGlyphWidth) {
      error(header, "expected 'glyph <char> <width>'");
      continue;
    }
    char32_t cp = 0;
    if (tok[1] == "space") {
      cp = U' ';
    } else {
      size_t pos = 0;
      cp = DecodeUtf8(tok[1], pos);
      // The name must decode to one code point that uses up all its bytes, so "ab" is refused.
      if (pos != tok[1].size() || cp == kReplacementChar) {
        error(header, "glyph name '" + std::string(tok[1]) + "' is not one character");
        cp = 0;
      }
    }
    Glyph g;
    g.w = w;
    g.ink.assign(size_t(w) * _height, 0);
    // A glyph with a bad name still has its rows read, or they would be taken for glyph headers.
    bool ok = cp != 0;
    int row = 0;
    // Rows run until 'end'; a missing 'end' stops at the next glyph header.
    while (i < lines.size()) {
      // Inside a glyph, empty lines and lines starting with '#' count as rows; between glyphs they
      // are skipped.
      std::string_view line = lines[i];
      if (line == "end") {
        ++i;
        break;
      }
      if (line.starts_with("glyph ")) {
        error(header, "glyph '" + std::string(tok[1]) + "' is missing 'end'");
        ok = false;
        // Leaves i on the new header, so the outer loop reads that glyph next.
        break;
      }
      ++i;
      if (row >= _height) {
        error(i - 1, "glyph '" + std::string(tok[1]) + "' has more than " + std::to_string(_height) + " rows");
        ok = false;
        continue;
      }
      if (int(line.size()) != w) {
        error(i - 1, "glyph '" + std::string(tok[1]) + "' row is " + std::to_string(line.size()) +
                         " wide, expected " + std::to_string(w));
        ok = false;
      }
      // Bounded by both lengths, so a row of the wrong width cannot run past the line or into the
      // next row's ink.
      for (int x = 0; x < w && x < int(line.size()); ++x) g.ink[size_t(row) * w + x] = line[x] == '#';
      ++row;
    }
    if (ok && row != _height) {
      error(header, "glyph '" + std::string(tok[1]) + "' has " + std::to_string(row) + " rows, expected " +
                        std::to_string(_height));
      ok = false;
    }
    if (!ok) continue;
    if (HasGlyph(cp)) {
      error(header, "glyph '" + std::string(tok[1]) + "' defined twice");
      continue;
    }
    _glyphs.push_back(std::move(g));
    // Taken after the push, so indices start at 1 and 0 can mean "no glyph" in the zero-filled
    // table. The first glyph gets 1 and FindGlyph returns _glyphs[0].
    const int index = int(_glyphs.size());
    if (cp < 128)
      _ascii[cp] = index;
    else
      _other[cp] = index;
  }
  return errors == 0;
}

// The pointer leads into _glyphs and is no longer valid after another load.
const Font::Glyph* Font::FindGlyph(char32_t cp) const {
  int index = 0;
  if (cp < 128) {
    index = _ascii[cp];
  } else {
    auto it = _other.find(cp);
    if (it != _other.end()) index = it->second;
  }
  return index ? &_glyphs[size_t(index - 1)] : nullptr;
}

int Font::Advance(char32_t cp) const {
  if (cp == U'\t') cp = U' ';
  const Glyph* g = FindGlyph(cp);
  return (g ? g->w : kBoxWidth) + kSpacing;
}

int Font::LineWidth(std::string_view line) const {
  int w = 0;
  for (size_t pos = 0; pos < line.size();) {
    char32_t cp = DecodeUtf8(line, pos);
    if (cp == U'\r') continue;
    w += Advance(cp);
  }
  // Spacing goes between glyphs, not after the last: widths 5 and 3 give 8 + kSpacing. The test
  // keeps an empty line at 0 instead of negative.
  return w > 0 ? w - kSpacing : 0;
}

int Font::Measure(std::string_view utf8, int scale) const {
  int widest = 0;
  for (size_t start = 0; start <= utf8.size();) {
    size_t nl = utf8.find('\n', start);
    if (nl == std::string_view::npos) nl = utf8.size();
    widest = std::max(widest, LineWidth(utf8.substr(start, nl - start)));
    start = nl + 1;
  }
  return widest * Scale(scale);
}

int Font::MeasureHeight(std::string_view utf8, int scale) const {
  int lines = 1;
  for (char c : utf8) lines += c == '\n';
  // The gap lies between lines only, so two lines of height 7 give 14 + kLineGap before scaling. A
  // trailing newline counts as a further line, as it does in Draw.
  return (lines * (_height + kLineGap) - kLineGap) * Scale(scale);
}

void Font::DrawLine(Painter& painter, int x, int y, std::string_view line, Color color, int scale) const {
  for (size_t pos = 0; pos < line.size();) {
    char32_t cp = DecodeUtf8(line, pos);
    if (cp == U'\r') continue;
    if (cp == U'\t') cp = U' ';
    const Glyph* g = FindGlyph(cp);
    if (g) {
      for (int gy = 0; gy < _height; ++gy) {
        const uint8_t* ink = g->ink.data() + size_t(gy) * g->w;
        for (int gx = 0; gx < g->w; ++gx) {
          if (!ink[gx]) continue;
          if (scale == 1)
            painter.BlendPixel(x + gx, y + gy, color);
          else
            painter.FillRect(x + gx * scale, y + gy * scale, scale, scale, color);
        }
      }
      x += (g->w + kSpacing) * scale;
    } else {
      // Box over the middle of the cell so missing glyphs are visible.
      const int top = _height / 5;
      // For height 12, top is 2 and h is 7. The max keeps the box one pixel high for height 1,
      // where the sum gives 0.
      const int h = std::max(1, _height - 2 * top - 1);
      painter.Rect(x, y + top * scale, kBoxWidth * scale, h * scale, color);
      x += (kBoxWidth + kSpacing) * scale;
    }
  }
}

void Font::Draw(Painter& painter, int x, int y, std::string_view utf8, Color color, int scale) const {
  if (_height == 0) return;
  scale = Scale(scale);
  for (size_t start = 0; start <= utf8.size();) {
    size_t nl = utf8.find('\n', start);
    if (nl == std::string_view::npos) nl = utf8.size();
    DrawLine(painter, x, y, utf8.substr(start, nl - start), color, scale);
    y += LineHeight(scale);
    start = nl + 1;
  }
}

void Font::DrawAligned(Painter& painter, IRect box, std::string_view utf8, Color color, Align horizontal,
                       Align vertical, int scale) const {
  if (_height == 0) return;
  scale = Scale(scale);
  // MeasureHeight passes the value through Scale again, so Scale must leave its own results
  // unchanged for the block height to match the drawn lines.
  const int blockH = MeasureHeight(utf8, scale);
  int y = box.y;
  if (vertical == Align::Center) y += (box.h - blockH) / 2;
  if (vertical == Align::End) y += box.h - blockH;
  for (size_t start = 0; start <= utf8.size();) {
    size_t nl = utf8.find('\n', start);
    if (nl == std::string_view::npos) nl = utf8.size();
    std::string_view line = utf8.substr(start, nl - start);
    const int w = LineWidth(line) * scale;
    int x = box.x;
    // Each line is placed by its own width. One wider than the box starts left of it: width 30 in
    // a box of 20 shifts x by -5.
    if (horizontal == Align::Center) x += (box.w - w) / 2;
    if (horizontal == Align::End) x += box.w - w;
    DrawLine(painter, x, y, line, color, scale);
    y += LineHeight(scale);
    start = nl + 1;
  }
}

}  // namespace tz
