/*
 * Turns the stored text of a tile layer into a vector of gids, or refuses it with a reason in
 * `why`. CSV text goes straight to numbers in ParseCsvGids. Base64 goes through DecodeGids, which
 * decodes it to bytes, inflates them if a compression is named, and has ToGids join the bytes into
 * words. No state is kept between calls. The output vector means something only after a true
 * return, since a refusal can leave it partly filled.
 */
#include "scenes/tiled/TileData.h"

#include <charconv>

#if TAZU_TILED_COMPRESSED
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>
#endif

namespace tz::tiled {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Tiles(size_t n) { return std::to_string(n) + (n == 1 ? " tile" : " tiles"); }

// Bytes to gids, 4 little-endian bytes each.
bool ToGids(const std::vector<uint8_t>& bytes, size_t expected, std::vector<uint32_t>& gids, std::string& why) {
  // This test goes first because the division below drops a remainder: 17 bytes would otherwise
  // pass as 4 tiles.
  if (bytes.size() % 4 != 0) {
    why = "holds " + std::to_string(bytes.size()) + " bytes, not a whole number of 4-byte tiles";
    return false;
  }
  if (bytes.size() / 4 != expected) {
    why = "has " + Tiles(bytes.size() / 4) + ", expected " + std::to_string(expected);
    return false;
  }
  gids.resize(expected);
  // Each byte is widened to uint32_t before its shift, because a plain uint8_t is promoted to
  // signed int and a top byte of 0x80 or more would reach the sign bit. Bytes 05 01 00 00 give
  // 0x105, gid 261.
  for (size_t i = 0; i < expected; ++i)
    gids[i] = uint32_t{bytes[4 * i]} | uint32_t{bytes[4 * i + 1]} << 8 | uint32_t{bytes[4 * i + 2]} << 16 |
              uint32_t{bytes[4 * i + 3]} << 24;
  return true;
}

#if TAZU_TILED_COMPRESSED
// zlib or gzip (windowBits 15 or 31) into at most `limit` bytes.
bool Inflate(const std::vector<uint8_t>& in, int windowBits, size_t limit, std::vector<uint8_t>& out,
             std::string& why) {
  // Adding 16 to zlib's window bits makes it expect a gzip header and trailer, so 31 is gzip with
  // the full 15-bit window.
  const char* name = windowBits > 15 ? "gzip" : "zlib";
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) {
    why = std::string("cannot start ") + name + " decompression";
    return false;
  }
  // One byte of room past the limit tells a layer that holds too much.
  out.assign(limit + 1, 0);
  // Without ZLIB_CONST, zlib declares its input pointer non-const, although inflate only reads
  // through it.
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // All the input and all the output room are given at once, so this single call has to reach
  // Z_STREAM_END. Input that is cut short stops with another code.
  int rc = inflate(&z, Z_FINISH);
  size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  // Size is tested before the return code: a full buffer normally also ends without Z_STREAM_END,
  // and would be reported as damage instead of as too many tiles.
  if (produced > limit) {
    why = std::string(name) + " data holds more than the layer's " + Tiles(limit / 4);
    return false;
  }
  if (rc != Z_STREAM_END) {
    why = std::string(name) + " data is damaged or cut short" + (z.msg ? std::string(" (") + z.msg + ")" : "");
    return false;
  }
  out.resize(produced);
  return true;
}

// Decompresses in one call. ZSTD_decompress returns either a size or an error code in the same
// value, so it must go through ZSTD_isError before use. Excess data shows up in two ways: with a
// limit of 16, a 17-byte result fits the buffer and fails `n > limit`, while 18 bytes give
// dstSize_tooSmall.
bool Unzstd(const std::vector<uint8_t>& in, size_t limit, std::vector<uint8_t>& out, std::string& why) {
  out.assign(limit + 1, 0);
  size_t n = ZSTD_decompress(out.data(), out.size(), in.data(), in.size());
  if (ZSTD_isError(n)) {
    why = ZSTD_getErrorCode(n) == ZSTD_error_dstSize_tooSmall
              ? "zstd data holds more than the layer's " + Tiles(limit / 4)
              : std::string("zstd data is damaged (") + ZSTD_getErrorName(n) + ")";
    return false;
  }
  if (n > limit) {
    why = "zstd data holds more than the layer's " + Tiles(limit / 4);
    return false;
  }
  out.resize(n);
  return true;
}
#endif

}  // namespace

bool CompressedLayersSupported() {
#if TAZU_TILED_COMPRESSED
  return true;
#else
  return false;
#endif
}

