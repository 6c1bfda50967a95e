/*
 * Prepares the text of messages, chooses their language and writes them to stderr. Values from
 * outside go through shown_value(), which spells control characters with formatted(), before they
 * are put in a message; say() prints its text unchanged. No state is kept between calls.
 */
#include "messages.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace soridora {

std::string formatted(const char* format, ...) {
    std::va_list values, again;
    va_start(values, format);
    // The first vsnprintf, which only measures, uses up `values`; the second pass needs this copy.
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    std::string text(length > 0 ? length : 0, '\0');
    // The extra byte is the string's own terminator; without it the last character would be cut.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

// Control characters are written as \xNN, and U+0080-U+009F as \uNNNN, so
// that a value never moves the terminal's cursor or sends it a command; the
// cut counts what is shown.
std::string shown_value(std::string_view value, std::size_t longest) {
    std::string shown;
    for (std::size_t at = 0; at < value.size();) {
        const auto byte = static_cast<unsigned char>(value[at]);
        const bool control = byte < 0x20 || byte == 0x7F;
        std::size_t next = at + 1;
        while (!control && next < value.size() && (static_cast<unsigned char>(value[next]) & 0xC0) == 0x80) ++next;
        // U+0080-U+009F, the second set of controls, as UTF-8 writes them.
        const bool wide_control = next == at + 2 && byte == 0xC2 && static_cast<unsigned char>(value[at + 1]) < 0xA0;
        const std::string piece = control        ? formatted("\\x%02X", byte)
                                  : wide_control ? formatted("\\u%04X", static_cast<unsigned char>(value[at + 1]))
                                                 : std::string(value.substr(at, next - at));
        // Pieces are added whole or not at all: with 58 bytes shown and a limit of 60, \x1B (4
        // bytes) is dropped. The dots come on top of `longest`.
        if (shown.size() + piece.size() > longest) return shown + "...";
        shown += piece;
        at = next;
    }
    return shown;
}

MessageLanguage message_language(std::string_view preferred) {
    while (!preferred.empty()) {
        const std::size_t end = std::min(preferred.find(','), preferred.size());
        const std::string_view tag = preferred.substr(0, end);
        // Clamped because the last tag has no comma after it; the list is then empty and the loop
        // ends.
        preferred.remove_prefix(std::min(end + 1, preferred.size()));
        const std::string_view language = tag.substr(0, tag.find_first_of("-_"));
        // Only the user's letters are lowered, so `code` must be lower case.
        auto is = [language](std::string_view code) {
            return language.size() == code.size() &&
                   std::equal(code.begin(), code.end(), language.begin(),
                              [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        };
        if (is("ja")) return MessageLanguage::Japanese;
        if (is("en")) return MessageLanguage::English;
    }
    return MessageLanguage::Japanese;
}

void say(std::string_view text) {
    // A string_view need not end in a null, hence the explicit length.
    std::fprintf(stderr, "soridora: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace soridora
