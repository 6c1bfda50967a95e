/*
 * Computes the tone sample by sample, as a sine under an envelope that rises, holds and falls.
 */
#include "beep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soridora::beep {

std::vector<std::int16_t> samples(int rate) {
    // At least 1, since below 200 samples a second the fade rounds down to 0 and would be a
    // divisor of zero.
    const int count = static_cast<int>(rate * kSeconds), fade = std::max(1, static_cast<int>(rate * kFadeSeconds));
    std::vector<std::int16_t> out(count);
    for (int i = 0; i < count; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        out[i] = static_cast<std::int16_t>(32767 * kLoudness * envelope *
                                           std::sin(2 * std::numbers::pi * kFrequency * i / rate));
    }
    return out;
}

}  // namespace soridora::beep
