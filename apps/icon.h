// The program's icon, for the window and the desktop menu.
#pragma once

#include "image.h"

namespace soridora {

inline constexpr int kIconSize = 64;

// The first letter of the title, drawn as the title screen draws its
// heading (grey over a cyan shadow), three times the glyph's size, on black.
IndexedImage title_icon();

}  // namespace soridora
