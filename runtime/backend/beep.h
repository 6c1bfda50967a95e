// The beep, the same wherever it sounds: a short tone faded in and out so
// that it does not click.  The window plays these samples; the page
// synthesises the same figures with Web Audio.
#pragma once

#include <cstdint>
#include <vector>

namespace soridora::beep {

inline constexpr double kFrequency = 2000;  // Hz
inline constexpr double kSeconds = 0.1;
inline constexpr double kFadeSeconds = 0.005;
inline constexpr double kLoudness = 0.25;  // of full scale

// The tone as signed 16-bit mono samples at `rate` samples a second.
std::vector<std::int16_t> samples(int rate);

}  // namespace soridora::beep