bool ParseCsvGids(std::string_view text, size_t expected, std::vector<uint32_t>& gids, std::string& why) {
  gids.clear();
  gids.reserve(expected);
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && Blank(text[i])) ++i;
  };
  skipBlanks();
  if (i == text.size()) {
    // Empty text is valid only for a layer of no tiles; the loop below needs at least one token.
    if (expected == 0) return true;
    why = "has no tiles, expected " + std::to_string(expected);
    return false;
  }
  while (true) {
    skipBlanks();
    // A token ends at a comma or a blank, so "1 2" yields tile 1 and then fails for want of a
    // comma, instead of being read as 12.
    size_t start = i;
    while (i < text.size() && text[i] != ',' && !Blank(text[i])) ++i;
    std::string_view token = text.substr(start, i - start);
    uint32_t gid = 0;
    auto r = std::from_chars(token.data(), token.data() + token.size(), gid);
    // Three kinds of bad token are caught: an empty one ("1,,2"), one that is no number or
    // overflows 32 bits, and one with a tail, such as "12x", where parsing stops early.
    if (token.empty() || r.ec != std::errc() || r.ptr != token.data() + token.size()) {
      why = "tile " + std::to_string(gids.size() + 1) + " is \"" + std::string(token.substr(0, 20)) +
            "\", not a gid (0 to 4294967295)";
      return false;
    }
    // Tested before the push, so the vector never grows past `expected`.
    if (gids.size() == expected) {
      why = "has more than " + Tiles(expected);
      return false;
    }
    gids.push_back(gid);
    skipBlanks();
    if (i == text.size()) break;
    if (text[i] != ',') {
      why = "tile " + std::to_string(gids.size()) + " is not followed by a comma";
      return false;
    }
    ++i;
    // Tiled ends the last row with no comma; a trailing one is allowed.
    skipBlanks();
    if (i == text.size()) break;
  }
  // Only too few tiles can get here, as the loop has already refused too many.
  if (gids.size() != expected) {
    why = "has " + Tiles(gids.size()) + ", expected " + std::to_string(expected);
    return false;
  }
  return true;
}

// Shifts 6 bits per character into `acc` and takes a byte out whenever 8 or more are waiting. For
// "TW", values 19 and 22 make 1238; shifting right by 4 gives byte 77, and the 4 bits left over
// wait for the next character.
bool DecodeBase64(std::string_view text, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& why) {
  bytes.clear();
  uint32_t acc = 0;
  int bits = 0;
  bool padded = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (Blank(c)) continue;
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') {
      // The number of '=' signs is not checked. Once one is seen, only blanks and more '=' may
      // follow.
      padded = true;
      continue;
    }
    if (v < 0 || padded) {
      why = padded && v >= 0 ? "base64 text goes on after its '=' padding"
                             : "base64 text has a character that is not base64 at offset " + std::to_string(i);
      return false;
    }
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Refusing before the push leaves exactly `maxBytes` bytes in the vector, which DecodeGids
      // uses to reword the error in tiles.
      if (bytes.size() == maxBytes) {
        why = "base64 text holds more than " + std::to_string(maxBytes) + " bytes";
        return false;
      }
      bytes.push_back(static_cast<uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  // Leftover bits number 0, 2 or 4 after a usable ending. Six mean a lone last character, too
  // little for a byte.
  if (bits >= 6) {
    why = "base64 text is cut short";
    return false;
  }
  return true;
}

bool DecodeGids(std::string_view base64, std::string_view compression, size_t expected, std::vector<uint32_t>& gids,
                std::string& why) {
  const size_t raw = expected * 4;
  std::vector<uint8_t> bytes;
  if (compression.empty()) {
    if (!DecodeBase64(base64, raw, bytes, why)) {
      if (bytes.size() == raw) why = "holds more than the layer's " + Tiles(expected);
      return false;
    }
    return ToGids(bytes, expected, gids, why);
  }
  // Checked ahead of the build switch, so an unknown name gets the same message whether or not
  // compression is built in.
  if (compression != "zlib" && compression != "gzip" && compression != "zstd") {
    why = "unknown compression \"" + std::string(compression.substr(0, 20)) + "\" (Tiled saves zlib, gzip or zstd)";
    return false;
  }
#if TAZU_TILED_COMPRESSED
  // Compressed, the text can be no longer than the file it came from.
  if (!DecodeBase64(base64, base64.size(), bytes, why)) return false;
  std::vector<uint8_t> out;
  bool ok = compression == "zstd" ? Unzstd(bytes, raw, out, why)
                                  : Inflate(bytes, compression == "gzip" ? 15 + 16 : 15, raw, out, why);
  // Decompression sets only an upper bound; ToGids still refuses a stream that holds too few
  // tiles.
  return ok && ToGids(out, expected, gids, why);
#else
  why = std::string(compression) + "-compressed tile data is not read by the browser build; save the layer as CSV or "
        "uncompressed base64";
  return false;
#endif
}

}  // namespace tz::tiled
