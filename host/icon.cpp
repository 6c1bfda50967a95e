/*
 * Draws one letter of the title as overlapping coloured squares, as pixels or as SVG.
 * icon_squares() takes the glyph from title_letter(), picks the largest whole dot size that fits
 * and returns the squares in painting order; title_icon() fills them into an indexed image and
 * title_icon_svg() writes them as rectangles. Both paint in list order, so that later squares
 * cover earlier ones.
 */
#include "icon.h"

#include <algorithm>
#include <vector>

#include "texts.h"
#include "font.h"

namespace soridora {
namespace {

constexpr std::uint8_t kLetterColour = 7;  // grey
constexpr std::uint8_t kShadowColour = 5;  // cyan

// A square of the drawing: its top left corner, side and colour.
struct Square {
    int x, y, side;
    std::uint8_t colour;
};

const Glyph& title_letter() {
    const std::string_view title = kTitle.bytes;
    const std::string_view letter = title.substr(2, 2);  // after the leading full-width space
    // Through unsigned char, since a Shift-JIS lead byte such as 0x83 is negative where char is
    // signed and would spill ones into the upper bits.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(letter[i])); };
    return Font::shinonome().glyph(static_cast<std::uint16_t>(byte(0) << 8 | byte(1)));
}

// The squares of the icon of `size` pixels, the shadow's before the letter's:
// a dot of `dot` pixels is drawn `dot + thickening` wide, and the shadow lies
// `thickening` pixels right of and above the letter.
std::vector<Square> icon_squares(int size) {
    const Glyph& glyph = title_letter();
    Box ink;
    glyph.each_ink([&](int x, int y) { ink.add_pixel(x, y); });

    const int room = size - 2 * std::max(1, size / 32);
    auto thickening = [](int dot) { return (dot + 1) / 2; };
    // The thickening counts twice: once for the last dot's extra width, once for the shadow's
    // shift. At size 64 the room is 60, so ink 14 dots across takes dots of 4 pixels: 14 * 4 + 2 *
    // 2 = 60, while 5 would need 76.
    auto extent = [&](int dot) { return std::max(ink.width(), ink.height()) * dot + 2 * thickening(dot); };
    int dot = 1;
    while (extent(dot + 1) <= room) ++dot;
    const int thick = thickening(dot);
    const int left = (size - ink.width() * dot - 2 * thick) / 2;
    // The shadow rises above the letter, so the letter starts one thickening lower; sideways, the
    // shadow takes the space left on the right.
    const int top = (size - ink.height() * dot - 2 * thick) / 2 + thick;

    struct Layer {
        int shift;
        std::uint8_t colour;
    };
    std::vector<Square> squares;
    for (const Layer layer : {Layer{thick, kShadowColour}, Layer{0, kLetterColour}})
        glyph.each_ink([&](int x, int y) {
            squares.push_back({left + layer.shift + (x - ink.left) * dot, top - layer.shift + (y - ink.top) * dot,
                               dot + thick, layer.colour});
        });
    return squares;
}

}  // namespace

IndexedImage title_icon(int size) {
    IndexedImage icon{size, size, std::vector<std::uint8_t>(std::size_t(size) * size)};
    // Pixels start at 0, the background. Nothing is clipped here: each square has to lie inside
    // the icon.
    for (const Square& square : icon_squares(size))
        for (int y = square.y; y < square.y + square.side; ++y)
            std::fill_n(&icon.pixels[std::size_t(y) * size + square.x], square.side, square.colour);
    return icon;
}

std::string title_icon_svg() {
    const int size = kIconSizes.back();
    auto colour = [](std::uint8_t index) {
        constexpr char kHex[] = "0123456789abcdef";
        std::string hex = "#";
        for (const std::uint8_t part : {kPalette[index].r, kPalette[index].g, kPalette[index].b})
            hex += {kHex[part >> 4], kHex[part & 15]};
        return hex;
    };
    const std::string side = std::to_string(size);
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
                      "\" viewBox=\"0 0 " + side + " " + side + "\" shape-rendering=\"crispEdges\">\n" +
                      "<rect width=\"" + side + "\" height=\"" + side + "\" fill=\"" + colour(0) + "\"/>\n";
    for (const Square& square : icon_squares(size))
        svg += "<rect x=\"" + std::to_string(square.x) + "\" y=\"" + std::to_string(square.y) + "\" width=\"" +
               std::to_string(square.side) + "\" height=\"" + std::to_string(square.side) + "\" fill=\"" +
               colour(square.colour) + "\"/>\n";
    return svg + "</svg>\n";
}

}  // namespace soridora
