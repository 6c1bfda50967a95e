/*
 * Chooses, row by row, whether a file's picture takes its pixels from the picture with text or
 * from the graphics alone. Pixels stay colour numbers throughout; the look's palette is not
 * applied here.
 */
#include "look.h"

#include <cstring>

#include "text_grid.h"

namespace soridora {

const Palette kPrintPalette{{
    {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x69}, {0xA1, 0x00, 0x00}, {0xAE, 0x00, 0xAE},
    {0x00, 0xA4, 0x00}, {0x00, 0xAB, 0xAB}, {0xA3, 0xA3, 0x00}, {0x18, 0x18, 0x18},
    {0xA8, 0xA8, 0xA8}, {0x1D, 0x1D, 0x58}, {0x71, 0x26, 0x26}, {0x8A, 0x2E, 0x8A},
    {0x32, 0x95, 0x32}, {0x37, 0xA5, 0xA5}, {0xA9, 0xA9, 0x38}, {0x00, 0x00, 0x00},
}};

constexpr int kCellHeight = kScreenHeight / kTextRows;

// With the prompt off, rows kCellHeight to 2 * kCellHeight - 1 lose their text.
bool Look::shows_text_at(int y) const { return text && (prompt || y / kCellHeight != kPromptRow); }

void Look::render(const IndexedImage& picture, const IndexedImage& graphics, const Box& box, IndexedImage& out) const {
    for (int y = box.top; y < box.bottom; ++y) {
        // One offset serves all three images, so they must share out's width.
        const std::size_t at = std::size_t(y) * out.width + box.left;
        const bool with_text = shows_text_at(y);
        const IndexedImage& source = with_text ? picture : graphics;
        // Only dark text needs the pixel comparison: graphics 4 under picture 7 gives 15, under
        // picture 0 gives 0, and under picture 4 stays 4.
        if (!with_text || !dark_text) {
            std::memcpy(&out.pixels[at], &source.pixels[at], box.width());
            continue;
        }
        // Where the text changed a pixel, it is text: ink, or paper inside a reverse cell's glyph.
        for (std::size_t i = at; i < at + box.width(); ++i)
            out.pixels[i] = picture.pixels[i] == graphics.pixels[i] ? graphics.pixels[i] : picture.pixels[i] ? 15 : 0;
    }
}

std::optional<Look> look_named(std::string_view name) {
    if (name == "screen") return Look{};
    if (name == "print") return Look{&kPrintPalette, true, true, false};
    return std::nullopt;
}

}  // namespace soridora
