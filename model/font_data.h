// Generated tables of the character set: every Shift-JIS character of code page
// 932 with its Unicode scalar and, where the bundled bitmap font has one, its
// glyph; and the characters that exist in both a one-byte and a two-byte form.
#pragma once

#include <cstddef>
#include <cstdint>

namespace soridora::font_data {

struct CharRecord {
    std::uint16_t code;    // one byte (0x20-0xDF) or lead << 8 | trail
    std::uint32_t scalar;  // Unicode scalar of the character
    const char* glyph;     // 16 rows as hex, 2 digits a row (8 wide) or 4 (16 wide); "" when none
};

struct WidthPair {
    std::uint8_t one_byte;
    std::uint16_t two_byte;
};

extern const CharRecord kChars[];
extern const std::size_t kCharCount;
extern const WidthPair kWidthPairs[];
extern const std::size_t kWidthPairCount;

}  // namespace soridora::font_data
