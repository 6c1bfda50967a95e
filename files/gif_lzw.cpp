#include "gif_lzw.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace soridora {
namespace {

constexpr int kTableSize = 4096;
constexpr int kClearAt = 4095;  // giflib clears the table rather than give out this code
constexpr std::int16_t kNone = -1;
// The ways each image is coded, the shortest kept: giflib's; strings up
// to 8 pixels shorter than the longest where the next then reaches
// further (strings looked at no further than 8 pixels past their first
// run, which loses almost nothing and saves time); and strings that end at
// most 8 pixels past their first run, which keeps zoomed frames, whose
// runs come in pairs of rows, from long strings that are never used again.
// More ways, or longer looks, gain less than 1 % and take time.
constexpr LzwWay kWays[] = {{}, {8, 8}, {0, 8}};

// An image's coder; its table is kept from image to image, clean.
class Coder {
public:
    // Takes the pixels of the next image.
    void load(std::span<const std::uint8_t> pixels, int code_size) {
        if (code_size != code_size_) {
            code_size_ = code_size;
            clear_ = 1 << code_size;
            children_.assign(std::size_t(kTableSize) << code_size, kNone);
            uniform_.resize(std::size_t(clear_));
            next_ = 0;
        }
        pixels_ = pixels;
        runs_.fill({});
    }

    std::vector<std::uint8_t> code(LzwWay way) {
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
                    add(previous, pixel(at));  // the string before with this pixel after it, as the decoder adds it
                }
            }
            std::size_t length = longest(at, way.tail);
            if (way.shortening > 0 && at + length < pixels_.size()) {
                std::size_t reach = length + longest(at + length, way.tail);
                const std::size_t shortest = length > way.shortening ? length - way.shortening : 1;
                for (std::size_t shorter = length - 1; shorter >= shortest; --shorter)
                    if (const std::size_t further = shorter + longest(at + shorter, way.tail); further > reach) {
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
    std::uint8_t pixel(std::size_t at) const { return pixels_[at] & std::uint8_t(clear_ - 1); }

    // Whether the eight pixels from `at` all have the colour.
    bool eight_of(std::size_t at, std::uint8_t colour) const {
        std::uint64_t eight;
        std::memcpy(&eight, &pixels_[at], sizeof eight);
        const std::uint64_t mask = 0x0101010101010101u * std::uint8_t(clear_ - 1);
        return (eight & mask) == 0x0101010101010101u * colour;
    }

    // How many pixels from `at` on have its colour, up to the longest
    // string the table can hold.  The last few runs found are kept whole,
    // since the strings tried next start mostly within them.
    std::size_t run(std::size_t at) {
        auto found = std::find_if(runs_.begin(), runs_.end(), [at](const Run& run) { return run.start <= at && at < run.end; });
        if (found == runs_.end()) {
            found = runs_.begin() + std::ptrdiff_t(oldest_run_);
            oldest_run_ = (oldest_run_ + 1) % runs_.size();
            const std::uint8_t colour = pixel(at);
            found->start = at;
            while (found->start >= 8 && eight_of(found->start - 8, colour)) found->start -= 8;
            while (found->start > 0 && pixel(found->start - 1) == colour) --found->start;
            found->end = at + 1;
            while (found->end + 8 <= pixels_.size() && eight_of(found->end, colour)) found->end += 8;
            while (found->end < pixels_.size() && pixel(found->end) == colour) ++found->end;
        }
        return std::min<std::size_t>(found->end - at, kTableSize);
    }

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
    // with, from `code`, which holds the `length` pixels from `at`, at most
    // `further` pixels longer.
    std::size_t walk(std::size_t at, int code, std::size_t length, std::size_t further) const {
        const std::size_t end = std::min(pixels_.size(), at + length + std::min(further, pixels_.size()));
        for (std::size_t i = at + length; i < end; ++i, ++length) {
            const std::int16_t longer = children_[row(code) | pixel(i)];
            if (longer == kNone) break;
            code = longer;
        }
        return length;
    }

    // The length of the longest string in the table that the pixels from
    // `at` begin with, at most `tail` pixels past their first run.  A run of
    // one colour is taken in one step: the strings of that colour alone are
    // kept apart, by length.
    std::size_t longest(std::size_t at, std::size_t tail) {
        const auto& same = uniform_[pixel(at)];
        const std::size_t run = this->run(at);
        if (run > same.size()) return same.size();  // a run as long as the table's longest string is no longer
        return walk(at, same[run - 1], run, tail);
    }

    // The code of the `length` pixels from `at`, a string the table holds.
    int code_of(std::size_t at, std::size_t length) {
        const auto& same = uniform_[pixel(at)];
        const std::size_t run = std::min({this->run(at), same.size(), length});
        int code = same[run - 1];
        for (std::size_t i = at + run; i < at + length; ++i) code = children_[row(code) | pixel(i)];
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

    int code_size_ = 0;
    int clear_ = 0;
    std::vector<std::int16_t> children_;  // for each code and pixel, the code of the string one pixel longer
    std::vector<std::vector<std::int16_t>> uniform_;  // for each colour, the codes of its runs by length
    std::span<const std::uint8_t> pixels_;
    struct Run {
        std::size_t start = 0, end = 0;
    };
    std::array<Run, 4> runs_{};  // the last runs found, each from its first pixel to after its last
    std::size_t oldest_run_ = 0;
    std::vector<std::uint8_t> bytes_;
    int next_ = 0;   // the code the next string added takes; the rows below it are the ones in use
    int width_ = 0;  // bits in a code
    std::uint32_t pending_ = 0;
    int pending_bits_ = 0;
};

// The thread's coder, with the image's pixels.
Coder& loaded(std::span<const std::uint8_t> pixels, int code_size) {
    thread_local Coder coder;
    coder.load(pixels, std::clamp(code_size, 2, 8));
    return coder;
}

}  // namespace

std::vector<std::uint8_t> gif_lzw_one_way(std::span<const std::uint8_t> pixels, int code_size, LzwWay way) {
    if (pixels.empty()) return {};
    return loaded(pixels, code_size).code(way);
}

std::vector<std::uint8_t> gif_lzw(std::span<const std::uint8_t> pixels, int code_size) {
    if (pixels.empty()) return {};
    Coder& coder = loaded(pixels, code_size);
    std::vector<std::uint8_t> shortest;
    for (const LzwWay way : kWays)
        if (std::vector<std::uint8_t> codes = coder.code(way); shortest.empty() || codes.size() < shortest.size())
            shortest = std::move(codes);
    return shortest;
}

}  // namespace soridora
