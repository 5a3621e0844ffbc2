/*
 * Turns sprite text into pixel data and keeps the results by name. Each LoadText call builds a
 * parser that works in two stages. Run feeds trimmed lines to the handler picked by _block, which
 * stores palettes in the bank at once but only queues sprites and recolors; Finish then resolves
 * the queues, sprites before recolors. Palettes and sprites live in the bank and carry over
 * between files, while the parser's own state lasts for one call. Parsing goes on after an error,
 * so one load can report several.
 */
#include "platform/render/TextParse.h"
#include "platform/render/SpriteBank.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/render/Utf8.h"

namespace tz {
namespace {

using textparse::Split;
using textparse::TrimRight;

constexpr int kMaxSpriteSide = 4096;
constexpr size_t kMaxSpriteFileBytes = 16u << 20;


// Strips both ends, so definitions may be indented and CRLF text parses the same. Pixel rows pass
// through here too: a blank pixel at the edge has to be written as '.', since spaces there are
// gone before the width is counted.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Accepts a value only if the whole token is consumed: "-3" gives -3, while "", "+3", "12x" and a
// number too large for int give nothing.
std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// The single code point of `token`, or nothing when it has zero or several.
std::optional<char32_t> SingleChar(std::string_view token) {
  if (token.empty()) return std::nullopt;
  size_t pos = 0;
  char32_t cp = DecodeUtf8(token, pos);
  // Leftover bytes mean a second character. Refusing the replacement character keeps it out of
  // palettes, so a malformed byte in a row cannot match an entry in Finish.
  if (pos != token.size() || cp == kReplacementChar) return std::nullopt;
  return cp;
}

std::string CharText(char32_t cp) {
  std::string s;
  AppendUtf8(s, cp);
  return s;
}

bool IsHeaderKeyword(std::string_view word) {
  return word == "sprite" || word == "palette" || word == "recolor";
}

}  // namespace

// Parses one file into pending definitions, then resolves them into the bank.
class SpriteFileParser {
 public:
  SpriteFileParser(SpriteBank& bank, std::string source) : _bank(bank), _source(std::move(source)) {}

  bool Run(std::string_view text) {
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
      size_t nl = text.find('\n', start);
      if (nl == std::string_view::npos) nl = text.size();
      ++lineNo;
      Line(Trim(text.substr(start, nl - start)), lineNo);
      start = nl + 1;
    }
    // Resolving waits until all lines are read, because a sprite may name a palette, and a recolor
    // a sprite, that stands further down.
    Finish();
    return _errors == 0;
  }

 private:
  // Skip swallows the body of a sprite whose header was rejected; otherwise its rows would reach
  // TopLevel and be logged as unknown keywords.
  enum class Block { None, Palette, Sprite, Skip };

  struct PendingSprite {
    std::string name;
    int w = 0, h = 0;
    std::string palette;  // empty: use the file's palette
    std::string paletteBefore;
    int pivotX = 0, pivotY = 0;
    std::vector<std::u32string> rows;
    std::vector<int> rowLines;
    std::vector<Sprite::Point> points;
    int line = 0;
    bool bad = false;
  };
  struct PendingRecolor {
    std::string name, base;
    std::vector<std::pair<char32_t, Color>> map;
    int line = 0;
  };

  // Counts twice: _errors decides the result of this Run, while _errorCount adds up over the
  // bank's loads. Warn touches neither, so a file with nothing but warnings still returns true.
  void Error(int line, const std::string& msg) {
    ++_errors;
    ++_bank._errorCount;
    Debug::LogError(_source + ":" + std::to_string(line) + ": " + msg);
  }
  void Warn(int line, const std::string& msg) {
    Debug::LogWarning(_source + ":" + std::to_string(line) + ": " + msg);
  }

  void Line(std::string_view t, int lineNo) {
    switch (_block) {
      case Block::None: return TopLevel(t, lineNo);
      case Block::Palette: return PaletteLine(t, lineNo);
      case Block::Sprite: return SpriteLine(t, lineNo);
      case Block::Skip: return SkipLine(t, lineNo);
    }
  }

