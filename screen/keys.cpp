/*
 * Turns a written key script into inputs, and host keys into the texts the program reads. Function
 * keys give whatever text was last set for them; the queue hands texts out in the order they came.
 */
#include "screen/keys.h"

#include <charconv>
#include <sstream>

namespace soridora {

void FunctionKeys::set(int number, std::string text) {
    if (number >= 1 && number < static_cast<int>(texts_.size())) texts_[number] = std::move(text);
}

// Slot 0 stays empty, since set ignores numbers outside 1 to 12, and so serves as the text for a
// number out of range. The reference is into the table: a later set of the same number changes
// what it shows.
const std::string& FunctionKeys::text(int number) const {
    return number >= 1 && number < static_cast<int>(texts_.size()) ? texts_[number] : texts_[0];
}

std::string key_text(const HostKey& key, const FunctionKeys& function_keys) {
    using Kind = HostKey::Kind;
    switch (key.kind) {
        case Kind::Character: return std::string(1, key.character);
        case Kind::Enter: return "\x0d";
        case Kind::Up: return "\x1e";
        case Kind::Down: return "\x1f";
        case Kind::Right: return "\x1c";
        case Kind::Left: return "\x1d";
        case Kind::Escape: return "\x1b";
        case Kind::Space: return " ";
        case Kind::Function: return function_keys.text(key.function);
    }
    return {};
}

bool KeyQueue::push(std::string text) {
    // With 16 texts waiting, the new one is lost and the caller learns it from false; those
    // already queued stay.
    if (texts_.size() >= kCapacity) return false;
    texts_.push_back(std::move(text));
    return true;
}

std::optional<std::string> KeyQueue::pop() {
    if (texts_.empty()) return std::nullopt;
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

std::vector<ScriptedInput> parse_key_script(std::string_view script) {
    using Kind = HostKey::Kind;
    static const std::pair<std::string_view, Kind> named[] = {
        {"Enter", Kind::Enter}, {"Up", Kind::Up},         {"Down", Kind::Down},   {"Left", Kind::Left},
        {"Right", Kind::Right}, {"Esc", Kind::Escape},    {"Space", Kind::Space},
    };
    std::vector<ScriptedInput> inputs;
    std::istringstream words{std::string(script)};
    for (std::string word; words >> word;) {
        ScriptedInput input;
        std::string token = word;
        // The search starts at the second character, so that "@" alone is still the key itself and
        // "@@5" is that key after 5 passes.
        if (const auto at = word.find('@', 1); at != std::string::npos) {
            token = word.substr(0, at);
            std::uint64_t passes = 0;
            const char* first = word.data() + at + 1;
            const char* last = word.data() + word.size();
            const auto [end, error] = std::from_chars(first, last, passes);
            // The count must be digits to the end of the word and fit 64 bits: "Up@", "Up@5x" and
            // "Up@-1" all throw.
            if (first == last || error != std::errc{} || end != last) throw KeyScriptError{word};
            input.after_passes = passes;
        }
        int function = 0;
        // "F" alone is too short and stays a character key. A number too large for an int leaves
        // function at 0, which the range check below turns away, as it does "F13"; "F01" fails on
        // its leading zero.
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
            // The error carries the whole word, with any "@N" part.
            if (!known) throw KeyScriptError{word};
        }
        inputs.push_back(input);
    }
    return inputs;
}

}  // namespace soridora
