// What a screen reader says when the program waits for a key: the text of
// the highlighted item where the screen has one (a choice list), else the
// text on the screen (a prompt), each as the grid shows it, in UTF-8.
#pragma once

#include <string>

#include "text_grid.h"

namespace soridora {

std::string spoken_text(const TextGrid& text);

}  // namespace soridora
