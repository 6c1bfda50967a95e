// A key as a backend delivers it: the backend turns its own events into
// HostKeys, and the runtime turns those into the program's key texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace soridora {

struct HostKey {
    // Other: any other key a keyboard has (Page Down, Tab, Home, ...), which
    // a presentation clicker sends too.
    // Pause: the key that pauses the program's clock, never the program's.
    enum class Kind { Character, Enter, Up, Down, Left, Right, Escape, Space, Function, Other, Pause };
    Kind kind = Kind::Character;
    char character = 0;  // Character: a printable ASCII character
    int function = 0;    // Function: 1 to 12

    bool operator==(const HostKey&) const = default;
};

// A key as it travels in text: the name --keys writes and the page sends.
// A printable ASCII character is itself; the others are Enter, Up, Down,
// Left, Right, Esc, Space, F1 to F12, Pause and Other.
std::optional<HostKey> key_named(std::string_view name);
std::string key_name(const HostKey& key);

}  // namespace soridora
