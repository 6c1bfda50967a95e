/*
 * Writes trace lines, with the polls counted since the last one put before them as a single POLL
 * line.
 */
#include "screen/trace.h"

#include <charconv>

#include "screen/charset.h"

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
    // Shortest digits that read back as the same float: 0.1f gives 0.1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Trace::quoted(std::string_view sjis) { return '"' + trace_text(sjis) + '"'; }

}  // namespace soridora