  void TopLevel(std::string_view t, int lineNo) {
    if (t.empty() || t[0] == '#') return;
    auto tok = Split(t);
    if (tok[0] == "palette") {
      if (tok.size() != 2) return Error(lineNo, "expected 'palette <name>'");
      _block = Block::Palette;
      _paletteName = std::string(tok[1]);
      _paletteEntries.clear();
      _blockLine = lineNo;
    } else if (tok[0] == "sprite") {
      SpriteHeader(tok, lineNo);
    } else if (tok[0] == "recolor") {
      Recolor(tok, lineNo);
    } else if (tok[0] == "end") {
      Error(lineNo, "'end' without an open palette or sprite");
    } else {
      Error(lineNo, "unknown keyword '" + std::string(tok[0]) + "'");
    }
  }

  // Replaces the whole palette of that name instead of merging. Sprites read their colours in
  // Finish, so a redefinition also reaches sprites above it in the same text; those resolved by
  // earlier loads keep their pixels.
  void CommitPalette() {
    if (_bank._palettes.count(_paletteName))
      Warn(_blockLine, "palette '" + _paletteName + "' redefined; the new colours replace the old");
    _bank._palettes[_paletteName] = _paletteEntries;
    _lastPalette = _paletteName;
    _block = Block::None;
  }

  void PaletteLine(std::string_view t, int lineNo) {
    if (t.empty()) return;
    auto tok = Split(t);
    if (tok.size() == 1 && tok[0] == "end") return CommitPalette();
    // Tried before the comment test so that '#' can be a palette character: "# #ff0000" defines
    // it, while "# dark red" has three words and falls through to the comment test.
    if (tok.size() == 2) {
      auto ch = SingleChar(tok[0]);
      auto color = Color::Parse(tok[1]);
      if (ch && color) {
        if (*ch == '.') return Error(lineNo, "palette '" + _paletteName + "': '.' is always transparent");
        if (_paletteEntries.count(*ch))
          Warn(lineNo, "palette '" + _paletteName + "': character '" + CharText(*ch) + "' defined twice");
        _paletteEntries[*ch] = *color;
        return;
      }
    }
    if (t[0] == '#') return;  // comment
    if (IsHeaderKeyword(tok[0])) {
      Error(_blockLine, "palette '" + _paletteName + "' is missing 'end'");
      // Keeps the colours read so far, so that sprites using this palette do not fail as well. It
      // must run before TopLevel: it resets _block to None, which would undo the block that the
      // new header opens.
      CommitPalette();
      return TopLevel(t, lineNo);
    }
    Error(lineNo, "palette '" + _paletteName + "': expected '<char> <#rrggbb>' or 'end', got '" +
                      std::string(t) + "'");
  }

