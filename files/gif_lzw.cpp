#include "gif_lzw.h"

#include <algorithm>
#include <cstddef>

namespace soridora {
namespace {

constexpr int kTableSize = 4096;
constexpr int kClearAt = 4095;  // giflib clears the table rather than give out this code
constexpr std::int16_t kNone = -1;
// How much shorter than the longest the flexible way tries each string;
// longer tries gain little more and cost time for every frame.
constexpr std::size_t kShortening = 8;

class Coder {
public:
    Coder(std::span<const std::uint8_t> pixels, int code_size)
        : code_size_(code_size), clear_(1 << code_size), children_(std::size_t(kTableSize) << code_size, kNone),
          uniform_(std::size_t(clear_)), run_(pixels.size()) {
        pixels_.reserve(pixels.size());
        for (const std::uint8_t pixel : pixels) pixels_.push_back(pixel & std::uint8_t(clear_ - 1));
        for (std::size_t at = pixels_.size(); at-- > 0;)
            run_[at] = at + 1 < pixels_.size() && pixels_[at + 1] == pixels_[at] ? run_[at + 1] + 1 : 1;
    }

    // The codes of the pixels, each string at most `shortening` pixels
    // shorter than the longest the table holds where the string after it
    // then reaches further.
    std::vector<std::uint8_t> code(std::size_t shortening) {
        bytes_.clear();
        pending_bits_ = 0;
        pending_ = 0;
        forget();
        put(clear_);
        int previous = kNone;
        for (std::size_t at = 0; at < pixels_.size();) {
            if (previous != kNone) {
                if (next_ >= kClearAt) {
                    put(clear_);
                    forget();
                } else {
                    add(previous, pixels_[at]);  // the string before with this pixel after it, as the decoder adds it
                }
            }
            std::size_t length = longest(at);
            if (shortening > 0 && at + length < pixels_.size()) {
                std::size_t reach = length + longest(at + length);
                const std::size_t shortest = length > shortening ? length - shortening : 1;
                for (std::size_t shorter = length - 1; shorter >= shortest; --shorter)
                    if (const std::size_t further = shorter + longest(at + shorter); further > reach) {
                        reach = further;
                        length = shorter;
                    }
            }
            previous = code_of(at, length);
            put(previous);
            at += length;
        }
        put(clear_ + 1);
        if (pending_bits_ > 0) bytes_.push_back(std::uint8_t(pending_));
        return bytes_;
    }

private:
    std::size_t row(int code) const { return std::size_t(code) << code_size_; }

    // Forgets every string longer than one pixel, as a clear code tells the decoder.
    void forget() {
        std::fill(children_.begin(), children_.begin() + std::ptrdiff_t(row(next_)), kNone);
        for (int pixel = 0; pixel < clear_; ++pixel) uniform_[std::size_t(pixel)].assign(1, std::int16_t(pixel));
        next_ = clear_ + 2;
        width_ = code_size_ + 1;
    }

    void add(int prefix, std::uint8_t pixel) {
        std::int16_t& entry = children_[row(prefix) | pixel];
        if (entry == kNone) {
            entry = std::int16_t(next_);
            if (auto& same = uniform_[pixel]; same.back() == prefix) same.push_back(entry);
        }
        ++next_;  // a string the table holds already takes a code all the same
    }

    // The longest string in the table that the pixels from `at` begin
    // with, from `code`, which holds the `length` pixels from `at`.
    std::size_t walk(std::size_t at, int code, std::size_t length) const {
        for (std::size_t i = at + length; i < pixels_.size(); ++i, ++length) {
            const std::int16_t longer = children_[row(code) | pixels_[i]];
            if (longer == kNone) break;
            code = longer;
        }
        return length;
    }

    // The length of the longest string in the table that the pixels from
    // `at` begin with.  A run of one colour is taken in one step: the
    // strings of that colour alone are kept apart, by length.
    std::size_t longest(std::size_t at) const {
        const auto& same = uniform_[pixels_[at]];
        const std::size_t run = run_[at];
        if (run > same.size()) return same.size();
        return walk(at, same[run - 1], run);
    }

    // The code of the `length` pixels from `at`, a string the table holds.
    int code_of(std::size_t at, std::size_t length) const {
        const auto& same = uniform_[pixels_[at]];
        const std::size_t run = std::min({run_[at], same.size(), length});
        int code = same[run - 1];
        for (std::size_t i = at + run; i < at + length; ++i) code = children_[row(code) | pixels_[i]];
        return code;
    }

    // Packs a code, lowest bit first, and widens the codes once the table
    // holds a code that the present width cannot, as giflib does.
    void put(int code) {
        pending_ |= std::uint32_t(code) << pending_bits_;
        pending_bits_ += width_;
        for (; pending_bits_ >= 8; pending_bits_ -= 8, pending_ >>= 8) bytes_.push_back(std::uint8_t(pending_));
        if (next_ >= (1 << width_) && width_ < 12) ++width_;
    }

    const int code_size_;
    const int clear_;
    std::vector<std::int16_t> children_;  // for each code and pixel, the code of the string one pixel longer
    std::vector<std::vector<std::int16_t>> uniform_;  // for each colour, the codes of its runs by length
    std::vector<std::uint8_t> pixels_;
    std::vector<std::size_t> run_;  // for each pixel, how many from it on have its colour
    std::vector<std::uint8_t> bytes_;
    int next_ = 0;   // the code the next string added takes; the rows below it are the ones in use
    int width_ = 0;  // bits in a code
    std::uint32_t pending_ = 0;
    int pending_bits_ = 0;
};

}  // namespace

std::vector<std::uint8_t> gif_lzw_one_way(std::span<const std::uint8_t> pixels, int code_size, std::size_t shortening) {
    if (pixels.empty()) return {};
    return Coder(pixels, std::clamp(code_size, 2, 8)).code(shortening);
}

std::vector<std::uint8_t> gif_lzw(std::span<const std::uint8_t> pixels, int code_size) {
    if (pixels.empty()) return {};
    Coder coder(pixels, std::clamp(code_size, 2, 8));
    std::vector<std::uint8_t> greedy = coder.code(0);
    std::vector<std::uint8_t> flexible = coder.code(kShortening);
    return flexible.size() < greedy.size() ? flexible : greedy;
}

}  // namespace soridora
