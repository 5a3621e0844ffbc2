/*
 * Draws shapes, sprites and images into a borrowed Bitmap by blending pixels in software. Drawing
 * calls add the offset once and cut their area to _clip, which is kept inside the target, so the
 * pixel loops write through raw rows without further checks. DrawSprite, DrawSpriteFill and
 * DrawNineSlice compute screen positions and meet in Blit, while outlines, lines, scaled and
 * rainbow sprites go through FillRect or BlendPixel, which add the offset themselves. The clip is
 * worked out from the target's size at the time, so ResetClip or SetClip must follow a resize of
 * the target.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <type_traits>

namespace tz {
namespace {

// Folds the float opacity and the tint's alpha into one 0..255 factor: 0.5 with tint alpha 255 is
// 127.5, rounded to 128.
int AlphaTo255(float alpha, uint8_t tintAlpha) {
  if (!(alpha > 0.0f)) return 0;  // also catches NaN
  if (alpha > 1.0f) alpha = 1.0f;
  return int(std::lround(alpha * float(tintAlpha)));
}

float Clamp01(float v) {
  // The negated comparison sends NaN to 0 as well.
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

// Being a type of its own lets Blit recognise the unmasked case at compile time and take its
// row-copy path.
struct NoMask {
  bool operator()(int, int) const { return true; }
};

// One translucent colour over a row, exactly as BlendOver pixel by pixel; the
// colour's share is worked out once for the common opaque destination.
void BlendRow(Color* row, int count, Color c) {
  const int sa = c.a, ia = 255 - sa;
  const int r = c.r * sa, g = c.g * sa, b = c.b * sa;
  for (int i = 0; i < count; ++i) {
    Color& d = row[i];
    if (d.a == 255) {
      d = Color(uint8_t(Div255(r + d.r * ia)), uint8_t(Div255(g + d.g * ia)), uint8_t(Div255(b + d.b * ia)), 255);
    } else {
      d = BlendOver(d, c);
    }
  }
}

// One row of untinted, fully opaque sprite pixels: opaque ones are stored,
// clear ones skipped, the rest blended. step is -1 for a mirrored sprite.
void BlitRow(Color* dst, const Color* src, int count, int step) {
  // dst is always filled left to right; only src walks backwards for a mirrored sprite.
  for (int i = 0; i < count; ++i, src += step) {
    const Color c = *src;
    if (c.a == 255) dst[i] = c;
    else if (c.a != 0) dst[i] = BlendOver(dst[i], c);
  }
}

}  // namespace

Painter::Painter(Bitmap& target) : _target(target) { ResetClip(); }

void Painter::SetClip(IRect clip) {
  int x0 = std::max(0, clip.x);
  int y0 = std::max(0, clip.y);
  // The right edge is measured from the original clip.x, not from x0: x = -5 with w = 20 ends at
  // 15, leaving a width of 15 instead of 20.
  int x1 = std::min(_target.Width(), clip.x + std::max(0, clip.w));
  int y1 = std::min(_target.Height(), clip.y + std::max(0, clip.h));
  // A rectangle wholly outside the target ends up with size 0, so nothing is drawn.
  _clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void Painter::ResetClip() { _clip = {0, 0, _target.Width(), _target.Height()}; }

void Painter::Clear(Color c) { _target.Fill(c); }

void Painter::BlendPixel(int x, int y, Color c) {
  x += _offsetX;
  y += _offsetY;
  // The clip is in screen coordinates, so this test has to come after the offset is added.
  if (x < _clip.x || y < _clip.y || x >= _clip.x + _clip.w || y >= _clip.y + _clip.h) return;
  Color& d = _target.Row(y)[x];
  d = BlendOver(d, c);
}

void Painter::FillRect(int x, int y, int w, int h, Color c) {
  if (w <= 0 || h <= 0 || c.a == 0) return;
  x += _offsetX;
  y += _offsetY;
  const int x0 = std::max(x, _clip.x);
  const int y0 = std::max(y, _clip.y);
  // The sum is done in 64 bits so a huge w cannot overflow; the minimum with the clip edge then
  // fits an int again.
  const int x1 = std::min<long long>(static_cast<long long>(x) + w, _clip.x + _clip.w);
  const int y1 = std::min<long long>(static_cast<long long>(y) + h, _clip.y + _clip.h);
  for (int py = y0; py < y1; ++py) {
    Color* row = _target.Row(py);
    if (c.a == 255) {
      // std::fill needs an ordered range, so a rectangle beside the clip is turned into an empty
      // one by the max. An opaque colour replaces the pixels, just as blending it would.
      std::fill(row + x0, row + std::max(x0, x1), c);
    } else if (x1 > x0) {
      BlendRow(row + x0, x1 - x0, c);
    }
  }
}

// The sides leave out the top and bottom rows, and the size checks skip edges that would coincide,
// so a translucent colour is blended once per pixel. A 4 x 3 outline touches 4 + 4 + 1 + 1 = 10
// pixels.
void Painter::Rect(int x, int y, int w, int h, Color c) {
  if (w <= 0 || h <= 0) return;
  FillRect(x, y, w, 1, c);
  if (h > 1) FillRect(x, y + h - 1, w, 1, c);
  if (h > 2) {
    FillRect(x, y + 1, 1, h - 2, c);
    if (w > 1) FillRect(x + w - 1, y + 1, 1, h - 2, c);
  }
}

// Bresenham's line with integers only; dy is kept negative so one error term serves both axes.
// From (0, 0) to (4, 2) it starts with err = 2 and plots (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
void Painter::Line(int x0, int y0, int x1, int y1, Color c) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    BlendPixel(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the value saved before err changes, so a single pass can step on both axes
    // and move diagonally.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += stepY;
    }
  }
}

// dx and dy must already include the offset, and the source region must lie within the sprite,
// because only the sprite's total pixel count is checked here.
template <typename Mask>
void Painter::Blit(const Sprite& sprite, int sx, int sy, int sw, int sh, int dx, int dy, bool flipX,
                   Color tint, float alpha, const Mask& mask) {
  if (sw <= 0 || sh <= 0) return;
  if (sprite.pixels.size() != size_t(sprite.w) * size_t(sprite.h)) return;  // malformed sprite
  const int alpha255 = AlphaTo255(alpha, tint.a);
  if (alpha255 == 0) return;
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255;
  const bool opaque = alpha255 == 255;
  const int x0 = std::max(dx, _clip.x);
  const int y0 = std::max(dy, _clip.y);
  const int x1 = std::min(dx + sw, _clip.x + _clip.w);
  const int y1 = std::min(dy + sh, _clip.y + _clip.h);
  // A mask has to be asked about each pixel, so the fast path exists only for NoMask, and only
  // when neither tint nor alpha changes the colours.
  if constexpr (std::is_same_v<Mask, NoMask>) {
    if (plain && opaque) {
      for (int py = y0; py < y1; ++py) {
        const Color* src = sprite.pixels.data() + size_t(sy + (py - dy)) * sprite.w;
        const int i = x0 - dx;
        // When mirrored, columns are read from the region's right end: with sw = 8 and two columns
        // clipped off the left, i = 2 starts at sx + 5 and walks left.
        const int first = sx + (flipX ? sw - 1 - i : i);
        if (x1 > x0) BlitRow(_target.Row(py) + x0, src + first, x1 - x0, flipX ? -1 : 1);
      }
      return;
    }
  }
  for (int py = y0; py < y1; ++py) {
    const int spy = sy + (py - dy);
    const Color* src = sprite.pixels.data() + size_t(spy) * sprite.w;
    Color* row = _target.Row(py);
    for (int px = x0; px < x1; ++px) {
      const int i = px - dx;
      const int spx = sx + (flipX ? sw - 1 - i : i);
      Color c = src[spx];
      // The mask receives sprite coordinates after mirroring, so a partly filled sprite is
      // mirrored together with its fill.
      if (c.a == 0 || !mask(spx, spy)) continue;
      if (!plain) {
        c.r = uint8_t(Div255(c.r * tint.r));
        c.g = uint8_t(Div255(c.g * tint.g));
        c.b = uint8_t(Div255(c.b * tint.b));
      }
      // alpha255 already contains the tint's alpha, so it is applied once: 128 scaled by 128 gives
      // 64.
      if (!opaque) c.a = uint8_t(Div255(c.a * alpha255));
      row[px] = BlendOver(row[px], c);
    }
  }
}

void Painter::DrawSprite(const Sprite& sprite, int x, int y, bool flipX, Color tint, float alpha) {
  // Mirroring moves the pivot to the other side: a sprite 10 wide with pivotX 3 has it 7 columns
  // from the left when flipped.
  const int left = x + _offsetX - (flipX ? sprite.w - sprite.pivotX : sprite.pivotX);
  const int top = y + _offsetY - sprite.pivotY;
  Blit(sprite, 0, 0, sprite.w, sprite.h, left, top, flipX, tint, alpha, NoMask{});
}

void Painter::DrawSpriteRainbow(const Sprite& sprite, int x, int y, float phase, Color tint) {
  if (sprite.pixels.size() != size_t(sprite.w) * size_t(sprite.h)) return;
  const int left = x - sprite.pivotX, top = y - sprite.pivotY;
  // Only the fractional part of phase counts, so 1.25 gives 1.5 sixths; floor makes negative
  // values wrap too, -0.25 acting as 0.75.
  const float shift = (phase - std::floor(phase)) * 6.0f;
  for (int sy = 0; sy < sprite.h; ++sy)
    for (int sx = 0; sx < sprite.w; ++sx) {
      Color c = sprite.At(sx, sy);
      if (c.a == 0) continue;
      // Hue in sixths of the colour wheel, one band about every 24 pixels.
      float h = std::fmod((sx + sy) / 24.0f + shift, 6.0f);
      // f is the position within the current sixth, where one channel ramps while the others hold.
      // With no shift, sx + sy = 36 gives h = 1.5 and the colour (0.5, 1, 0).
      float f = h - std::floor(h);
      float rgb[3];
      switch (static_cast<int>(h)) {
        case 0: rgb[0] = 1, rgb[1] = f, rgb[2] = 0; break;
        case 1: rgb[0] = 1 - f, rgb[1] = 1, rgb[2] = 0; break;
        case 2: rgb[0] = 0, rgb[1] = 1, rgb[2] = f; break;
        case 3: rgb[0] = 0, rgb[1] = 1 - f, rgb[2] = 1; break;
        case 4: rgb[0] = f, rgb[1] = 0, rgb[2] = 1; break;
        default: rgb[0] = 1, rgb[1] = 0, rgb[2] = 1 - f; break;
      }
      // The sprite's own light and shade carry over: pale hues on light
      // pixels, deep ones on the outline.
      const float light = (c.r * 0.3f + c.g * 0.59f + c.b * 0.11f) / 255.0f;
      auto channel = [&](float v, uint8_t t) {
        // A white pixel at full hue reaches 1.2, hence the clamp below; a black one stays between
        // about 0.11 and 0.25, which keeps outlines dark.
        float out = (0.25f + 0.75f * light) * (0.45f + 0.55f * v) + 0.2f * light * light;
        return uint8_t(Div255(static_cast<int>(std::clamp(out, 0.0f, 1.0f) * 255.0f) * t));
      };
      BlendPixel(left + sx, top + sy,
                 Color(channel(rgb[0], tint.r), channel(rgb[1], tint.g), channel(rgb[2], tint.b),
                       uint8_t(Div255(c.a * tint.a))));
    }
}

void Painter::DrawSpriteScaled(const Sprite& sprite, int x, int y, int scale, bool flipX, Color tint) {
  if (scale <= 1) {
    DrawSprite(sprite, x, y, flipX, tint);
    return;
  }
  if (sprite.pixels.size() != size_t(sprite.w) * size_t(sprite.h)) return;
  // The pivot distance is scaled with the sprite, while x itself is not, so the anchor stays put
  // at any scale.
  const int left = x - (flipX ? sprite.w - sprite.pivotX : sprite.pivotX) * scale;
  const int top = y - sprite.pivotY * scale;
  for (int sy = 0; sy < sprite.h; ++sy)
    for (int sx = 0; sx < sprite.w; ++sx) {
      Color c = sprite.At(flipX ? sprite.w - 1 - sx : sx, sy);
      if (c.a == 0) continue;
      c = Color(uint8_t(Div255(c.r * tint.r)), uint8_t(Div255(c.g * tint.g)), uint8_t(Div255(c.b * tint.b)),
                uint8_t(Div255(c.a * tint.a)));
      FillRect(left + sx * scale, top + sy * scale, scale, scale, c);
    }
}

void Painter::DrawSpriteFill(const Sprite& sprite, int x, int y, float fillAmount, FillMode mode, bool flipX,
                             Color tint, float alpha) {
  const float fill = Clamp01(fillAmount);
  if (fill <= 0.0f) return;
  // A full fill needs no mask, so it takes the ordinary route and can use the fast path.
  if (fill >= 1.0f) {
    DrawSprite(sprite, x, y, flipX, tint, alpha);
    return;
  }
  const int left = x + _offsetX - (flipX ? sprite.w - sprite.pivotX : sprite.pivotX);
  const int top = y + _offsetY - sprite.pivotY;
  switch (mode) {
    case FillMode::Horizontal: {
      // Rounds to whole columns: 0.25 of a width of 10 is 2.5, which shows 3.
      const int cols = int(std::lround(fill * float(sprite.w)));
      Blit(sprite, 0, 0, sprite.w, sprite.h, left, top, flipX, tint, alpha,
           [cols](int px, int) { return px < cols; });
      break;
    }
    case FillMode::Vertical: {
      // Counts down from the top to the first visible row: 0.25 of a height of 16 gives 12,
      // showing rows 12 to 15.
      const int firstRow = sprite.h - int(std::lround(fill * float(sprite.h)));
      Blit(sprite, 0, 0, sprite.w, sprite.h, left, top, flipX, tint, alpha,
           [firstRow](int, int py) { return py >= firstRow; });
      break;
    }
    case FillMode::Radial360: {
      const float cx = float(sprite.w) * 0.5f;
      const float cy = float(sprite.h) * 0.5f;
      const float limit = fill * 2.0f * std::numbers::pi_v<float>;
      Blit(sprite, 0, 0, sprite.w, sprite.h, left, top, flipX, tint, alpha, [=](int px, int py) {
        // Angle of the pixel centre, clockwise from straight up (screen y grows down).
        float angle = std::atan2(float(px) + 0.5f - cx, cy - (float(py) + 0.5f));
        // atan2 gives negative angles for the left half; a full turn is added so that straight
        // left becomes three quarters of the circle, shown once fill exceeds 0.75.
        if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
        return angle < limit;
      });
      break;
    }
  }
}

void Painter::DrawNineSlice(const Sprite& sprite, int x, int y, int w, int h, int border, Color tint,
                            float alpha) {
  if (w <= 0 || h <= 0) return;
  // Opposite borders may not overlap in the sprite: a 16 x 10 sprite limits the border to 5.
  border = std::clamp(border, 0, std::min(sprite.w, sprite.h) / 2);
  const int innerSrcW = sprite.w - 2 * border;
  const int innerSrcH = sprite.h - 2 * border;
  // Shrink the border when the panel is smaller than two corners.
  const int bx = std::min(border, w / 2);
  const int by = std::min(border, h / 2);
  const int innerW = w - 2 * bx;
  const int innerH = h - 2 * by;
  // Blit takes screen positions, so the offset has to be added here.
  x += _offsetX;
  y += _offsetY;

  // Source column / row spans: {srcStart, srcSize, dstStart, dstSize, tiled}.
  struct Span {
    int src, srcSize, dst, dstSize;
  };
  // Corners are cropped to bx, not squeezed: at w = 10 and border 8 the left takes the sprite's
  // first 5 columns and the right its last 5.
  const Span cols[3] = {{0, bx, x, bx},
                        {border, innerSrcW, x + bx, innerW},
                        {sprite.w - bx, bx, x + w - bx, bx}};
  const Span rows[3] = {{0, by, y, by},
                        {border, innerSrcH, y + by, innerH},
                        {sprite.h - by, by, y + h - by, by}};
  for (const Span& r : rows) {
    // An empty source span has to be skipped, because a step of 0 would never end the tiling
    // loops.
    if (r.dstSize <= 0 || r.srcSize <= 0) continue;
    for (const Span& c : cols) {
      if (c.dstSize <= 0 || c.srcSize <= 0) continue;
      for (int ty = 0; ty < r.dstSize; ty += r.srcSize) {
        const int th = std::min(r.srcSize, r.dstSize - ty);
        for (int tx = 0; tx < c.dstSize; tx += c.srcSize) {
          // The last tile is cut to fit: a span of 20 with a source of 8 is laid as 8, 8 and 4.
          const int tw = std::min(c.srcSize, c.dstSize - tx);
          Blit(sprite, c.src, r.src, tw, th, c.dst + tx, r.dst + ty, false, tint, alpha, NoMask{});
        }
      }
    }
  }
}

void Painter::DrawImage(const Bitmap& image, int x, int y) {
  x += _offsetX;
  y += _offsetY;
  const int x0 = std::max(x, _clip.x);
  const int y0 = std::max(y, _clip.y);
  const int x1 = std::min(x + image.Width(), _clip.x + _clip.w);
  const int y1 = std::min(y + image.Height(), _clip.y + _clip.h);
  for (int py = y0; py < y1; ++py) {
    // py - y picks the image row, so the parts cut off by the clip are skipped in the source as
    // well.
    const Color* src = image.Row(py - y);
    Color* row = _target.Row(py);
    for (int px = x0; px < x1; ++px) row[px] = BlendOver(row[px], src[px - x]);
  }
}

}  // namespace tz
