#pragma once
// Software drawing into an Bitmap: integer pixel positions, clipping to the
// target (and an optional clip rectangle), non-premultiplied "over" blending.
// Nothing here allocates per call.
#include "platform/render/Color.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Sprite.h"

namespace tz {

enum class FillMode {
  Horizontal,  // columns from the left edge
  Vertical,    // rows from the bottom edge
  Radial360,   // clockwise sweep starting at 12 o'clock, around the centre
};

struct IRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const IRect&) const = default;
};

class Painter {
 public:
  explicit Painter(Bitmap& target);

  Bitmap& Target() { return _target; }

  // Translation added to every draw position (camera, shake).
  void SetOffset(int dx, int dy) {
    _offsetX = dx;
    _offsetY = dy;
  }
  int OffsetX() const { return _offsetX; }
  int OffsetY() const { return _offsetY; }

  // Further restricts drawing to a rectangle (screen coordinates, not offset).
  void SetClip(IRect clip);
  void ResetClip();
  IRect Clip() const { return _clip; }

  // Sets every pixel, ignoring clip and blending.
  void Clear(Color c);

  void BlendPixel(int x, int y, Color c);
  void FillRect(int x, int y, int w, int h, Color c);
  // One pixel wide outline inside the rectangle.
  void Rect(int x, int y, int w, int h, Color c);
  // Straight line, both ends included.
  void Line(int x0, int y0, int x1, int y1, Color c);

  // Places the sprite so its pivot lands on (x, y). flipX mirrors it around the
  // pivot. The tint multiplies every channel; alpha (0..1) scales opacity.
  void DrawSprite(const Sprite& sprite, int x, int y, bool flipX = false, Color tint = Color::White(),
                  float alpha = 1.0f);
  // DrawSprite with every sprite pixel drawn as a scale x scale block; the
  // pivot lands on (x, y).
  void DrawSpriteScaled(const Sprite& sprite, int x, int y, int scale, bool flipX = false,
                        Color tint = Color::White());
  // Like DrawSprite but only the part given by fillAmount (0..1) and mode,
  // measured in sprite space, e.g. health bars and cooldown rings.
  void DrawSpriteFill(const Sprite& sprite, int x, int y, float fillAmount, FillMode mode,
                      bool flipX = false, Color tint = Color::White(), float alpha = 1.0f);
  // Draws a panel sprite stretched to w x h with (x, y) the top-left (pivot is
  // ignored): the four border x border corners stay fixed, edges and centre are
  // tiled.
  void DrawNineSlice(const Sprite& sprite, int x, int y, int w, int h, int border,
                     Color tint = Color::White(), float alpha = 1.0f);
  // DrawSprite with its colours swapped for rainbow bands running diagonally
  // across it, each pixel keeping its lightness; `phase` (0..1, wraps) slides
  // the bands along (a banner's shimmer).
  void DrawSpriteRainbow(const Sprite& sprite, int x, int y, float phase, Color tint = Color::White());
  // Blends a whole image with its top-left at (x, y).
  void DrawImage(const Bitmap& image, int x, int y);

 private:
  // Draws sprite pixels [sx, sx+sw) x [sy, sy+sh) with the region's top-left
  // at screen (dx, dy), optionally restricted by a mask.
  template <typename Mask>
  void Blit(const Sprite& sprite, int sx, int sy, int sw, int sh, int dx, int dy, bool flipX, Color tint,
            float alpha, const Mask& mask);

  Bitmap& _target;
  IRect _clip;
  int _offsetX = 0;
  int _offsetY = 0;
};

}  // namespace tz
