// The program's icon, for the window and the desktop menu.
#pragma once

#include <array>
#include <string>

#include "image.h"

namespace soridora {

// The window's icon, and the sizes of the desktop menu's icons.
inline constexpr int kIconSize = 64;
inline constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The first letter of the title in the title screen's heading colours (grey
// over a cyan shadow, up and to the right), on black: the glyph as large as
// the square holds with a margin, each dot drawn half again as wide and tall
// so that the strokes stay thick at every size.
IndexedImage title_icon(int size = kIconSize);

// The same drawing as a scalable picture (SVG), on the largest size's grid.
std::string title_icon_svg();

}  // namespace soridora
