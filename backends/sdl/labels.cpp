/*
 * Paints a dark box with text on it straight onto an SDL surface and reports which part of the
 * surface it covered.
 */
#include "labels.h"

#include "font.h"

namespace soridora {

SDL_Rect draw_label(SDL_Surface* target, int x, int y, int scale, std::string_view sjis, SDL_Color ink) {
    const Font& font = Font::shinonome();
    const int padding = 2 * scale;
    // At scale 2 the padding is 4 on each side, so the box is 16 * 2 + 8 = 40 pixels high.
    SDL_Rect box{x, y, text_width(font, sjis) * scale + 2 * padding, 16 * scale + 2 * padding};
    SDL_FillRect(target, &box, SDL_MapRGB(target->format, 0x20, 0x20, 0x20));
    const Uint32 ink_pixel = SDL_MapRGB(target->format, ink.r, ink.g, ink.b);
    each_ink_of_text(font, sjis, [&](int gx, int gy) {
        SDL_Rect dot{x + padding + gx * scale, y + padding + gy * scale, scale, scale};
        SDL_FillRect(target, &dot, ink_pixel);
    });
    // A box reaching past the target's edge is cut to it, so the caller gets only pixels that
    // exist.
    SDL_Rect clipped;
    SDL_Rect whole{0, 0, target->w, target->h};
    SDL_IntersectRect(&box, &whole, &clipped);
    return clipped;
}

}  // namespace soridora
