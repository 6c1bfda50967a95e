#include "direct_start.h"

#include <cmath>
#include <cstdlib>

namespace soridora {
namespace {

// Where each solid stands: the main menu's item and its menu's item.
struct Place {
    std::string_view name;
    char menu, item;
};
constexpr Place kPlaces[] = {
    {"prism", '1', '1'},        {"cylinder", '1', '2'},        {"pyramid", '1', '3'},
    {"cone", '1', '4'},         {"lifted-prism", '2', '1'},    {"lifted-cylinder", '2', '2'},
};

std::string joined_names() {
    std::string out;
    for (const auto name : solid_names()) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

}  // namespace

const std::vector<std::string_view>& solid_names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Place& place : kPlaces) out.push_back(place.name);
        return out;
    }();
    return names;
}

void check_solid(const std::string& name) {
    for (const Place& place : kPlaces)
        if (place.name == name) return;
    throw DirectStartError{"unknown solid '" + name + "' (the solids are " + joined_names() + ")"};
}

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
    check_solid(start.solid);
    const HostKey enter{HostKey::Kind::Enter};
    auto digit = [](char c) { return HostKey{HostKey::Kind::Character, c}; };
    auto setting = [&](int value) { return digit(static_cast<char>('0' + value)); };
    for (const Place& place : kPlaces)
        if (place.name == start.solid)
            return {digit(place.menu),     enter, digit(place.item),        enter, setting(start.speed), enter,
                    setting(start.spacing), enter, setting(start.height), enter};
    return {};
}

}  // namespace soridora
