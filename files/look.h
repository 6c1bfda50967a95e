// How pictures written to files look: as on the screen, or for paper and
// slides (white paper, the colours darker and apart in grey, the text in
// the darkest ink), with the text or the graphics alone.  The screen keeps
// its own look; only files take another.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "image.h"

namespace soridora {

using Palette = std::array<Rgb, 16>;

// Paper for colour 0, and for every other colour an ink whose grey stands
// at least 10 levels from every other's, the brightest on the screen the
// darkest on paper.
extern const Palette kPrintPalette;

// The text row where a solid's stage asks for the next key.
inline constexpr int kPromptRow = 1;

struct Look {
    const Palette* palette = &kPalette;
    bool dark_text = false;  // every text pixel in the darkest ink (colour 15) or paper
    bool text = true;        // false: the graphics alone
    bool prompt = true;      // false: the prompt's row without its text

    // Writes the box of the picture (text over `graphics`) into `out`, in
    // this look's colours.
    void render(const IndexedImage& picture, const IndexedImage& graphics, const Box& box, IndexedImage& out) const;
    // Whether the picture's row y shows its text in this look.
    bool shows_text_at(int y) const;
    IndexedImage rendered(const IndexedImage& picture, const IndexedImage& graphics) const {
        IndexedImage out;
        render(picture, graphics, kWholeScreen, out);
        return out;
    }
};

// "screen" or "print" (which leaves the prompt out); none for another name.
std::optional<Look> look_named(std::string_view name);

}  // namespace soridora
