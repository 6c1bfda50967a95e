// The main routine of each lesson of the catalogue, from start-up to its end.
#pragma once

#include <string_view>

namespace soridora {

// The main routine of the lesson of that name (as the catalogue spells it);
// null for a name that is none.
void (*lesson_start(std::string_view lesson))();

}  // namespace soridora
