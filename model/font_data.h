// Generated tables of the character set (tools/make_font.py): the Unicode
// scalar of every Shift-JIS character of code page 932, the glyphs of the
// bundled bitmap font, and the characters that exist in both a one-byte and a
// two-byte form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "font.h"

namespace soridora::font_data {

// Scalars are 0 where code page 932 has no character; all of them lie in the
// Basic Multilingual Plane.
extern const std::uint16_t kOneByteScalars[256];

// Two-byte characters: a row for each lead byte 0x81-0x9F, 0xE0-0xFC and a
// column for each trail byte 0x40-0x7E, 0x80-0xFC, in that order.
inline constexpr int kLeadCount = 60;
inline constexpr int kTrailCount = 188;
extern const std::uint16_t kTwoByteScalars[kLeadCount][kTrailCount];

struct GlyphRecord {
    std::uint16_t code;  // one byte (0x20-0xDF) or lead << 8 | trail
    Glyph glyph;
};

// In ascending order of code; characters without a glyph have no record.
extern const GlyphRecord kGlyphs[];
extern const std::size_t kGlyphCount;

struct WidthPair {
    std::uint8_t one_byte;
    std::uint16_t two_byte;
};

extern const WidthPair kWidthPairs[];
extern const std::size_t kWidthPairCount;

}  // namespace soridora::font_data
