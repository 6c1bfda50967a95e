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
    void line(std::string_view text);
    void poll(std::uint64_t passes = 1) { polls_ += passes; }
    // Writes out a pending POLL line; the trace is complete after this.
    void flush();

    static std::string number(float value);         // shortest round-trip form
    static std::string quoted(std::string_view sjis);  // decoded, escaped, in quotes

private:
    std::ostream* out_;
    std::uint64_t polls_ = 0;
};

}  // namespace soridora
