// The LZW codes of one GIF image, made to be short.  giflib's own encoder
// always takes the longest string its table holds; where a frame is a
// field of transparent pixels with a few changed ones in it, a string a
// little shorter often lets the next one run much further.  Each image is
// therefore coded both ways and the shorter kept: the greedy way gives the
// very codes giflib would write.  The table, its clearing and the widths of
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

// The same codes one way only: each string the longest the table holds
// (giflib's very codes) where `shortening` is 0, else each string up to
// `shortening` pixels shorter where the string after it then reaches further.
std::vector<std::uint8_t> gif_lzw_one_way(std::span<const std::uint8_t> pixels, int code_size, std::size_t shortening);

}  // namespace soridora
