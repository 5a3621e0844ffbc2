/*
 * Sizes and fills the pixel store; a resize discards the old pixels instead of cropping them.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>

namespace tz {

Bitmap::Bitmap(int width, int height, Color fill) { Resize(width, height, fill); }

void Bitmap::Resize(int width, int height, Color fill) {
  _width = std::max(0, width);
  _height = std::max(0, height);
  // One zero side clears the other, so 5 x 0 compares equal to an empty bitmap.
  if (_width == 0 || _height == 0) _width = _height = 0;
  _pixels.assign(size_t(_width) * size_t(_height), fill);
}

void Bitmap::Fill(Color c) { std::fill(_pixels.begin(), _pixels.end(), c); }

}  // namespace tz
