#pragma once
// PNG encoding of an Bitmap (8-bit RGBA, no interlace), and decoding of 8-bit
// RGB/RGBA non-interlaced PNGs such as the ones written here (for screenshot
// comparisons in tests).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Bitmap.h"

namespace tz {

std::vector<uint8_t> EncodePng(const Bitmap& image);
// Writes the image to `path`; false (with an error logged) on failure.
bool WritePng(const Bitmap& image, const std::string& path);

std::optional<Bitmap> DecodePng(const std::vector<uint8_t>& data);
std::optional<Bitmap> ReadPng(const std::string& path);

}  // namespace tz
