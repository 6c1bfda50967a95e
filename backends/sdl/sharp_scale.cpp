#include "sharp_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soridora {

bool Placement::to_picture(int x, int y, int& picture_x, int& picture_y) const {
    if (x < left || y < top || x >= left + width || y >= top + height) return false;
    picture_x = static_cast<int>(std::int64_t{x - left} * kScreenWidth / width);
    picture_y = static_cast<int>(std::int64_t{y - top} * kScreenHeight / height);
    return true;
}

Placement place_picture(int width, int height, int fixed_factor) {
    Placement placement;
    // A fixed factor that the area cannot hold gives way to filling it, so
    // that the picture never reaches past the area.
    if (fixed_factor > 0 && kScreenWidth * fixed_factor <= width && kScreenHeight * fixed_factor <= height) {
        placement.width = kScreenWidth * fixed_factor;
        placement.height = kScreenHeight * fixed_factor;
        placement.whole = fixed_factor;
    } else {
        // The limiting side fills the area; the other keeps the picture's shape.
        if (std::int64_t{width} * kScreenHeight <= std::int64_t{height} * kScreenWidth) {
            placement.width = std::max(width, 1);
            placement.height = std::max(1, static_cast<int>(std::int64_t{width} * kScreenHeight / kScreenWidth));
        } else {
            placement.height = std::max(height, 1);
            placement.width = std::max(1, static_cast<int>(std::int64_t{height} * kScreenWidth / kScreenHeight));
        }
        placement.whole = std::max(1, placement.width / kScreenWidth);
    }
    placement.left = (width - placement.width) / 2;
    placement.top = (height - placement.height) / 2;
    return placement;
}

// Target pixel t samples the whole-factor picture at (t + 0.5) * p / t_size - 0.5,
// between two of its pixels; those are picture pixels `whole` apart.
std::vector<SharpScaler::Tap> SharpScaler::taps(int target_size, int picture_size, int whole) {
    const int scaled = picture_size * whole;
    std::vector<Tap> taps(target_size);
    for (int t = 0; t < target_size; ++t) {
        const double at = (t + 0.5) * scaled / target_size - 0.5;
        const double first = std::floor(at);
        const int a = std::clamp(static_cast<int>(first), 0, scaled - 1);
        const int b = std::clamp(static_cast<int>(first) + 1, 0, scaled - 1);
        taps[t] = {a / whole, b / whole, static_cast<int>(std::lround((at - first) * 256))};
        if (taps[t].first == taps[t].second || taps[t].weight == 0) taps[t].second = taps[t].first, taps[t].weight = 0;
        if (taps[t].weight == 256) taps[t] = {taps[t].second, taps[t].second, 0};
    }
    return taps;
}

SharpScaler::SharpScaler(const Placement& placement)
    : placement_(placement),
      columns_(taps(placement.width, kScreenWidth, placement.whole)),
      rows_(taps(placement.height, kScreenHeight, placement.whole)) {}

// Both picture pixels of a tap only grow with the target's pixel, and are
// at most one apart: the targets that read [from, to) are those whose
// second pixel is at or after `from` and whose first is before `to`.
std::pair<int, int> SharpScaler::span(const std::vector<Tap>& taps, int from, int to) {
    const auto begin = std::partition_point(taps.begin(), taps.end(), [&](const Tap& tap) { return tap.second < from; });
    const auto end = std::partition_point(begin, taps.end(), [&](const Tap& tap) { return tap.first < to; });
    return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
}

Box SharpScaler::target_of(const Box& box) const {
    if (box.empty()) return {};
    const auto [left, right] = span(columns_, box.left, box.right);
    const auto [top, bottom] = span(rows_, box.top, box.bottom);
    if (left >= right || top >= bottom) return {};
    return {left + placement_.left, top + placement_.top, right + placement_.left, bottom + placement_.top};
}

