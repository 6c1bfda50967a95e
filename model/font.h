// The bitmap font of the text grid: 8 x 16 glyphs for one-byte characters and
// 16 x 16 glyphs for two-byte ones, looked up by Shift-JIS code.  A character
// the font lacks gets a replacement box of its width, so nothing is invisible.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "charset.h"
#include "image.h"

namespace soridora {

struct Glyph {
    int width = 8;                       // 8 or 16 pixels
    std::array<std::uint16_t, 16> rows{};  // bit 15 is the leftmost pixel

    bool pixel(int x, int y) const { return (rows[y] >> (15 - x)) & 1; }

    // Calls ink(x, y) for each pixel of the glyph's ink within `part` of its
    // cell, row by row from the top, each row from the left.
    template <class Ink>
    void each_ink(Ink&& ink, const Box& part = {0, 0, 16, 16}) const {
        const int right = std::min(part.right, width);
        for (int y = std::max(part.top, 0); y < std::min(part.bottom, 16); ++y)
            if (rows[y] != 0)
                for (int x = std::max(part.left, 0); x < right; ++x)
                    if (pixel(x, y)) ink(x, y);
    }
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

// The ink of Shift-JIS text, its glyphs side by side from x = 0 in the
// font: ink(x, y) for each pixel, glyph after glyph.  Gives the text's width.
template <class Ink>
int each_ink_of_text(const Font& font, std::string_view sjis, Ink&& ink) {
    int left = 0;
    for (std::size_t pos = 0; pos < sjis.size();) {
        const Glyph& glyph = font.glyph(next_char(sjis, pos).code);
        glyph.each_ink([&](int x, int y) { ink(left + x, y); });
        left += glyph.width;
    }
    return left;
}

// The width of Shift-JIS text in the font, in pixels.
int text_width(const Font& font, std::string_view sjis);

}  // namespace soridora
