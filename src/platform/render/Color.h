#pragma once
// RGBA colour, 8 bits per channel, stored in byte order r, g, b, a so a row of
// Colors is directly an RGBA32 pixel row.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tz {

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr Color() = default;
  constexpr Color(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

  // Parses "#rrggbb" or "#rrggbbaa" (hex digits in either case).
  static std::optional<Color> Parse(std::string_view text);
  // "#rrggbbaa", lower case.
  std::string ToHex() const;
  // 0xRRGGBBAA.
  constexpr uint32_t Packed() const {
    return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
  }
  constexpr Color WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }

  static constexpr Color White() { return {255, 255, 255, 255}; }
  static constexpr Color Black() { return {0, 0, 0, 255}; }
  static constexpr Color Transparent() { return {0, 0, 0, 0}; }

  bool operator==(const Color&) const = default;
};

static_assert(sizeof(Color) == 4, "Color must be 4 packed bytes");

// Exact rounding of v / 255 for v in [0, 255*255].
constexpr int Div255(int v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// Non-premultiplied "src over dst".
constexpr Color BlendOver(Color dst, Color src) {
  if (src.a == 255 || dst.a == 0) return src.a == 0 ? dst : src;
  if (src.a == 0) return dst;
  const int sa = src.a;
  if (dst.a == 255) {
    const int ia = 255 - sa;
    return {uint8_t(Div255(src.r * sa + dst.r * ia)), uint8_t(Div255(src.g * sa + dst.g * ia)),
            uint8_t(Div255(src.b * sa + dst.b * ia)), 255};
  }
  const int ws = sa * 255;
  const int wd = dst.a * (255 - sa);
  const int sum = ws + wd;
  auto mix = [&](int s, int d) { return uint8_t((s * ws + d * wd + sum / 2) / sum); };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), uint8_t(Div255(sum))};
}

}  // namespace tz
