// The text grid and how its cells are shown over the graphics.
#include <gtest/gtest.h>

#include <random>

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

// A screen with graphics under wide and narrow glyphs, ordinary and reverse,
// two-byte ones in the last two columns among them.
Screen busy_screen() {
    Screen screen;
    for (int y = 0; y < kScreenHeight; y += 3) screen.graphics().line(0, float(y), 639, float(399 - y), y % 16);
    const struct {
        int column, row;
        const char* text;
        std::uint8_t attribute;
    } texts[] = {{10, 2, "\x8a\x70\x41\x89\x7e", kAttributeReverse}, {3, 2, "ab\x8a\x70", kAttributeNormal},
                 {78, 5, "\x89\x7e", kAttributeNormal},           {0, 24, "\x8a\x70\x8a\x70", kAttributeReverse}};
    for (const auto& text : texts) {
        screen.text().locate(text.column, text.row);
        screen.text().print(text.text, 6, text.attribute);
    }
    screen.take_damage();
    return screen;
}

// A box of the frame composed alone, over a frame that is wrong there, gives
// what composing the whole screen gives, also where a wide glyph's right half
// lies in the box and its left half outside.
TEST(ScreenCompose, AnyBoxEqualsTheWholeWithinIt) {
    const Screen screen = busy_screen();
    const IndexedImage whole = screen.compose();
    const Box boxes[] = {
        {91, 32, 96, 48},    // the right half of 角 at column 10, row 2
        {88, 35, 89, 36},    // one pixel of it
        {95, 20, 130, 70},   // across rows 1 to 4, cutting 角, A and 円
        {632, 80, 640, 96},  // the right half of 円 in the last column
        {0, 384, 640, 400},  // the last row, reverse
        {40, 33, 41, 47},    // the trail cell of row 2's narrow text's 角
        {0, 0, 640, 400},
    };
    for (const Box& box : boxes) {
        IndexedImage frame = whole;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) frame.pixels[std::size_t(y) * frame.width + x] = 15;
        screen.compose(frame, box);
        EXPECT_EQ(frame, whole) << box.left << "," << box.top << " " << box.right << "," << box.bottom;
    }
}

// After any change, composing only the box the screen reports as changed
// over the frame before gives the frame of the whole screen: text and
// graphics at random, two-byte characters overwritten by halves.
TEST(ScreenCompose, TheDamagedBoxAloneKeepsTheFrameWhole) {
    Screen screen;
    IndexedImage frame;
    std::mt19937 random(20);
    auto number = [&](int below) { return static_cast<int>(random() % unsigned(below)); };
    const char* const texts[] = {"A", "\x8a\x70", "xy", "\x89\x7e\x8a\x70", " ", "\x8a\x70\x62"};
    for (int step = 0; step < 400; ++step) {
        switch (number(10)) {
            case 0:
                screen.graphics().line(float(number(700) - 30), float(number(440) - 20), float(number(700) - 30),
                                       float(number(440) - 20), std::uint8_t(number(16)));
                break;
            case 1:
                if (number(8) == 0) screen.graphics().clear();
                if (number(8) == 0) screen.text().clear();
                break;
            case 2:
                screen.text().end_line();
                break;
            default:
                screen.text().locate(number(kTextColumns), number(kTextRows));
                screen.text().print(texts[number(6)], std::uint8_t(number(16)),
                                    number(2) ? kAttributeNormal : kAttributeReverse);
        }
        screen.compose(frame, screen.take_damage());
        ASSERT_EQ(frame, screen.compose()) << "step " << step;
    }
}

}  // namespace
}  // namespace soridora
