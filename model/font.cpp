#include "font.h"

#include <cstring>

#include "font_data.h"

namespace soridora {
namespace {

int hex_digit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

Glyph parse_glyph(const char* hex) {
    Glyph glyph;
    const int digits_per_row = std::strlen(hex) / 16;
    glyph.width = digits_per_row * 4;
    for (int y = 0; y < 16; ++y) {
        unsigned bits = 0;
        for (int d = 0; d < digits_per_row; ++d) bits = bits << 4 | hex_digit(hex[y * digits_per_row + d]);
        glyph.rows[y] = static_cast<std::uint16_t>(bits << (16 - glyph.width));
    }
    return glyph;
}

// An outlined box one pixel inside the cell, from row 2 to row 13.
Glyph box(int width) {
    Glyph glyph;
    glyph.width = width;
    const std::uint16_t full = static_cast<std::uint16_t>(((1u << (width - 2)) - 1) << (16 - width + 1));
    const std::uint16_t sides = static_cast<std::uint16_t>(1u << (16 - 2) | 1u << (16 - width + 1));
    for (int y = 2; y <= 13; ++y) glyph.rows[y] = (y == 2 || y == 13) ? full : sides;
    return glyph;
}

}  // namespace

const Font& Font::shinonome() {
    static const Font font;
    return font;
}

Font::Font() : narrow_box_(box(8)), wide_box_(box(16)) {
    for (std::size_t i = 0; i < font_data::kCharCount; ++i) {
        const auto& record = font_data::kChars[i];
        if (*record.glyph) glyphs_.emplace(record.code, parse_glyph(record.glyph));
    }
}

const Glyph& Font::glyph(std::uint16_t code) const {
    const auto found = glyphs_.find(code);
    if (found != glyphs_.end()) return found->second;
    return code > 0xFF ? wide_box_ : narrow_box_;
}

bool Font::has_glyph(std::uint16_t code) const { return glyphs_.count(code) != 0; }

}  // namespace soridora
