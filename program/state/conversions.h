// How the program converts numbers and runs counted loops.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace soridora {

// A single to a 16-bit integer: the nearest whole number, halves to even,
// held within the 16-bit range.
inline std::int16_t to_int16(float value) {
    constexpr float lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
    if (std::isnan(value)) return 0;
    return static_cast<std::int16_t>(std::nearbyint(std::fmin(std::fmax(value, lo), hi)));
}

// The decimal digits of a whole number: its text with a leading blank (or
// minus) for the sign, less that first character.
inline std::string number_text(int value) {
    const std::string text = (value < 0 ? "" : " ") + std::to_string(value);
    return text.substr(1);
}

// The number a text begins with, after any leading blanks: an optional sign,
// digits and a decimal point; 0 when it begins with none.
float number_value(const std::string& text);

// A counted loop over a 16-bit counter: the end value is taken once, rounded,
// before the counter starts; the body runs once before the first test; the
// loop repeats while the counter has not passed the end value.  The counter
// is stepped and tested in a local, read back from the variable after the
// body (which may change it) and written to it before the next: so the
// compiler keeps it in a register through a body that leaves it alone, such
// as a pause's passes, instead of a round trip through memory at each step.
template <class Body>
void count_loop(std::int16_t& counter, int start, float end, int step, Body body) {
    const int last = to_int16(end);
    auto value = static_cast<std::int16_t>(start);
    for (;;) {
        counter = value;
        body();
        value = static_cast<std::int16_t>(counter + step);
        if (step > 0 ? value > last : value < last) break;
    }
    counter = value;
}

}  // namespace soridora
