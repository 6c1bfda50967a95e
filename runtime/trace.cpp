#include "trace.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "charset.h"

namespace soridora {

void Trace::line(std::string_view text) {
    if (!out_) return;
    flush();
    *out_ << text << '\n';
}

void Trace::flush() {
    if (out_ && polls_) *out_ << "POLL " << polls_ << '\n';
    polls_ = 0;
}

std::string Trace::number(float value) {
    char buffer[32];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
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
