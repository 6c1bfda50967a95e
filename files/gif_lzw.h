// The LZW codes of one GIF image, made to be short.  giflib's own encoder
// always takes the longest string its table holds; where a frame is a
// field of transparent pixels with a few changed ones in it, a string a
// little shorter often lets the next one run much further.  Each image is
// therefore coded a few ways and the shortest kept: giflib's way among
// them, which gives the very codes giflib would write.  The table, its clearing and the widths of
// the codes follow giflib's encoder step for step, so that every decoder
// that reads giflib's images reads these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace soridora {

// The image's code stream for `pixels` in the order they are shown, each
// below 2^code_size (2 to 8), packed as GIF packs it (first a clear code,
// last the end code), without the framing into blocks of 255 bytes.
std::vector<std::uint8_t> gif_lzw(std::span<const std::uint8_t> pixels, int code_size);

// A way of choosing each string: the longest the table holds that ends at
// most `tail` pixels past the string's first run of one colour, or up to
// `shortening` pixels shorter where the string after it then reaches
// further.  As it stands, giflib's way.
struct LzwWay {
    std::size_t shortening = 0;
    std::size_t tail = 4096;  // a string is never longer
};

// The codes of one way alone.
std::vector<std::uint8_t> gif_lzw_one_way(std::span<const std::uint8_t> pixels, int code_size, LzwWay way);

}  // namespace soridora
