// A direct start at one solid with its settings, as a teacher asks for it
// (soridora --solid cone --speed 2, or ?solid=cone&speed=2 in the page): the
// keys a pupil would type from the title screen to reach that solid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host_key.h"

namespace soridora {

struct DirectStart {
    std::string solid;  // a name find_solid knows: a catalogue name, in any case, or a full Japanese name
    int speed = 2, spacing = 2, height = 2;  // 1 to 3: the items of the settings' lists
};

// The start of the lesson that holds the solid; none for a name that is no solid's.
void (*lesson_start(const DirectStart& start))();

// The keys from the title screen to the start of the solid's animation;
// none for a name that is no solid's.
std::vector<HostKey> keys_to_reach(const DirectStart& start);

}  // namespace soridora
