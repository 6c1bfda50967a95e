// Keys as the host delivers them and as the program reads them.  A backend
// turns its own events into HostKeys; the runtime turns those into the one-byte
// key texts of the program, using the function-key texts the program gave.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace soridora {

struct HostKey {
    enum class Kind { Character, Enter, Up, Down, Left, Right, Escape, Space, Function };
    Kind kind = Kind::Character;
    char character = 0;  // Character: a printable ASCII character
    int function = 0;    // Function: 1 to 12

    bool operator==(const HostKey&) const = default;
};

// The texts that function keys 1 to 12 give; empty until the program sets one.
class FunctionKeys {
public:
    void set(int number, std::string text);
    const std::string& text(int number) const;

private:
    std::array<std::string, 13> texts_{};
};

std::string key_text(const HostKey& key, const FunctionKeys& function_keys);

// Keys typed ahead of the program.  Bounded: a key that arrives while the queue
// is full is dropped.
class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 16;

    bool push(std::string text);
    std::optional<std::string> pop();
    bool empty() const { return texts_.empty(); }
    std::size_t size() const { return texts_.size(); }

private:
    std::deque<std::string> texts_;
};

// One token of a scripted key list: a key, or a close request of the window.
// A plain token arrives when the program waits for a key; one written with
// "@N" ("Close@250") arrives while the program works, once it has made N
// passes of its pauses since the token before was taken (or at its next key
// wait, if that comes first).
struct ScriptedInput {
    bool close = false;
    HostKey key;
    std::optional<std::uint64_t> after_passes;
};

struct KeyScriptError {
    std::string token;
};

// Parses a whitespace-separated key list ("1 Enter Down Close@100").
// Throws KeyScriptError naming the first token it does not know.
std::vector<ScriptedInput> parse_key_script(std::string_view script);

}  // namespace soridora
