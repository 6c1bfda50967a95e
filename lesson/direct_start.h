// A direct start at one solid with its settings, as a teacher asks for it
// (soridora --solid cone --speed 2, or ?solid=cone&speed=2 in the page): the
// keys a pupil would type from the title screen to reach that solid.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host_key.h"

namespace soridora {

struct DirectStart {
    std::string solid;  // a name find_solid knows: one of solid_names(), in any case, or a Japanese name
    int speed = 2, spacing = 2, height = 2;  // 1 to 3: the items of the settings' lists
};

// A name or a setting that is not one: the message names it and the valid ones.
struct DirectStartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// prism, cylinder, pyramid, cone, lifted-prism, lifted-cylinder.
const std::vector<std::string_view>& solid_names();

// Checks a solid's name, as find_solid reads it; throws DirectStartError.
void check_solid(const std::string& name);
// Reads a setting 1-3 named `option`; throws DirectStartError.
int setting_value(const std::string& option, const std::string& value);

// The keys from the title screen to the start of the solid's animation.
std::vector<HostKey> keys_to_reach(const DirectStart& start);

// The pace factor for the pass time (0.25 to 4, slower below 1); throws
// DirectStartError for another value.
double pace_value(const std::string& option, const std::string& value);

}  // namespace soridora