  void SpriteHeader(const std::vector<std::string_view>& tok, int lineNo) {
    PendingSprite s;
    s.line = lineNo;
    _blockLine = lineNo;
    _block = Block::Skip;  // until the header proves valid
    if (tok.size() < 4) return Error(lineNo, "expected 'sprite <name> <w> <h> [palette <p>] [pivot <x> <y>]'");
    s.name = std::string(tok[1]);
    auto w = ParseInt(tok[2]);
    auto h = ParseInt(tok[3]);
    if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxSpriteSide || *h > kMaxSpriteSide)
      return Error(lineNo, "sprite '" + s.name + "': bad size '" + std::string(tok[2]) + " " +
                               std::string(tok[3]) + "'");
    s.w = *w;
    s.h = *h;
    // A 16x24 sprite gets (8, 24), and a width of 5 rounds down to 2. Y equals h, one past the
    // last row. An explicit pivot may lie outside the sprite, negative values included.
    s.pivotX = s.w / 2;
    s.pivotY = s.h;
    for (size_t i = 4; i < tok.size();) {
      if (tok[i] == "palette" && i + 1 < tok.size()) {
        s.palette = std::string(tok[i + 1]);
        i += 2;
      } else if (tok[i] == "pivot" && i + 2 < tok.size()) {
        auto px = ParseInt(tok[i + 1]);
        auto py = ParseInt(tok[i + 2]);
        if (!px || !py) return Error(lineNo, "sprite '" + s.name + "': bad pivot");
        s.pivotX = *px;
        s.pivotY = *py;
        i += 3;
      } else {
        return Error(lineNo, "sprite '" + s.name + "': unexpected '" + std::string(tok[i]) + "' in header");
      }
    }
    s.paletteBefore = _lastPalette;
    _current = std::move(s);
    _block = Block::Sprite;
  }

  void SpriteLine(std::string_view t, int lineNo) {
    if (t.empty()) return;
    PendingSprite& s = _current;
    // The line is trimmed: it has several words exactly when it has a gap.
    const size_t gap = t.find_first_of(" \t");
    const std::string_view first = t.substr(0, gap);
    const bool several = gap != std::string_view::npos;
    // 'end' and 'point' count by their first word alone, but header keywords need a second word,
    // so a 6-wide sprite can hold the row "sprite".
    const bool keyword = first == "end" || first == "point" || (IsHeaderKeyword(first) && several);
    if (keyword && IsHeaderKeyword(first)) {
      Error(s.line, "sprite '" + s.name + "': missing 'end'");
      _block = Block::None;
      return TopLevel(t, lineNo);
    }
    if (int(s.rows.size()) < s.h && !keyword) {
      std::u32string row = DecodeUtf8All(t);
      if (t[0] == '#' && (several || int(row.size()) != s.w)) return;  // comment
      if (int(row.size()) != s.w) {
        Error(lineNo, "sprite '" + s.name + "': row has " + std::to_string(row.size()) + " characters, expected " +
                          std::to_string(s.w));
        s.bad = true;
      }
      // A row of the wrong width is still stored, so the row count stays right and the same
      // mistake is not reported again as a missing row.
      s.rows.push_back(std::move(row));
      s.rowLines.push_back(lineNo);
      return;
    }
    const std::string who = "sprite '" + s.name + "': ";
    auto tok = Split(t);
    if (keyword && int(s.rows.size()) < s.h) {
      Error(lineNo, who + "has " + std::to_string(s.rows.size()) + " rows, expected " + std::to_string(s.h));
      s.bad = true;
      s.rows.resize(size_t(s.h));  // only point/end may follow now
    }
    if (tok[0] == "end") {
      if (!s.bad) _sprites.push_back(std::move(s));
      _block = Block::None;
      return;
    }
    if (tok[0] == "point") {
      auto x = tok.size() == 4 ? ParseInt(tok[2]) : std::nullopt;
      auto y = tok.size() == 4 ? ParseInt(tok[3]) : std::nullopt;
      if (!x || !y) {
        Error(lineNo, who + "expected 'point <name> <x> <y>'");
        s.bad = true;
        return;
      }
      s.points.push_back({std::string(tok[1]), *x, *y});
      return;
    }
    if (t[0] == '#') return;  // comment after the rows
    Error(lineNo, who + "expected 'point' or 'end' after " + std::to_string(s.h) + " rows, got '" +
                      std::string(t) + "'");
    s.bad = true;
  }

  // A lone "sprite" may be a row of the skipped body, so a header keyword resumes parsing only
  // with a second word behind it. That recovers the next definition when the rejected one also
  // lacks its 'end'.
  void SkipLine(std::string_view t, int lineNo) {
    if (t.empty()) return;
    auto tok = Split(t);
    if (tok.size() == 1 && tok[0] == "end") {
      _block = Block::None;
    } else if (IsHeaderKeyword(tok[0]) && tok.size() > 1) {
      _block = Block::None;
      TopLevel(t, lineNo);
    }
  }

  void Recolor(const std::vector<std::string_view>& tok, int lineNo) {
    if (tok.size() < 3) return Error(lineNo, "expected 'recolor <new> <base> <char>=<#rrggbb> ...'");
    PendingRecolor r;
    r.name = std::string(tok[1]);
    r.base = std::string(tok[2]);
    r.line = lineNo;
    if (tok.size() == 3) Warn(lineNo, "recolor '" + r.name + "' maps no colours; it is a plain copy of '" + r.base + "'");
    for (size_t i = 3; i < tok.size(); ++i) {
      // Searching from index 1 lets '=' itself be remapped: "==#ff0000" splits into '=' and
      // "#ff0000".
      size_t eq = tok[i].find('=', 1);
      auto ch = eq == std::string_view::npos ? std::nullopt : SingleChar(tok[i].substr(0, eq));
      auto color = eq == std::string_view::npos ? std::nullopt : Color::Parse(tok[i].substr(eq + 1));
      if (!ch || !color || *ch == '.')
        return Error(lineNo, "recolor '" + r.name + "': bad mapping '" + std::string(tok[i]) + "'");
      r.map.emplace_back(*ch, *color);
    }
    _recolors.push_back(std::move(r));
  }

  // The first definition wins; on a duplicate the new entry is destroyed and the bank's sprites
  // stay as they were. Sprites, recolors and sprites from Add share one set of names.
  bool Insert(const std::string& name, int line, std::unique_ptr<SpriteBank::Entry> entry) {
    auto it = _bank._sprites.find(name);
    if (it != _bank._sprites.end()) {
      Error(line, "duplicate sprite name '" + name + "' (first defined at " + it->second->origin + ")");
      return false;
    }
    entry->origin = _source + ":" + std::to_string(line);
    _bank._sprites.emplace(name, std::move(entry));
    return true;
  }

  void Finish() {
    if (_block == Block::Palette) {
      Error(_blockLine, "palette '" + _paletteName + "' is missing 'end'");
      CommitPalette();
    } else if (_block == Block::Sprite) {
      Error(_current.line, "sprite '" + _current.name + "': missing 'end'");
    }
    _block = Block::None;

    for (PendingSprite& s : _sprites) {
      // Takes the named palette, else the latest one above the sprite, else the last in the text,
      // which serves a sprite placed above all palettes. With palette A, a sprite, then palette B,
      // the sprite gets A. Palettes from earlier files are reached only by name.
      std::string pname = !s.palette.empty() ? s.palette : !s.paletteBefore.empty() ? s.paletteBefore : _lastPalette;
      const std::string who = "sprite '" + s.name + "': ";
      if (pname.empty()) {
        Error(s.line, who + "no palette declared");
        continue;
      }
      auto pal = _bank._palettes.find(pname);
      if (pal == _bank._palettes.end()) {
        Error(s.line, who + "unknown palette '" + pname + "'");
        continue;
      }
      auto entry = std::make_unique<SpriteBank::Entry>();
      Sprite& sp = entry->sprite;
      sp.name = s.name;
      sp.w = s.w;
      sp.h = s.h;
      sp.pivotX = s.pivotX;
      sp.pivotY = s.pivotY;
      sp.points = s.points;
      sp.pixels.resize(size_t(s.w) * s.h);
      entry->chars.reserve(sp.pixels.size());
      // The palette's plain characters in a table ('.' is transparent);
      // others are looked up in the palette itself.
      std::array<std::optional<Color>, 128> ascii{};
      ascii['.'] = Color::Transparent();
      for (const auto& [ch, color] : pal->second)
        if (ch < ascii.size() && ch != '.') ascii[ch] = color;
      bool ok = true;
      for (int y = 0; y < s.h && ok; ++y) {
        for (int x = 0; x < s.w; ++x) {
          char32_t c = s.rows[y][x];
          // chars runs parallel to pixels, one code point per pixel in row order; recolors rely on
          // equal indices.
          entry->chars += c;
          // A space inside a row ends in the error below, because palette characters are words
          // from Split and cannot be blanks. So do malformed bytes, which decode to a character
          // that SingleChar refuses.
          if (c < ascii.size()) {
            if (ascii[c]) {
              sp.pixels[size_t(y) * s.w + x] = *ascii[c];
              continue;
            }
          } else if (auto col = pal->second.find(c); col != pal->second.end()) {
            sp.pixels[size_t(y) * s.w + x] = col->second;
            continue;
          }
          {
            Error(s.rowLines[y], who + "character '" + CharText(c) + "' is not in palette '" + pname + "'");
            ok = false;
            break;
          }
        }
      }
      if (ok) Insert(s.name, s.line, std::move(entry));
    }

    // Goes in file order once the sprites are in, so the base may be any resolved sprite of this
    // text, but another recolor only if it stands above.
    for (PendingRecolor& r : _recolors) {
      auto base = _bank._sprites.find(r.base);
      if (base == _bank._sprites.end()) {
        Error(r.line, "recolor '" + r.name + "': unknown base sprite '" + r.base + "'");
        continue;
      }
      const SpriteBank::Entry& src = *base->second;
      if (src.chars.size() != src.sprite.pixels.size()) {
        Error(r.line, "recolor '" + r.name + "': base sprite '" + r.base + "' has no palette characters");
        continue;
      }
      // The copy keeps the pivot, points and characters, so the result can itself be the base of a
      // later recolor. Insert overwrites the copied origin.
      auto entry = std::make_unique<SpriteBank::Entry>(src);
      entry->sprite.name = r.name;
      // Matches characters, not colours, so mappings do not chain and two characters of the same
      // colour can be changed separately. If a character is mapped twice, the last colour wins.
      for (auto [ch, color] : r.map) {
        bool used = false;
        for (size_t i = 0; i < entry->chars.size(); ++i) {
          if (entry->chars[i] == ch) {
            entry->sprite.pixels[i] = color;
            used = true;
          }
        }
        if (!used) Warn(r.line, "recolor '" + r.name + "': '" + CharText(ch) + "' does not occur in '" + r.base + "'");
      }
      Insert(r.name, r.line, std::move(entry));
    }
  }

  SpriteBank& _bank;
  std::string _source;
  int _errors = 0;
  Block _block = Block::None;
  int _blockLine = 0;
  std::string _paletteName;
  std::map<char32_t, Color> _paletteEntries;
  std::string _lastPalette;
  PendingSprite _current;
  std::vector<PendingSprite> _sprites;
  std::vector<PendingRecolor> _recolors;
};