namespace {

// A narrow area's rows each lie on a page of their own, seldom still
// cached: each row's first pixels are asked for this many rows ahead, so
// that the waits for memory overlap instead of coming one after another.
constexpr int kRowsAhead = 8;
void prefetch_row(const std::uint32_t* row) { __builtin_prefetch(row, 1); }

// Each 8-bit channel of a and b mixed, b weighing `weight` / 256.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t odd = ((a & 0x00FF00FF) * keep + (b & 0x00FF00FF) * weight) >> 8 & 0x00FF00FF;
    const std::uint32_t even = ((a >> 8 & 0x00FF00FF) * keep + (b >> 8 & 0x00FF00FF) * weight) & 0xFF00FF00;
    return odd | even;
}

// Rows a and b mixed into `out`, b weighing `weight` / 256: as mix() does,
// channel by channel, in a loop the compiler turns into vector code.
void mix_rows(const std::uint32_t* __restrict a, const std::uint32_t* __restrict b, int weight, std::size_t width,
              std::uint32_t* __restrict out) {
    const auto* from_a = reinterpret_cast<const std::uint8_t*>(a);
    const auto* from_b = reinterpret_cast<const std::uint8_t*>(b);
    auto* to = reinterpret_cast<std::uint8_t*>(out);
    const auto keep = static_cast<std::uint16_t>(256 - weight), with = static_cast<std::uint16_t>(weight);
    for (std::size_t i = 0; i < width * 4; ++i)
        to[i] = static_cast<std::uint8_t>((from_a[i] * keep + from_b[i] * with) >> 8);
}

}  // namespace

// Each picture row the area reads is scaled across once, into one of two
// rows kept (the rows read only move down); a target row then mixes two of
// them, or copies one where it lies on a picture row.
void SharpScaler::draw(const std::uint32_t* picture, int picture_stride, const Box& box, std::uint32_t* target,
                       int target_stride) const {
    const Box area = target_of(box);
    if (area.empty()) return;
    const std::size_t width = area.width();
    if (placement_.width == kScreenWidth && placement_.height == kScreenHeight) {  // the picture's own size: copies
        for (int y = area.top; y < area.bottom; ++y) {
            if (y + kRowsAhead < area.bottom) {
                prefetch_row(target + std::size_t(y + kRowsAhead) * target_stride + area.left);
                prefetch_row(picture + std::size_t(y + kRowsAhead - placement_.top) * picture_stride +
                             (area.left - placement_.left));
            }
            std::memcpy(target + std::size_t(y) * target_stride + area.left,
                        picture + std::size_t(y - placement_.top) * picture_stride + (area.left - placement_.left),
                        width * sizeof *target);
        }
        return;
    }
    for (auto& row : across_)
        if (row.size() < width) row.resize(width);
    int held[2] = {-1, -1};
    auto across = [&](int picture_row) -> const std::uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == picture_row) return across_[i].data();
        const int i = held[0] < held[1] ? 0 : 1;
        held[i] = picture_row;
        const std::uint32_t* in = picture + std::size_t(picture_row) * picture_stride;
        std::uint32_t* out = across_[i].data();
        for (std::size_t x = 0; x < width; ++x) {
            const Tap& column = columns_[area.left - placement_.left + x];
            out[x] = mix(in[column.first], in[column.second], column.weight);
        }
        return out;
    };
    for (int y = area.top; y < area.bottom; ++y) {
        const Tap& row = rows_[y - placement_.top];
        if (y + kRowsAhead < area.bottom) {
            prefetch_row(target + std::size_t(y + kRowsAhead) * target_stride + area.left);
            prefetch_row(picture + std::size_t(rows_[y + kRowsAhead - placement_.top].second) * picture_stride +
                         columns_[area.left - placement_.left].first);
        }
        std::uint32_t* out = target + std::size_t(y) * target_stride + area.left;
        const std::uint32_t* upper = across(row.first);
        if (row.weight == 0) {
            std::memcpy(out, upper, width * sizeof *out);
            continue;
        }
        mix_rows(upper, across(row.second), row.weight, width, out);
    }
}

}  // namespace soridora
