// The bitmap font of the text grid: 8 x 16 glyphs for one-byte characters and
// 16 x 16 glyphs for two-byte ones, looked up by Shift-JIS code.  A character
// the font lacks gets a replacement box of its width, so nothing is invisible.
#pragma once

#include <array>
#include <cstdint>

namespace soridora {

struct Glyph {
    int width = 8;                       // 8 or 16 pixels
    std::array<std::uint16_t, 16> rows{};  // bit 15 is the leftmost pixel

    bool pixel(int x, int y) const { return (rows[y] >> (15 - x)) & 1; }
};

class Font {
public:
    static const Font& shinonome();

    // The glyph of a one-byte (code < 0x100) or two-byte character.
    const Glyph& glyph(std::uint16_t code) const;
    bool has_glyph(std::uint16_t code) const;

private:
    Font();
    Glyph narrow_box_;
    Glyph wide_box_;
};

}  // namespace soridora
