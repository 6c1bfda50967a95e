#include "key_script.h"

#include <charconv>
#include <sstream>

namespace soridora {

std::vector<ScriptedInput> parse_key_script(std::string_view script) {
    using Kind = HostKey::Kind;
    static const std::pair<std::string_view, Kind> named[] = {
        {"Enter", Kind::Enter}, {"Up", Kind::Up},         {"Down", Kind::Down},   {"Left", Kind::Left},
        {"Right", Kind::Right}, {"Esc", Kind::Escape},    {"Space", Kind::Space},
        {"Pause", Kind::Pause},
    };
    std::vector<ScriptedInput> inputs;
    std::istringstream words{std::string(script)};
    for (std::string word; words >> word;) {
        ScriptedInput input;
        std::string token = word;
        if (const auto at = word.find('@', 1); at != std::string::npos) {
            token = word.substr(0, at);
            std::uint64_t passes = 0;
            const char* first = word.data() + at + 1;
            const char* last = word.data() + word.size();
            const auto [end, error] = std::from_chars(first, last, passes);
            if (first == last || error != std::errc{} || end != last)
                throw KeyScriptError{word, "the count in '" + word + "' must be a whole number of passes, 0 or more"};
            input.after_passes = passes;
        }
        int function = 0;
        const bool is_function = token.size() >= 2 && token[0] == 'F' &&
                                 std::from_chars(token.data() + 1, token.data() + token.size(), function).ptr ==
                                     token.data() + token.size();
        if (token == "Close") {
            input.close = true;
        } else if (token.size() == 1 && token[0] > ' ' && token[0] < 0x7F) {
            input.key = {Kind::Character, token[0], 0};
        } else if (is_function && function >= 1 && function <= 12 && token[1] != '0') {
            input.key = {Kind::Function, 0, function};
        } else {
            bool known = false;
            for (const auto& [name, kind] : named)
                if (token == name) input.key = {kind, 0, 0}, known = true;
            if (!known) throw KeyScriptError{word, "unknown key '" + word + "'"};
        }
        inputs.push_back(input);
    }
    return inputs;
}

}  // namespace soridora
