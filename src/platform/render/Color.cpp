/*
 * Converts colours to and from hex text; ToHex writes all four channels, and Parse accepts that
 * form back.
 */
#include "platform/render/Color.h"

namespace tz {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 255, so the seven-character form comes out opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  // i counts digit pairs after '#': i = 2 reads text[3] and text[4] into bytes[1].
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i / 2] = uint8_t(hi * 16 + lo);
  }
  return Color{bytes[0], bytes[1], bytes[2], bytes[3]};
}

std::string Color::ToHex() const {
  static const char* digits = "0123456789abcdef";
  std::string out = "#";
  for (uint8_t v : {r, g, b, a}) {
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

}  // namespace tz
