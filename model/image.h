// A picture of palette indices, the form in which the screen is kept, composed
// and handed to backends; RGB appears only where a backend shows it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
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

// A rectangle of pixels: left and top inside it, right and bottom just outside.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Grows to hold `other` too.
    void add(const Box& other) {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    void add_pixel(int x, int y) { add({x, y, x + 1, y + 1}); }
    bool operator==(const Box&) const = default;
};

inline constexpr Box kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

struct IndexedImage {
    int width = kScreenWidth;
    int height = kScreenHeight;
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(kScreenWidth * kScreenHeight, 0);

    std::uint8_t at(int x, int y) const { return pixels[y * width + x]; }
    bool operator==(const IndexedImage&) const = default;
};

// The palette as 32-bit pixels of some format, made by `pack` from each colour.
using PixelColours = std::array<std::uint32_t, 16>;
template <class Pack>
PixelColours pixel_colours(Pack pack) {
    PixelColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = pack(kPalette[i]);
    return colours;
}

// Bytes R, G, B, A in memory, as a canvas holds them (on a little-endian machine).
inline PixelColours rgba_colours() {
    return pixel_colours([](Rgb c) { return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | 0xFF000000u; });
}

// Converts the box of the image into 32-bit pixels at `out`, whose rows are
// `stride` pixels apart; out points at the box's top left corner.
inline void to_pixels(const IndexedImage& image, const Box& box, const PixelColours& colours, std::uint32_t* out,
                      std::size_t stride) {
    for (int y = box.top; y < box.bottom; ++y, out += stride) {
        const std::uint8_t* in = &image.pixels[std::size_t(y) * image.width + box.left];
        for (int x = 0; x < box.width(); ++x) out[x] = colours[in[x] & 15];
    }
}

}  // namespace soridora
