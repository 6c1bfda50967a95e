#include "screen.h"

#include <algorithm>
#include <cstring>

namespace soridora {

constexpr int kCellWidth = 8, kCellHeight = 16;

Box Screen::take_damage() {
    Box box = graphics_.take_damage();
    const Box cells = text_.take_damage();
    // A wide glyph may reach one cell further than the cell that changed.
    if (!cells.empty())
        box.add({cells.left * kCellWidth, cells.top * kCellHeight,
                 std::min(cells.right + 1, kTextColumns) * kCellWidth, cells.bottom * kCellHeight});
    return box;
}

void Screen::compose(IndexedImage& frame, const Box& box) const {
    if (box.empty()) return;
    const IndexedImage& graphics = graphics_.image();
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t at = std::size_t(y) * frame.width + box.left;
        std::memcpy(&frame.pixels[at], &graphics.pixels[at], box.width());
    }
    // The cell left of the box may hold a wide glyph that reaches into it.
    const int first_column = std::max(0, box.left / kCellWidth - 1), last_column = (box.right - 1) / kCellWidth;
    for (int row = box.top / kCellHeight; row <= (box.bottom - 1) / kCellHeight; ++row) {
        const int top = std::max(box.top - row * kCellHeight, 0);
        const int bottom = std::min(box.bottom - row * kCellHeight, kCellHeight);
        for (int column = first_column; column <= last_column; ++column) {
            const Cell& cell = text_.cell(column, row);
            const bool reverse = cell.attribute == kAttributeReverse;
            if (cell.part == Cell::Part::Trail || (cell.code == ' ' && !reverse)) continue;  // nothing to show
            const Glyph& glyph = font_.glyph(cell.code);
            const int x0 = column * kCellWidth;
            // The part of the glyph's cell within the box and the grid.
            const Box part{std::max(box.left - x0, 0), top,
                           std::min({glyph.width, (kTextColumns - column) * kCellWidth, box.right - x0}), bottom};
            if (part.empty()) continue;  // a narrow glyph left of the box
            std::uint8_t* const origin = &frame.pixels[std::size_t(row * kCellHeight) * frame.width + x0];
            if (reverse)
                for (int gy = part.top; gy < part.bottom; ++gy)
                    std::fill(origin + gy * frame.width + part.left, origin + gy * frame.width + part.right, cell.colour);
            const std::uint8_t ink_colour = reverse ? 0 : cell.colour;
            glyph.each_ink([&](int gx, int gy) { origin[gy * frame.width + gx] = ink_colour; }, part);
        }
    }
}

}  // namespace soridora
