/*
 * Copies the graphics surface into the frame, then draws the text cells' glyphs over it, 8 dots to
 * a column and 16 to a row.
 */
#include "screen/screen.h"

#include <algorithm>

namespace soridora {

void Screen::compose(IndexedImage& frame) const {
    frame = graphics_.image();  // reuses the frame's storage
    for (int row = 0; row < kTextRows; ++row) {
        for (int column = 0; column < kTextColumns; ++column) {
            const Cell& cell = text_.cell(column, row);
            const bool reverse = cell.attribute == kAttributeReverse;
            // A reverse space goes on, since its whole box has to be filled with colour.
            if (cell.part == Cell::Part::Trail || (cell.code == ' ' && !reverse)) continue;  // nothing to show
            const Glyph& glyph = font_.glyph(cell.code);
            // A 16-dot glyph in the last column is cut to 8 dots, to stay within the grid.
            const int width = std::min(glyph.width, (kTextColumns - column) * 8);
            for (int gy = 0; gy < 16; ++gy) {
                std::uint8_t* out = &frame.pixels[(row * 16 + gy) * frame.width + column * 8];
                for (int gx = 0; gx < width; ++gx) {
                    const bool ink = glyph.pixel(gx, gy);
                    if (reverse) out[gx] = ink ? 0 : cell.colour;
                    else if (ink) out[gx] = cell.colour;
                }
            }
        }
    }
}

}  // namespace soridora
