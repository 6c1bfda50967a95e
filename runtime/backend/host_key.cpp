/*
 * Turns key names into HostKeys and back. Characters and function keys go by rule, the rest
 * through one table read in both directions, so the two functions agree.
 */
#include "host_key.h"

#include <charconv>

namespace soridora {
namespace {

using Kind = HostKey::Kind;

constexpr std::pair<std::string_view, Kind> kNamed[] = {
    {"Enter", Kind::Enter}, {"Up", Kind::Up},       {"Down", Kind::Down},   {"Left", Kind::Left},
    {"Right", Kind::Right}, {"Esc", Kind::Escape},  {"Space", Kind::Space}, {"Pause", Kind::Pause},
    {"Other", Kind::Other},
};

// Bytes from 0x80 up fail whether char is signed or not; the blank fails too and travels as Space.
bool printable(char c) { return c > ' ' && c < 0x7F; }

}  // namespace

std::optional<HostKey> key_named(std::string_view name) {
    if (name.size() == 1 && printable(name[0])) return HostKey{Kind::Character, name[0], 0};
    int function = 0;
    // The number must use up the whole name: F12 passes, F1x and F13 do not, and the test for 0
    // turns away F01.
    if (name.size() >= 2 && name[0] == 'F' && name[1] != '0' &&
        std::from_chars(name.data() + 1, name.data() + name.size(), function).ptr == name.data() + name.size() &&
        function >= 1 && function <= 12)
        return HostKey{Kind::Function, 0, function};
    for (const auto& [named, kind] : kNamed)
        if (name == named) return HostKey{kind, 0, 0};
    return std::nullopt;
}

std::string key_name(const HostKey& key) {
    if (key.kind == Kind::Character) return std::string(1, key.character);
    if (key.kind == Kind::Function) return "F" + std::to_string(key.function);
    for (const auto& [name, kind] : kNamed)
        if (key.kind == kind) return std::string(name);
    return {};
}

}  // namespace soridora
