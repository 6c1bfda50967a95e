/*
 * Draws a title letter twice on a Surface and copies its top left square into an image.
 */
#include "icon.h"

#include "texts.h"
#include "font.h"
#include "surface.h"

namespace soridora {

IndexedImage title_icon() {
    const std::string_view title = kTitle.bytes;
    // A full-width character takes two bytes, hence offset 2 and length 2.
    const std::string_view letter = title.substr(2, 2);  // after the leading full-width space
    Surface surface;
    // The shadow goes first, since the letter drawn next covers it where they overlap.
    surface.text(8, 7, 3, 5, letter, Font::shinonome());
    surface.text(5, 9, 3, 7, letter, Font::shinonome());
    IndexedImage icon{kIconSize, kIconSize, std::vector<std::uint8_t>(kIconSize * kIconSize)};
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) icon.pixels[y * kIconSize + x] = surface.image().at(x, y);
    return icon;
}

}  // namespace soridora
