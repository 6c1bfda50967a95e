#include "surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "charset.h"
#include "font.h"

namespace soridora {
namespace {

// Nearest pixel of a single coordinate; halves round away from zero.
// Coordinates beyond any sensible range are kept far outside the surface so
// that what lies on the surface is still drawn without looping for ages.
long to_pixel(float v) {
    constexpr float kFar = 1 << 20;
    return std::lround(std::clamp(v, -kFar, kFar));
}

bool finite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Sets pixels of one colour, drops those off the surface, and adds the
// pixels set to the damage once, when it is done.
class Pen {
public:
    Pen(IndexedImage& image, Box& damage, std::uint8_t colour)
        : image_(image), damage_(damage), colour_(colour & 15), left_(image.width), top_(image.height) {}
    ~Pen() {
        if (right_ >= 0) damage_.add({left_, top_, right_ + 1, bottom_ + 1});
    }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    void put(long x, long y) {
        if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        image_.pixels[py * image_.width + px] = colour_;
        left_ = std::min(left_, px);
        top_ = std::min(top_, py);
        right_ = std::max(right_, px);
        bottom_ = std::max(bottom_, py);
    }

private:
    IndexedImage& image_;
    Box& damage_;
    const std::uint8_t colour_;
    int left_, top_, right_ = -1, bottom_ = -1;  // the pixels set
};

// Bresenham's integer walk from (x, y) to (xe, ye): every pixel of the line,
// both ends included, one per step of the longer axis.
template <class Put>
void walk_line(long x, long y, long xe, long ye, Put put) {
    const long dx = std::labs(xe - x), dy = -std::labs(ye - y);
    const long sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    long err = dx + dy;
    for (;;) {
        put(x, y);
        if (x == xe && y == ye) break;
        // The steps are chosen without branches: a slanted line mixes them
        // in a pattern no branch predictor follows.
        const long e2 = 2 * err;
        const bool step_x = e2 >= dy, step_y = e2 <= dx;
        err += (step_x ? dy : 0) + (step_y ? dx : 0);
        x += step_x ? sx : 0;
        y += step_y ? sy : 0;
    }
}

}  // namespace

void Surface::clear() {
    std::fill(image_.pixels.begin(), image_.pixels.end(), 0);
    damage_ = kWholeScreen;
}

void Surface::pset(int x, int y, std::uint8_t colour) { Pen(image_, damage_, colour).put(x, y); }

void Surface::pset(float x, float y, std::uint8_t colour) {
    if (finite({x, y})) pset(static_cast<int>(to_pixel(x)), static_cast<int>(to_pixel(y)), colour);
}

// Both end points are rounded to the nearest pixel first; then the walk sets
// every pixel of the line; pixels off the surface are dropped.  End points
// beyond 2^20 pixels are pulled in to that bound, so even an absurd line ends
// after a bounded walk.  The walk moves one way in x and one way in y, so a
// line with both ends on the surface lies on it whole, and its box is the
// box of its ends.
void Surface::line(float x1, float y1, float x2, float y2, std::uint8_t colour) {
    if (!finite({x1, y1, x2, y2})) return;
    const long x = to_pixel(x1), y = to_pixel(y1), xe = to_pixel(x2), ye = to_pixel(y2);
    const auto on_surface = [&](long px, long py) { return px >= 0 && py >= 0 && px < image_.width && py < image_.height; };
    if (on_surface(x, y) && on_surface(xe, ye)) {
        std::uint8_t* const pixels = image_.pixels.data();
        const long width = image_.width;
        const std::uint8_t index = colour & 15;
        if (x == xe) {  // the walk goes straight along the column: every pixel between the ends
            for (long py = std::min(y, ye); py <= std::max(y, ye); ++py) pixels[py * width + x] = index;
        } else if (y == ye) {
            std::fill(pixels + y * width + std::min(x, xe), pixels + y * width + std::max(x, xe) + 1, index);
        } else {
            walk_line(x, y, xe, ye, [=](long px, long py) { pixels[py * width + px] = index; });
        }
        damage_.add({static_cast<int>(std::min(x, xe)), static_cast<int>(std::min(y, ye)),
                     static_cast<int>(std::max(x, xe) + 1), static_cast<int>(std::max(y, ye) + 1)});
        return;
    }
    Pen pen(image_, damage_, colour);
    walk_line(x, y, xe, ye, [&](long px, long py) { pen.put(px, py); });
}

// The midpoint ellipse of the rounded radii gives every pixel of the outline,
// 8-connected, once per quadrant; each is kept when its angle, measured on
// the ellipse's own parameter (so that a quarter of a turn is the top), lies
// within [start, end].  The right end belongs to both 0 and 1.
void Surface::arc(float x, float y, float r, float ratio, float start, float end, std::uint8_t colour) {
    if (!finite({x, y, r, ratio, start, end})) return;
    const long cx = to_pixel(x), cy = to_pixel(y);
    const long rx = std::min(std::labs(to_pixel(r)), 4096L);
    const long ry = std::min(std::labs(to_pixel(r * ratio)), 4096L);
    Pen pen(image_, damage_, colour);
    for (const OutlinePoint& point : outline(rx, ry)) {
        const double fraction = point.fraction;
        const bool inside = (fraction >= start && fraction <= end) || (fraction == 0 && end >= 1) ||
                            (start > end && (fraction >= start || fraction <= end));
        if (inside) pen.put(cx + point.dx, cy + point.dy);
    }
}

const std::vector<Surface::OutlinePoint>& Surface::outline(long rx, long ry) {
    if (rx == outline_rx_ && ry == outline_ry_) return outline_;
    outline_rx_ = rx;
    outline_ry_ = ry;
    outline_.clear();
    const double turn = 2 * std::numbers::pi;
    auto plot = [&](long dx, long dy) {
        // Screen y grows downward, so the angle as seen uses -dy.
        double fraction = std::atan2(-static_cast<double>(dy) / std::max(ry, 1L),
                                     static_cast<double>(dx) / std::max(rx, 1L)) / turn;
        if (fraction < 0) fraction += 1;
        outline_.push_back({static_cast<int>(dx), static_cast<int>(dy), fraction});
    };
    auto plot4 = [&](long dx, long dy) {
        plot(dx, dy);
        if (dx) plot(-dx, dy);
        if (dy) plot(dx, -dy);
        if (dx && dy) plot(-dx, -dy);
    };

    if (rx == 0 || ry == 0) {  // a flat ellipse is a line through the centre
        for (long dx = -rx; dx <= rx; ++dx) plot(dx, 0);
        for (long dy = -ry; dy <= ry; ++dy) plot(0, dy);
        return outline_;
    }
    const double a2 = double(rx) * rx, b2 = double(ry) * ry;
    long px = 0, py = ry;
    double d1 = b2 - a2 * ry + 0.25 * a2;
    while (b2 * px < a2 * py) {  // region 1: slope shallower than -1
        plot4(px, py);
        if (d1 < 0) {
            d1 += b2 * (2 * px + 3);
        } else {
            d1 += b2 * (2 * px + 3) + a2 * (-2 * py + 2);
            --py;
        }
        ++px;
    }
    double d2 = b2 * (px + 0.5) * (px + 0.5) + a2 * (py - 1.0) * (py - 1.0) - a2 * b2;
    while (py >= 0) {  // region 2: steeper
        plot4(px, py);
        if (d2 > 0) {
            d2 += a2 * (-2 * py + 3);
        } else {
            d2 += b2 * (2 * px + 2) + a2 * (-2 * py + 3);
            ++px;
        }
        --py;
    }
    return outline_;
}

void Surface::text(float x, float y, int magnification, std::uint8_t colour, std::string_view sjis,
                   const Font& font) {
    if (!finite({x, y}) || magnification < 1) return;
    const long left = to_pixel(x), top = to_pixel(y);
    const int n = std::min(magnification, 64);
    Pen pen(image_, damage_, colour);
    each_ink_of_text(font, sjis, [&](int gx, int gy) {
        const long block_x = left + long{gx} * n, block_y = top + long{gy} * n;
        if (block_x >= image_.width || block_y >= image_.height || block_x + n <= 0 || block_y + n <= 0) return;
        for (int i = 0; i < n * n; ++i) pen.put(block_x + i % n, block_y + i / n);
    });
}

}  // namespace soridora
