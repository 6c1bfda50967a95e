// The 80 x 25 text grid.  Each cell keeps a character, its foreground colour
// and its attribute; a two-byte character fills a lead cell and the trail cell
// right of it, and overwriting either half blanks the other, so a row never
// holds half a character.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "image.h"

namespace soridora {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr std::uint8_t kAttributeNormal = 4;
inline constexpr std::uint8_t kAttributeReverse = 5;

struct Cell {
    enum class Part : std::uint8_t { Single, Lead, Trail };
    std::uint16_t code = ' ';  // the character, on its Single or Lead cell
    Part part = Part::Single;
    std::uint8_t colour = 7;
    std::uint8_t attribute = kAttributeNormal;
    bool operator==(const Cell&) const = default;
};

class TextGrid {
public:
    void clear();
    void locate(int column, int row);
    // Prints at the cursor and leaves the cursor after the text.  A character
    // that does not fit on the row goes to the start of the next one.
    void print(std::string_view sjis, std::uint8_t colour, std::uint8_t attribute);
    // Moves the cursor to column 0 of the next row, scrolling at the bottom.
    void end_line();

    const Cell& cell(int column, int row) const { return cells_[row][column]; }
    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }
    // The cells changed since the last take_damage, as a box of columns and rows.
    Box take_damage() { return std::exchange(damage_, Box{}); }

private:
    void touch(int column, int row) { damage_.add_pixel(column, row); }
    void put(std::uint16_t code, int cells, std::uint8_t colour, std::uint8_t attribute);
    void blank(int column);

    std::array<std::array<Cell, kTextColumns>, kTextRows> cells_{};
    int column_ = 0;
    int row_ = 0;
    Box damage_{0, 0, kTextColumns, kTextRows};
};

}  // namespace soridora
