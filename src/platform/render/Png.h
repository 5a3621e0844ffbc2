#pragma once
// PNG encoding of an Image (8-bit RGBA, no interlace), and decoding of 8-bit
// RGB/RGBA non-interlaced PNGs such as the ones written here (for screenshot
// comparisons in tests).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace tz {

std::vector<uint8_t> EncodePng(const Image& image);
// Writes the image to `path`; false (with an error logged) on failure.
bool WritePng(const Image& image, const std::string& path);

std::optional<Image> DecodePng(const std::vector<uint8_t>& data);
std::optional<Image> ReadPng(const std::string& path);

}  // namespace tz
