#pragma once
// The part of zlib the PNG writer uses, for the browser build (this toolchain
// has no zlib without a download). Deflate output uses stored blocks only: a
// valid zlib stream, larger than a compressed one, which only matters for
// screenshots. uncompress reads stored blocks and refuses anything else.
#include <cstddef>
#include <cstdint>
#include <cstring>

using uInt = unsigned int;
using uLong = unsigned long;
using uLongf = uLong;
using Bytef = unsigned char;

#define Z_NULL 0
#define Z_OK 0
#define Z_BUF_ERROR (-5)
#define Z_DATA_ERROR (-3)

inline uLong crc32(uLong crc, const Bytef* buf, uInt len) {
  if (!buf) return 0;
  uint32_t c = ~uint32_t(crc);
  for (uInt i = 0; i < len; ++i) {
    c ^= buf[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline uint32_t TzAdler32(const Bytef* p, size_t n) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < n; ++i) {
    a = (a + p[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return (b << 16) | a;
}

// Header, 5 bytes per stored block of up to 65535 bytes, the data, Adler-32.
inline uLong compressBound(uLong n) { return n + 5 * (n / 65535 + 1) + 6; }

inline int compress2(Bytef* dest, uLongf* destLen, const Bytef* src, uLong srcLen, int /*level*/) {
  if (*destLen < compressBound(srcLen)) return Z_BUF_ERROR;
  Bytef* o = dest;
  *o++ = 0x78;
  *o++ = 0x01;
  uLong left = srcLen;
  const Bytef* s = src;
  do {
    const uint16_t n = uint16_t(left > 65535 ? 65535 : left);
    left -= n;
    *o++ = left == 0 ? 1 : 0;  // BFINAL on the last block, BTYPE 00
    *o++ = Bytef(n);
    *o++ = Bytef(n >> 8);
    *o++ = Bytef(~n);
    *o++ = Bytef(uint16_t(~n) >> 8);
    if (n) std::memcpy(o, s, n);
    o += n;
    s += n;
  } while (left > 0);
  const uint32_t ad = TzAdler32(src, srcLen);
  for (int i = 3; i >= 0; --i) *o++ = Bytef(ad >> (8 * i));
  *destLen = uLongf(o - dest);
  return Z_OK;
}

inline int uncompress(Bytef* dest, uLongf* destLen, const Bytef* src, uLong srcLen) {
  if (srcLen < 6 || (src[0] & 0x0F) != 8 || ((src[0] << 8) | src[1]) % 31 != 0) return Z_DATA_ERROR;
  uLong in = 2, out = 0;
  for (bool last = false; !last;) {
    if (in + 5 > srcLen) return Z_DATA_ERROR;
    last = src[in] & 1;
    if ((src[in] >> 1) & 3) return Z_DATA_ERROR;  // only stored blocks
    const uint32_t n = src[in + 1] | (uint32_t(src[in + 2]) << 8);
    const uint32_t nn = src[in + 3] | (uint32_t(src[in + 4]) << 8);
    in += 5;
    if ((n ^ 0xFFFFu) != nn || in + n > srcLen) return Z_DATA_ERROR;
    if (out + n > *destLen) return Z_BUF_ERROR;
    std::memcpy(dest + out, src + in, n);
    in += n;
    out += n;
  }
  *destLen = out;
  return Z_OK;
}
