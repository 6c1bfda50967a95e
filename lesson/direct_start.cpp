#include "direct_start.h"

#include <cmath>
#include <cstdlib>

#include "catalogue.h"

namespace soridora {
namespace {

std::string joined_names() {
    std::string out;
    for (const auto name : solid_names()) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

const SolidEntry& solid_named(const std::string& name) {
    if (const SolidEntry* solid = find_solid(name)) return *solid;
    throw DirectStartError{"unknown solid '" + name + "' (the solids are " + joined_names() + ")"};
}

}  // namespace

const std::vector<std::string_view>& solid_names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const SolidEntry& solid : solid_catalogue()) out.push_back(solid.name);
        return out;
    }();
    return names;
}

void check_solid(const std::string& name) { solid_named(name); }

int setting_value(const std::string& option, const std::string& value) {
    if (value == "1" || value == "2" || value == "3") return value[0] - '0';
    throw DirectStartError{option + " takes 1, 2 or 3, not '" + value + "'"};
}

double pace_value(const std::string& option, const std::string& value) {
    char* end = nullptr;
    const double pace = std::strtod(value.c_str(), &end);
    if (value.empty() || end != value.c_str() + value.size() || !std::isfinite(pace) || pace < 0.25 || pace > 4)
        throw DirectStartError{option + " takes a factor from 0.25 (slower) to 4 (faster), not '" + value + "'"};
    return pace;
}

std::vector<HostKey> keys_to_reach(const DirectStart& start) {
    const SolidEntry& solid = solid_named(start.solid);
    const HostKey enter{HostKey::Kind::Enter};
    auto digit = [](int value) { return HostKey{HostKey::Kind::Character, static_cast<char>('0' + value)}; };
    std::vector<HostKey> keys;
    if (solid.main_item != 0) keys = {digit(solid.main_item), enter};  // a lesson whose main menu opens the solid's
    keys.insert(keys.end(), {digit(solid.item), enter, digit(start.speed), enter, digit(start.spacing), enter,
                             digit(start.height), enter});
    return keys;
}

}  // namespace soridora
