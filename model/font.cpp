/*
 * Finds glyphs by binary search in a table sorted by code and falls back to a narrow or wide box
 * built once in the constructor. The one Font instance is shared, so the references glyph returns
 * stay valid until the program exits.
 */
#include "font.h"

#include <algorithm>

#include "font_data.h"

namespace soridora {
namespace {

// An outlined box one pixel inside the cell, from row 2 to row 13.
Glyph box(int width) {
    Glyph glyph;
    glyph.width = width;
    // For width 8, full is 0x7E00, pixels 1 to 6, and sides is 0x4200, pixels 1 and 6 alone.
    const std::uint16_t full = static_cast<std::uint16_t>(((1u << (width - 2)) - 1) << (16 - width + 1));
    const std::uint16_t sides = static_cast<std::uint16_t>(1u << (16 - 2) | 1u << (16 - width + 1));
    for (int y = 2; y <= 13; ++y) glyph.rows[y] = (y == 2 || y == 13) ? full : sides;
    return glyph;
}

// The font's own glyph of a character, or none.
const Glyph* find_glyph(std::uint16_t code) {
    const auto* const end = font_data::kGlyphs + font_data::kGlyphCount;
    const auto* const found = std::lower_bound(font_data::kGlyphs, end, code,
                                               [](const font_data::GlyphRecord& record, std::uint16_t c) { return record.code < c; });
    // lower_bound stops at the first code not below the one sought, which may be a different
    // character, hence the equality test.
    return found != end && found->code == code ? &found->glyph : nullptr;
}

}  // namespace

const Font& Font::shinonome() {
    static const Font font;
    return font;
}

Font::Font() : narrow_box_(box(8)), wide_box_(box(16)) {}

const Glyph& Font::glyph(std::uint16_t code) const {
    if (const Glyph* found = find_glyph(code)) return *found;
    return code > 0xFF ? wide_box_ : narrow_box_;
}

bool Font::has_glyph(std::uint16_t code) const { return find_glyph(code) != nullptr; }

int text_width(const Font& font, std::string_view sjis) {
    int width = 0;
    for (std::size_t pos = 0; pos < sjis.size();) width += font.glyph(next_char(sjis, pos).code).width;
    return width;
}

}  // namespace soridora
