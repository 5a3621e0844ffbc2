#pragma once
// A rectangular RGBA pixel buffer. Rows are contiguous, top row first, pitch is
// Width() * 4 bytes.
#include <cstdint>
#include <vector>

#include "platform/render/Color.h"

namespace tz {

class Bitmap {
 public:
  Bitmap() = default;
  // Negative sizes become 0.
  Bitmap(int width, int height, Color fill = Color::Transparent());

  int Width() const { return _width; }
  int Height() const { return _height; }
  bool Empty() const { return _pixels.empty(); }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

  // Out-of-range reads return transparent black; out-of-range writes are ignored.
  Color Get(int x, int y) const { return Contains(x, y) ? _pixels[size_t(y) * _width + x] : Color::Transparent(); }
  void Set(int x, int y, Color c) {
    if (Contains(x, y)) _pixels[size_t(y) * _width + x] = c;
  }

  void Resize(int width, int height, Color fill = Color::Transparent());
  void Fill(Color c);

  // Unchecked row access; y must be in range.
  Color* Row(int y) { return _pixels.data() + size_t(y) * _width; }
  const Color* Row(int y) const { return _pixels.data() + size_t(y) * _width; }
  std::vector<Color>& Pixels() { return _pixels; }
  const std::vector<Color>& Pixels() const { return _pixels; }
  // RGBA bytes for texture upload or encoding.
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(_pixels.data()); }
  int Pitch() const { return _width * 4; }

  bool operator==(const Bitmap&) const = default;

 private:
  int _width = 0;
  int _height = 0;
  std::vector<Color> _pixels;
};

}  // namespace tz
