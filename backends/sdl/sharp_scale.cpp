#include "sharp_scale.h"

#include <algorithm>
#include <cmath>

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

Box SharpScaler::target_of(const Box& box) const {
    auto span = [](const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
        first = static_cast<int>(taps.size());
        last = 0;
        for (int t = 0; t < static_cast<int>(taps.size()); ++t)
            if ((taps[t].first >= from && taps[t].first < to) || (taps[t].second >= from && taps[t].second < to)) {
                first = std::min(first, t);
                last = t + 1;
            }
    };
    Box target;
    span(columns_, box.left, box.right, target.left, target.right);
    span(rows_, box.top, box.bottom, target.top, target.bottom);
    if (target.empty()) return {};
    return {target.left + placement_.left, target.top + placement_.top, target.right + placement_.left,
            target.bottom + placement_.top};
}

namespace {

// Each 8-bit channel of a and b mixed, b weighing `weight` / 256.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, int weight) {
    if (weight == 0 || a == b) return a;
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t odd = ((a & 0x00FF00FF) * keep + (b & 0x00FF00FF) * weight) >> 8 & 0x00FF00FF;
    const std::uint32_t even = ((a >> 8 & 0x00FF00FF) * keep + (b >> 8 & 0x00FF00FF) * weight) & 0xFF00FF00;
    return odd | even;
}

}  // namespace

void SharpScaler::draw(const std::uint32_t* picture, int picture_stride, const Box& box, std::uint32_t* target,
                       int target_stride) const {
    const Box area = target_of(box);
    for (int y = area.top; y < area.bottom; ++y) {
        const Tap& row = rows_[y - placement_.top];
        const std::uint32_t* upper = picture + std::size_t(row.first) * picture_stride;
        const std::uint32_t* lower = picture + std::size_t(row.second) * picture_stride;
        std::uint32_t* out = target + std::size_t(y) * target_stride;
        for (int x = area.left; x < area.right; ++x) {
            const Tap& column = columns_[x - placement_.left];
            out[x] = mix(mix(upper[column.first], upper[column.second], column.weight),
                         mix(lower[column.first], lower[column.second], column.weight), row.weight);
        }
    }
}

}  // namespace soridora
