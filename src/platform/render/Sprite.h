#pragma once
// A decoded pixel-art sprite: RGBA pixels, a pivot (the point placed at the
// draw position) and named anchor points, all in sprite pixel coordinates.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace tz {

struct Sprite {
  struct Point {
    std::string name;
    int x = 0;
    int y = 0;
  };

  std::string name;
  int w = 0;
  int h = 0;
  int pivotX = 0;
  int pivotY = 0;
  std::vector<Color> pixels;  // w * h, row-major
  std::vector<Point> points;

  Color At(int x, int y) const {
    return (x >= 0 && y >= 0 && x < w && y < h) ? pixels[size_t(y) * w + x] : Color::Transparent();
  }

  const Point* FindPoint(std::string_view pointName) const {
    for (const Point& p : points)
      if (p.name == pointName) return &p;
    return nullptr;
  }

  // Offset of a sprite-space position from the pivot as it lands on screen,
  // mirrored the same way DrawSprite mirrors pixels. Add the draw position to
  // get screen coordinates of e.g. a muzzle or hand point.
  struct Offset {
    int x;
    int y;
  };
  Offset PointOffset(const Point& p, bool flipX) const {
    return {flipX ? pivotX - p.x : p.x - pivotX, p.y - pivotY};
  }
};

}  // namespace tz
