#include "messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace soridora {

std::string formatted(const char* format, ...) {
    std::va_list values, again;
    va_start(values, format);
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string shown_value(std::string_view value) {
    constexpr std::size_t kLongest = 60;
    if (value.size() <= kLongest) return std::string(value);
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(value.substr(0, cut)) + "...";
}

void say(std::string_view text) {
    std::fprintf(stderr, "soridora: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace soridora
