#pragma once
// A tile layer's data in the forms Tiled saves it: CSV text (in .tmx), and
// base64 of the gids as 32-bit little-endian words, uncompressed or compressed
// with zlib, gzip or zstd. Every function is bounded by what the layer can
// hold: nothing decodes or decompresses past `expected` tiles, however the
// data says otherwise. A false return comes with the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tz::tiled {

// Whether this build reads compressed layers (the browser build does not).
bool CompressedLayersSupported();

// "1,0,3\n4,..." into gids; blanks and line breaks around the numbers are
// allowed. Refuses a token that is not a 32-bit unsigned number and a count
// other than `expected`.
bool ParseCsvGids(std::string_view text, size_t expected, std::vector<uint32_t>& gids, std::string& why);

// Base64 (with or without padding, blanks and line breaks anywhere) to bytes;
// refuses more than `maxBytes`.
bool DecodeBase64(std::string_view text, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& why);

// `compression` is "", "zlib", "gzip" or "zstd"; the result is exactly
// `expected` gids or a refusal.
bool DecodeGids(std::string_view base64, std::string_view compression, size_t expected, std::vector<uint32_t>& gids,
                std::string& why);

}  // namespace tz::tiled
