#pragma once
// Safe UTF-8 decoding: malformed input never reads out of range and always
// makes progress.
#include <cstddef>
#include <string>
#include <string_view>

namespace tz {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it. Invalid,
// truncated, overlong or surrogate sequences yield kReplacementChar and advance
// by one byte. `pos` must be < text.size().
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Appends the UTF-8 encoding of `cp` (kReplacementChar when out of range).
void AppendUtf8(std::string& out, char32_t cp);

// All code points of `text`.
std::u32string DecodeUtf8All(std::string_view text);

}  // namespace tz
