// The text grid and how its cells are shown over the graphics.
#include <gtest/gtest.h>

#include "screen.h"

namespace soridora {
namespace {

constexpr const char* kKaku = "\x8a\x70";  // 角, two cells

TEST(TextGrid, OrdinaryTextShowsGraphicsThroughAndReverseFillsTheCell) {
    Screen screen;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) screen.graphics().pset(x, y, 2);
    screen.text().print("A", 6, kAttributeNormal);
    screen.text().print("A", 6, kAttributeReverse);
    const IndexedImage frame = screen.compose();
    const Glyph& glyph = screen.font().glyph('A');
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(frame.at(x, y), glyph.pixel(x, y) ? 6 : 2);
            EXPECT_EQ(frame.at(8 + x, y), glyph.pixel(x, y) ? 0 : 6);
        }
}

TEST(TextGrid, TwoByteCharacterSpansTwoCellsAndOverwritingHalfBlanksTheOther) {
    Screen screen;
    screen.text().locate(10, 2);
    screen.text().print(kKaku, 5, kAttributeReverse);
    EXPECT_EQ(screen.text().cell(10, 2).part, Cell::Part::Lead);
    EXPECT_EQ(screen.text().cell(11, 2).part, Cell::Part::Trail);
    EXPECT_EQ(screen.text().cursor_column(), 12);
    const IndexedImage frame = screen.compose();
    const Glyph& glyph = screen.font().glyph(0x8a70);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(frame.at(80 + x, 32 + 7), glyph.pixel(x, 7) ? 0 : 5);

    screen.text().locate(11, 2);
    screen.text().print("x", 4, kAttributeNormal);
    EXPECT_EQ(screen.text().cell(10, 2), Cell{});
    EXPECT_EQ(screen.text().cell(11, 2).code, 'x');
}

TEST(TextGrid, PrintingPastTheLastColumnWraps) {
    TextGrid grid;
    grid.locate(78, 4);
    grid.print("abc", 7, 4);
    EXPECT_EQ(grid.cell(78, 4).code, 'a');
    EXPECT_EQ(grid.cell(79, 4).code, 'b');
    EXPECT_EQ(grid.cell(0, 5).code, 'c');
    EXPECT_EQ(grid.cursor_column(), 1);

    grid.locate(79, 6);  // a two-byte character does not fit in the last cell
    grid.print(kKaku, 7, 4);
    EXPECT_EQ(grid.cell(79, 6), Cell{});
    EXPECT_EQ(grid.cell(0, 7).part, Cell::Part::Lead);

    grid.locate(0, 8);  // exactly 80 cells, then the end of the line
    for (int i = 0; i < 80; ++i) grid.print("*", 4, 4);
    grid.end_line();
    EXPECT_EQ(grid.cursor_row(), 9);
    EXPECT_EQ(grid.cursor_column(), 0);
}

TEST(TextGrid, EndingTheLastLineScrollsTheText) {
    TextGrid grid;
    grid.locate(0, 1);
    grid.print("top", 7, 4);
    grid.locate(0, 24);
    grid.print("bottom", 7, 4);
    grid.end_line();
    EXPECT_EQ(grid.cursor_row(), 24);
    EXPECT_EQ(grid.cell(0, 0).code, 't');
    EXPECT_EQ(grid.cell(0, 23).code, 'b');
    EXPECT_EQ(grid.cell(0, 24), Cell{});
}

}  // namespace
}  // namespace soridora
