/*
 * Checks PNG writing and reading in memory and on disk. One small image is encoded and its bytes
 * are taken apart chunk by chunk, with zlib as an independent check on the checksum and the
 * compressed rows. The same image then goes through a file and back, and damaged data or an
 * unusable path must be refused.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/render/Png.h"

namespace tz {
namespace {

// Reads a big-endian number as PNG stores it; the caller must make sure four bytes exist from that
// position.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
  return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// Every channel follows its own pattern, alpha included, so swapped channels or axes would show
// up.
Bitmap Sample() {
  Bitmap img(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) img.Set(x, y, Color(uint8_t(x * 50), uint8_t(y * 100), uint8_t(x ^ y), uint8_t(255 - x * 20)));
  return img;
}

TEST(Png, EncodesSignatureHeaderAndRawRows) {
  const Bitmap img = Sample();
  const std::vector<uint8_t> png = EncodePng(img);
  // Fatal on failure because the reads below index into the data: 8 signature bytes, 25 for the
  // header chunk and at least 12 for each of two more chunks.
  ASSERT_GT(png.size(), 8u + 25u + 12u + 12u);
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
  // IHDR: length 13, type, width, height, depth 8, colour type 6, then zeros.
  EXPECT_EQ(U32(png, 8), 13u);
  EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
  EXPECT_EQ(U32(png, 16), 5u);
  EXPECT_EQ(U32(png, 20), 3u);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 6);
  EXPECT_EQ(png[26] | png[27] | png[28], 0);
  // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes, but not its length field.
  EXPECT_EQ(U32(png, 29), uint32_t(crc32(0, png.data() + 12, 17)));

  // IDAT inflates to one filter byte plus RGBA per row.
  const uint32_t idatLen = U32(png, 33);
  EXPECT_EQ(std::string(png.begin() + 37, png.begin() + 41), "IDAT");
  std::vector<uint8_t> raw(3 * (1 + 5 * 4));
  // Passes in the buffer's capacity and is overwritten with the number of bytes produced.
  uLongf rawLen = uLongf(raw.size());
  ASSERT_EQ(uncompress(raw.data(), &rawLen, png.data() + 41, idatLen), Z_OK);
  ASSERT_EQ(rawLen, raw.size());
  for (int y = 0; y < 3; ++y) {
    // Each row takes 21 bytes: a filter byte, 0 for unfiltered, then 20 bytes of pixels.
    EXPECT_EQ(raw[y * 21], 0);
    EXPECT_TRUE(std::equal(raw.begin() + y * 21 + 1, raw.begin() + (y + 1) * 21, img.Bytes() + y * 20));
  }
  // Ends with an empty IEND chunk.
  const size_t end = png.size() - 12;
  EXPECT_EQ(U32(png, end), 0u);
  EXPECT_EQ(std::string(png.begin() + end + 4, png.begin() + end + 8), "IEND");
}

TEST(Png, WriteThenReadRoundTrips) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("tazu_png_" + std::to_string(::getpid()) + ".png")).string();
  const Bitmap img = Sample();
  ASSERT_TRUE(WritePng(img, path));
  auto back = ReadPng(path);
  // Removed before the check, so a failed read leaves no file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, img);
}

TEST(Png, RejectsCorruptDataAndBadPaths) {
  LogCapture log;
  std::vector<uint8_t> png = EncodePng(Sample());
  EXPECT_FALSE(DecodePng({}).has_value());
  auto flipped = png;
  // This is the height's highest byte, so the stored height jumps from 3 to 16777219.
  flipped[20] ^= 1;  // IHDR height byte: CRC no longer matches
  EXPECT_FALSE(DecodePng(flipped).has_value());
  EXPECT_FALSE(DecodePng(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)).has_value());
  EXPECT_FALSE(WritePng(Sample(), "/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.Contains("png: cannot open '/nonexistent-dir/x.png' for writing"));
}

}  // namespace
}  // namespace tz
