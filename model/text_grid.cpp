/*
 * Writes Shift-JIS text into the cells at a cursor. print decodes one character at a time, calls
 * end_line when it does not fit and passes it to put. Changed cells gather in damage_ until
 * take_damage collects them.
 */
#include "text_grid.h"

#include <algorithm>

#include "charset.h"

namespace soridora {

void TextGrid::clear() {
    for (auto& row : cells_) row.fill(Cell{});
    column_ = row_ = 0;
    damage_ = {0, 0, kTextColumns, kTextRows};
}

void TextGrid::locate(int column, int row) {
    column_ = std::clamp(column, 0, kTextColumns - 1);
    row_ = std::clamp(row, 0, kTextRows - 1);
}

void TextGrid::print(std::string_view sjis, std::uint8_t colour, std::uint8_t attribute) {
    for (std::size_t pos = 0; pos < sjis.size();) {
        const SjisChar ch = next_char(sjis, pos);
        // After a full row column_ rests at 80 and the wrap waits for the next character; a
        // two-cell one at column 79 gives 81 and wraps too.
        if (column_ + ch.cells > kTextColumns) end_line();
        put(ch.code, ch.cells, colour, attribute);
    }
}

void TextGrid::end_line() {
    column_ = 0;
    if (row_ < kTextRows - 1) {
        ++row_;
        return;
    }
    std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
    cells_.back().fill(Cell{});
    damage_ = {0, 0, kTextColumns, kTextRows};
}

// Blanks the cell and the other half of a two-byte character it belongs to.
void TextGrid::blank(int column) {
    auto& row = cells_[row_];
    const Cell::Part part = row[column].part;
    row[column] = Cell{};
    touch(column, row_);
    const int other = part == Cell::Part::Lead ? column + 1 : part == Cell::Part::Trail ? column - 1 : -1;
    if (other < 0 || other >= kTextColumns) return;
    row[other] = Cell{};
    touch(other, row_);
}

void TextGrid::put(std::uint16_t code, int cells, std::uint8_t colour, std::uint8_t attribute) {
    // blank also marks the cells as damaged, so the writes below need no touch; run after them, it
    // would erase the new character.
    for (int i = 0; i < cells; ++i) blank(column_ + i);
    auto& row = cells_[row_];
    row[column_] = Cell{code, cells == 2 ? Cell::Part::Lead : Cell::Part::Single, colour, attribute};
    if (cells == 2) row[column_ + 1] = Cell{code, Cell::Part::Trail, colour, attribute};
    column_ += cells;
}

}  // namespace soridora