// Definitions that resolved stay in the bank even when this returns false.
bool SpriteBank::LoadText(std::string_view text, const std::string& sourceName) {
  SpriteFileParser parser(*this, sourceName);
  return parser.Run(text);
}

bool SpriteBank::LoadFile(const std::string& path) {
  FileText f = ReadWholeFile(path, kMaxSpriteFileBytes);
  if (!f.ok) {
    ++_errorCount;
    Debug::LogError("cannot open sprite file '" + path + "': " + f.why.substr(std::min(f.why.size(), path.size() + 2)));
    return false;
  }
  return LoadText(f.text, path);
}

bool SpriteBank::LoadDir(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".txt" && it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) {
    ++_errorCount;
    Debug::LogError("cannot read sprite directory '" + dir + "': " + ec.message());
    return false;
  }
  // Directory order is unspecified, and later files may build on palettes and sprites of earlier
  // ones. Names compare as strings, so "10.txt" comes before "2.txt".
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  bool ok = true;
  // LoadFile stands to the left of && so that one failed file does not stop the rest from loading.
  for (const fs::path& f : files) ok = LoadFile(f.string()) && ok;
  return ok;
}

bool SpriteBank::Add(Sprite sprite) {
  // The sign tests must come before the casts: with w = h = -1 the unsigned product wraps to 1 and
  // would match a single pixel. A sprite with a zero side and no pixels passes.
  if (sprite.w < 0 || sprite.h < 0 || sprite.pixels.size() != size_t(sprite.w) * size_t(sprite.h)) {
    ++_errorCount;
    Debug::LogError("sprite '" + sprite.name + "': pixel count does not match its size");
    return false;
  }
  if (_sprites.count(sprite.name)) {
    ++_errorCount;
    Debug::LogError("duplicate sprite name '" + sprite.name + "'");
    return false;
  }
  auto entry = std::make_unique<Entry>();
  entry->origin = "code";
  std::string name = sprite.name;
  entry->sprite = std::move(sprite);
  _sprites.emplace(std::move(name), std::move(entry));
  return true;
}

// The pointer stays valid while more sprites are loaded, since entries sit behind unique_ptr and
// are not replaced; Clear ends its life.
const Sprite* SpriteBank::Find(std::string_view name) const {
  auto it = _sprites.find(name);
  return it == _sprites.end() ? nullptr : &it->second->sprite;
}

std::vector<std::string> SpriteBank::Names() const {
  std::vector<std::string> out;
  out.reserve(_sprites.size());
  for (auto& [name, entry] : _sprites) out.push_back(name);
  return out;
}

// Leaves pointers from Find dangling. Palettes go as well, so files loaded afterwards have to
// declare theirs again.
void SpriteBank::Clear() {
  _sprites.clear();
  _palettes.clear();
  _errorCount = 0;
}

}  // namespace tz
