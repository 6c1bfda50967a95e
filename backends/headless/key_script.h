// Key lists written as text, as the headless mode's --keys takes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_key.h"
#include "result.h"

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

// What separates the tokens of a key list.
inline constexpr std::string_view kKeyScriptBlanks = " \t\n\v\f\r";
// No token a key list takes is longer: the longest key's name and a count
// of passes of 20 digits fit in it many times over.
inline constexpr std::size_t kLongestKeyToken = 64;

// Parses a whitespace-separated key list ("1 Enter Down Close@100"), or
// refuses the first token it does not take, naming it: one that is no key,
// whose count is no number of passes, or one longer than kLongestKeyToken.
Result<std::vector<ScriptedInput>> parse_key_script(std::string_view script);

}  // namespace soridora
