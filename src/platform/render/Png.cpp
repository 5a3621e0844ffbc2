/*
 * Turns a Bitmap into PNG bytes and back, in memory or through a file. Encoding wraps unfiltered
 * rows, deflated by zlib, in checksummed chunks; decoding walks the chunks, checks them, inflates
 * the joined image data and undoes the row filters from top to bottom. The file functions only add
 * reading or writing around these two. Failures are logged and come back as an empty vector, false
 * or nullopt.
 */
#include "platform/render/Png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace tz {
namespace {

constexpr size_t kMaxPngFileBytes = 64u << 20;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// Big-endian read; the caller must have checked that four bytes are there. Casting before shifting
// keeps a high first byte out of an int's sign bit.
uint32_t GetU32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Length, type, data, then CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutU32(out, uint32_t(size));
  // Kept as an index, not a pointer, because the inserts below may move the buffer before the CRC
  // reads it back.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + typeAt, uInt(4 + size));
  PutU32(out, uint32_t(crc));
}

// Picks whichever of left, above and upper left lies closest to a + b - c. With 10, 20 and 15 the
// estimate is 15, so c wins. Ties go to a, then b; another order would decode some rows wrongly.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap& image) {
  const int w = image.Width();
  const int h = image.Height();
  std::vector<uint8_t> out(kSignature, kSignature + 8);

  uint8_t ihdr[13];
  const uint32_t dims[2] = {uint32_t(w), uint32_t(h)};
  for (int i = 0; i < 2; ++i)
    for (int b = 0; b < 4; ++b) ihdr[i * 4 + b] = uint8_t(dims[i] >> (24 - 8 * b));
  ihdr[8] = 8;   // bit depth
  ihdr[9] = 6;   // colour type RGBA
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering
  ihdr[12] = 0;  // no interlace
  PutChunk(out, "IHDR", ihdr, sizeof ihdr);

  // Each row: filter type 0 (none) then the RGBA bytes. Flat pixel-art colours
  // compress well without prediction.
  const size_t rowBytes = size_t(w) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * size_t(h));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const uint8_t* row = image.Bytes() + size_t(y) * rowBytes;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  // compressBound gives the worst case for the buffer; compress2 then overwrites packedSize with
  // the length used, so the chunk takes packedSize and not packed.size().
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
    Debug::LogError("png: deflate failed");
    return {};
  }
  PutChunk(out, "IDAT", packed.data(), packedSize);
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

bool WritePng(const Bitmap& image, const std::string& path) {
  std::vector<uint8_t> data = EncodePng(image);
  if (data.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    Debug::LogError("png: cannot open '" + path + "' for writing");
    return false;
  }
  file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  if (!file) {
    Debug::LogError("png: write to '" + path + "' failed");
    return false;
  }
  return true;
}

std::optional<Bitmap> DecodePng(const std::vector<uint8_t>& data) {
  auto fail = [](const char* why) -> std::optional<Bitmap> {
    Debug::LogError(std::string("png: ") + why);
    return std::nullopt;
  };
  if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return fail("bad signature");
  uint32_t w = 0, h = 0;
  int channels = 0;
  std::vector<uint8_t> idat;
  bool ended = false;
  for (size_t pos = 8; pos + 12 <= data.size() && !ended;) {
    const uint32_t len = GetU32(&data[pos]);
    // The loop condition guarantees pos + 12 <= size, so this subtraction cannot wrap, and a huge
    // len is caught without being added to anything.
    if (len > data.size() - pos - 12) return fail("truncated chunk");
    const uint8_t* type = &data[pos + 4];
    const uint8_t* body = &data[pos + 8];
    uLong crc = crc32(crc32(0L, Z_NULL, 0), type, uInt(4 + len));
    if (uint32_t(crc) != GetU32(body + len)) return fail("bad chunk crc");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (len != 13) return fail("bad IHDR");
      w = GetU32(body);
      h = GetU32(body + 4);
      if (body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) return fail("unsupported format");
      if (body[9] == 6)
        channels = 4;
      else if (body[9] == 2)
        channels = 3;
      else
        return fail("unsupported colour type");
      // The cap keeps the row buffer near 1 GiB at most (16384 x 16384 x 4).
      if (w == 0 || h == 0 || w > 16384 || h > 16384) return fail("bad size");
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      // The compressed data may be split over several chunks at any byte, so the pieces are joined
      // and inflated as one stream.
      idat.insert(idat.end(), body, body + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    pos += 12 + size_t(len);
  }
  if (!channels || !ended) return fail("missing IHDR or IEND");
  const size_t stride = size_t(w) * channels;
  std::vector<uint8_t> raw((stride + 1) * h);
  uLongf rawSize = uLongf(raw.size());
  // A stream that is too long fails in uncompress for lack of room; one that is too short shows as
  // a smaller rawSize.
  if (uncompress(raw.data(), &rawSize, idat.data(), uLong(idat.size())) != Z_OK || rawSize != raw.size())
    return fail("bad image data");

  std::vector<uint8_t> prev(stride, 0), cur(stride);
  Bitmap image{int(w), int(h)};
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* line = &raw[y * (stride + 1)];
    const uint8_t filter = line[0];
    for (size_t i = 0; i < stride; ++i) {
      // Left, above and upper left are bytes of the same channel, hence the step of `channels`;
      // outside the image they count as 0.
      const int a = i >= size_t(channels) ? cur[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= size_t(channels) ? prev[i - channels] : 0;
      int p = 0;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) / 2; break;
        case 4: p = Paeth(a, b, c); break;
        default: return fail("bad row filter");
      }
      // The sum wraps modulo 256, as the filters expect: 250 + 10 stores 4.
      cur[i] = uint8_t(line[1 + i] + p);
    }
    Color* row = image.Row(int(y));
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* px = &cur[x * channels];
      row[x] = {px[0], px[1], px[2], channels == 4 ? px[3] : uint8_t(255)};
    }
    // The finished row becomes the one above; old bytes left in cur are overwritten before they
    // are read.
    std::swap(prev, cur);
  }
  return image;
}

std::optional<Bitmap> ReadPng(const std::string& path) {
  FileText f = ReadWholeFile(path, kMaxPngFileBytes);
  if (!f.ok) {
    Debug::LogError("png: cannot open '" + path + "': " + f.why.substr(std::min(f.why.size(), path.size() + 2)));
    return std::nullopt;
  }
  std::vector<uint8_t> data(f.text.begin(), f.text.end());
  return DecodePng(data);
}

}  // namespace tz
