/*
 * Cuts a key list into words at blanks and turns each into a ScriptedInput, returning at the first
 * word it refuses with a message that shows it.
 */
#include "key_script.h"

#include <charconv>

#include "messages.h"

namespace soridora {

Result<std::vector<ScriptedInput>> parse_key_script(std::string_view script) {
    std::vector<ScriptedInput> inputs;
    for (std::size_t start = script.find_first_not_of(kKeyScriptBlanks); start != std::string_view::npos;
         start = script.find_first_not_of(kKeyScriptBlanks, start)) {
        // The last word has no blank after it: the search then gives npos, the largest size, and
        // min turns that into the script's end.
        const std::size_t end = std::min(script.find_first_of(kKeyScriptBlanks, start), script.size());
        const std::string word(script.substr(start, end - start));
        start = end;
        if (word.size() > kLongestKeyToken)
            return Error{formatted(gettext("'%s' is longer than any key of a key list (%zu characters at most)"),
                                   shown_value(word).c_str(), kLongestKeyToken)};
        ScriptedInput input;
        std::string token = word;
        // Searching from index 1 leaves a leading '@' as part of the key's name: "@@5" splits into
        // "@" and 5.
        if (const auto at = word.find('@', 1); at != std::string::npos) {
            token = word.substr(0, at);
            std::uint64_t passes = 0;
            const char* first = word.data() + at + 1;
            const char* last = word.data() + word.size();
            const auto [end, error] = std::from_chars(first, last, passes);
            // All three tests are needed: "Close@" has no digits, a count beyond 64 bits sets
            // error, and "Close@5x" stops at the x, short of last.
            if (first == last || error != std::errc{} || end != last)
                return Error{formatted(gettext("the count in '%s' must be a whole number of passes, 0 or more"),
                                       shown_value(word).c_str())};
            input.after_passes = passes;
        }
        if (token == "Close") {
            input.close = true;
        } else if (const std::optional<HostKey> key = key_named(token)) {
            input.key = *key;
        } else {
            return Error{formatted(gettext("unknown key '%s'"), shown_value(word).c_str())};
        }
        inputs.push_back(input);
    }
    return inputs;
}

}  // namespace soridora
