// A picture of palette indices, the form in which the screen is kept, composed
// and handed to backends; RGB appears only where a backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace soridora {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 400;

struct Rgb {
    std::uint8_t r, g, b;
};

// The fixed 16-colour palette, in the order of the Japanese 8-colour tradition
// (blue, red, magenta, green, cyan, yellow, white), dark then bright.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
    {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF},
    {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

struct IndexedImage {
    int width = kScreenWidth;
    int height = kScreenHeight;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight, 0);

    std::uint8_t at(int x, int y) const { return pixels[y * width + x]; }
    bool operator==(const IndexedImage&) const = default;
};

}  // namespace soridora
