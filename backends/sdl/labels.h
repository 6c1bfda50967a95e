// Words the window shows for itself in its top left corner, over the edge of
// the picture or beside it: the pause mark and short notices.  They are
// drawn on the window only, never into the picture, so no saved picture
// holds them.
#pragma once

#include <SDL.h>

#include <string_view>

#include "texts_of_the_window.h"

namespace soridora {

// Draws Shift-JIS text with the screen's font, in `ink` on a dark box, each
// glyph pixel `scale` x `scale`, with its top left at (x, y) of the target.
// Returns the box drawn over.
SDL_Rect draw_label(SDL_Surface* target, int x, int y, int scale, std::string_view sjis,
                    SDL_Color ink = {0xFF, 0xFF, 0x55, 0xFF});

}  // namespace soridora
