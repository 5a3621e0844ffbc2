// The browser build's zlib stand-in, checked against the real zlib: what it
// writes, zlib reads back; what it reads, it refuses when it is not stored.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The stand-in's own includes are already in by now, so only its names land here.
namespace standin {
#include "platform/web/compat/zlib.h"
}

namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 7 + i / 300) & 0xFF);
  return v;
}

TEST(ZlibStandIn, Crc32MatchesZlib) {
  const std::string check = "123456789";
  const auto* p = reinterpret_cast<const Bytef*>(check.data());
  EXPECT_EQ(standin::crc32(0, p, uInt(check.size())), 0xCBF43926u);
  const auto data = Pattern(5000);
  EXPECT_EQ(standin::crc32(standin::crc32(0, nullptr, 0), data.data(), uInt(data.size())),
            ::crc32(::crc32(0, Z_NULL, 0), data.data(), uInt(data.size())));
}

TEST(ZlibStandIn, StoredStreamsRoundTripThroughZlib) {
  // Empty, one byte, exactly one block, a block and a byte, several blocks.
  for (size_t n : {size_t(0), size_t(1), size_t(65535), size_t(65536), size_t(200000)}) {
    SCOPED_TRACE(n);
    const auto data = Pattern(n);
    standin::uLongf packedSize = standin::compressBound(n);
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(standin::compress2(packed.data(), &packedSize, data.data(), n, 6), Z_OK);
    EXPECT_LE(packedSize, standin::compressBound(n));

    std::vector<uint8_t> back(n + 1);
    uLongf backSize = uLongf(back.size());
    ASSERT_EQ(::uncompress(back.data(), &backSize, packed.data(), uLong(packedSize)), Z_OK);
    back.resize(backSize);
    EXPECT_EQ(back, data);

    std::vector<uint8_t> mine(n + 1);
    standin::uLongf mineSize = mine.size();
    ASSERT_EQ(standin::uncompress(mine.data(), &mineSize, packed.data(), packedSize), Z_OK);
    mine.resize(mineSize);
    EXPECT_EQ(mine, data);
  }
}

TEST(ZlibStandIn, RefusesWhatItCannotRead) {
  const auto data = Pattern(1000);
  uLongf zSize = compressBound(uLong(data.size()));
  std::vector<uint8_t> deflated(zSize);
  ASSERT_EQ(::compress2(deflated.data(), &zSize, data.data(), uLong(data.size()), 9), Z_OK);
  std::vector<uint8_t> out(2000);
  standin::uLongf outSize = out.size();
  // Compressed blocks, a cut stream and a too-small output are errors, not crashes.
  EXPECT_EQ(standin::uncompress(out.data(), &outSize, deflated.data(), zSize), Z_DATA_ERROR);

  standin::uLongf packedSize = standin::compressBound(data.size());
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(standin::compress2(packed.data(), &packedSize, data.data(), data.size(), 6), Z_OK);
  outSize = out.size();
  EXPECT_EQ(standin::uncompress(out.data(), &outSize, packed.data(), packedSize / 2), Z_DATA_ERROR);
  standin::uLongf small = 10;
  EXPECT_EQ(standin::uncompress(out.data(), &small, packed.data(), packedSize), Z_BUF_ERROR);
  standin::uLongf tooSmall = 3;
  EXPECT_EQ(standin::compress2(packed.data(), &tooSmall, data.data(), data.size(), 6), Z_BUF_ERROR);
}

}  // namespace
