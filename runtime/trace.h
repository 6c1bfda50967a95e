// The trace: one line per runtime operation the program calls, for tests and
// for reading a run afterwards.  Consecutive passes of the event poll are
// folded into one "POLL n" line.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace soridora {

class Trace {
public:
    explicit Trace(std::ostream* out = nullptr) : out_(out) {}

    bool enabled() const { return out_ != nullptr; }
    // One line of fields separated by blanks: a text as it is, a whole number
    // in decimal, a single as number() gives it.  It is put together in one
    // buffer and written at once, since a traced run writes hundreds of
    // thousands of lines.
    template <class... Fields>
    void line(std::string_view first, const Fields&... rest) {
        if (!out_) return;
        text_.assign(first);
        ((text_ += ' ', append(rest)), ...);
        write_line();
    }
    void poll(std::uint64_t passes = 1) { polls_ += passes; }
    // Writes out a pending POLL line; the trace is complete after this.
    void flush();

    static std::string number(float value);         // shortest round-trip form
    static std::string quoted(std::string_view sjis);  // decoded, escaped, in quotes

private:
    void append(std::string_view text) { text_ += text; }
    void append(int value);
    void append(float value);
    void write_line();

    std::ostream* out_;
    std::uint64_t polls_ = 0;
    std::string text_;  // the line being put together
};

}  // namespace soridora
