#include "trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "charset.h"

namespace soridora {

void Trace::append(int value) {
    char buffer[16];
    text_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void Trace::append(float value) { text_ += number(value); }

void Trace::write_line() {
    flush();
    text_ += '\n';
    out_->write(text_.data(), static_cast<std::streamsize>(text_.size()));
}

void Trace::flush() {
    if (out_ && polls_) {
        char buffer[32] = "POLL ";
        char* end = std::to_chars(buffer + 5, buffer + sizeof buffer - 1, polls_).ptr;
        *end++ = '\n';
        out_->write(buffer, end - buffer);
    }
    polls_ = 0;
}

std::string Trace::number(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    // Most coordinates are whole: one of at most four digits is written the
    // same as an integer, which is quicker to write (the shortest form is
    // plain, not with an exponent, below 10000).  -0 keeps its sign.
    const bool whole = std::fabs(value) < 10000 && value == std::trunc(value) && !(value == 0 && std::signbit(value));
    const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(value))
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    // Standard libraries without floating-point to_chars (the web build's):
    // the shortest %g form that reads back as the same single.
    for (int precision = 1;; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double{value});
        if (std::strtof(buffer, nullptr) == value || precision == 9) return buffer;
    }
#endif
}

std::string Trace::quoted(std::string_view sjis) { return '"' + trace_text(sjis) + '"'; }

}  // namespace soridora
