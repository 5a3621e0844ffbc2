#pragma once
// Loads pixel-art sprites from the text sprite format and owns them.
//
//   # comment            (blank lines are ignored)
//   palette <pname>
//   <char> <#rrggbb or #rrggbbaa>
//   end
//   sprite <name> <w> <h> [palette <pname>] [pivot <px> <py>]
//   <h rows of w characters; '.' is transparent, other chars index the palette>
//   [point <pointname> <x> <y>]
//   end
//   recolor <newname> <basename> <char>=<#rrggbb> [...]
//
// Palettes are global by name. Sprites and recolors are resolved at the end of
// each file, so a file may use palettes declared later in the same file or in
// any earlier-loaded file. A sprite without `palette` uses the palette declared
// most recently before it in its file. The default pivot is bottom centre.
// Bad definitions log an error with file and line and are skipped.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Sprite.h"

namespace tz {

class SpriteBank {
 public:
  // True when the file was read and every definition in it loaded cleanly.
  bool LoadFile(const std::string& path);
  // Same, from text in memory; `sourceName` is used in error messages.
  bool LoadText(std::string_view text, const std::string& sourceName);
  // Loads every *.txt file directly inside `dir`, sorted by file name. True
  // when all of them loaded cleanly.
  bool LoadDir(const std::string& dir);

  // Adds a sprite built in code. Fails with an error on a duplicate name or
  // a pixel count that does not match w * h.
  bool Add(Sprite sprite);

  const Sprite* Find(std::string_view name) const;
  // Sorted sprite names.
  std::vector<std::string> Names() const;
  size_t Size() const { return _sprites.size(); }
  bool HasPalette(std::string_view name) const { return _palettes.count(std::string(name)) > 0; }
  // Errors logged by all loads so far.
  int ErrorCount() const { return _errorCount; }
  void Clear();

 private:
  struct Entry {
    Sprite sprite;
    std::u32string chars;  // palette character per pixel; empty for sprites added in code
    std::string origin;    // "file:line" of the definition
  };
  friend class SpriteFileParser;

  std::map<std::string, std::unique_ptr<Entry>, std::less<>> _sprites;
  std::map<std::string, std::map<char32_t, Color>, std::less<>> _palettes;
  int _errorCount = 0;
};

}  // namespace tz
