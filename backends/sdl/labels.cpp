#include "labels.h"

#include <algorithm>

#include "charset.h"
#include "font.h"

namespace soridora {

SDL_Rect draw_label(SDL_Surface* target, int x, int y, int scale, std::string_view sjis, SDL_Color ink) {
    const Font& font = Font::shinonome();
    int width = 0;
    for (std::size_t pos = 0; pos < sjis.size();) width += font.glyph(next_char(sjis, pos).code).width;
    const int padding = 2 * scale;
    SDL_Rect box{x, y, (width * scale) + 2 * padding, 16 * scale + 2 * padding};
    SDL_FillRect(target, &box, SDL_MapRGB(target->format, 0x20, 0x20, 0x20));
    const Uint32 ink_pixel = SDL_MapRGB(target->format, ink.r, ink.g, ink.b);
    int left = x + padding;
    for (std::size_t pos = 0; pos < sjis.size();) {
        const Glyph& glyph = font.glyph(next_char(sjis, pos).code);
        for (int gy = 0; gy < 16; ++gy)
            for (int gx = 0; gx < glyph.width; ++gx)
                if (glyph.pixel(gx, gy)) {
                    SDL_Rect dot{left + gx * scale, y + padding + gy * scale, scale, scale};
                    SDL_FillRect(target, &dot, ink_pixel);
                }
        left += glyph.width * scale;
    }
    SDL_Rect clipped;
    SDL_Rect whole{0, 0, target->w, target->h};
    SDL_IntersectRect(&box, &whole, &clipped);
    return clipped;
}

}  // namespace soridora
