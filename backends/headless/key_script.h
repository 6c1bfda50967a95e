// Key lists written as text, as the headless mode's --keys takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host_key.h"

namespace soridora {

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

// A token that is not a key, or whose count is not a number of passes.
struct KeyScriptError : std::runtime_error {
    KeyScriptError(std::string token, const std::string& message) : std::runtime_error(message), token(std::move(token)) {}
    std::string token;
};

// Parses a whitespace-separated key list ("1 Enter Down Close@100").
// Throws KeyScriptError naming the first token it does not take.
std::vector<ScriptedInput> parse_key_script(std::string_view script);

}  // namespace soridora
