// The rasterizers of the graphics surface, tested by their properties.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "font.h"
#include "surface.h"

namespace soridora {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels lit(const Surface& surface) {
    Pixels pixels;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (surface.image().at(x, y)) pixels.insert({x, y});
    return pixels;
}

// Every pixel reaches every other through 8-neighbours: the shape has no gap.
bool connected(const Pixels& pixels) {
    if (pixels.empty()) return true;
    Pixels seen{*pixels.begin()};
    std::vector<std::pair<int, int>> todo{*pixels.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixels.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
    }
    return seen.size() == pixels.size();
}

TEST(SurfaceLine, EndsRoundToTheNearestPixelAndEveryPixelBetweenIsSet) {
    const struct {
        float x1, y1, x2, y2;
        int ex1, ey1, ex2, ey2;
    } cases[] = {
        {130, 350, 130, 50, 130, 350, 130, 50},                // vertical
        {0.4f, 0.6f, 10.5f, 0.4f, 0, 1, 11, 0},                // ends rounded, halves away from zero
        {349.130432f, 300.7f, 220.0001f, 48.92f, 349, 301, 220, 49},
        {303, 364, 270, 100, 303, 364, 270, 100},              // steep, leftward
        {5.2f, 5.2f, 5.4f, 4.9f, 5, 5, 5, 5},                  // a single pixel
    };
    for (const auto& c : cases) {
        Surface surface;
        surface.line(c.x1, c.y1, c.x2, c.y2, 9);
        const Pixels pixels = lit(surface);
        EXPECT_TRUE(pixels.count({c.ex1, c.ey1}) && pixels.count({c.ex2, c.ey2})) << c.x1 << "," << c.y1;
        const std::size_t steps = std::max(std::abs(c.ex2 - c.ex1), std::abs(c.ey2 - c.ey1));
        EXPECT_EQ(pixels.size(), steps + 1);
        EXPECT_TRUE(connected(pixels));
        EXPECT_EQ(surface.image().at(c.ex1, c.ey1), 9);
    }
}

TEST(SurfaceLine, PixelsOffTheSurfaceAreDropped) {
    Surface surface;
    surface.line(10, -1, 10, 5, 3);  // reaches one pixel above the top row
    EXPECT_EQ(lit(surface), (Pixels{{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}}));

    Surface outside;
    outside.line(-50, -10, 700, -3, 3);
    outside.line(650, 10, 900, 390, 3);
    outside.line(NAN, 10, 20, 20, 3);
    EXPECT_TRUE(lit(outside).empty());

    Surface far;  // absurd end points still draw the part on the surface, and end
    far.line(-1e30f, 200, 1e30f, 200, 5);
    EXPECT_EQ(lit(far).size(), std::size_t{kScreenWidth});
}

TEST(SurfaceArc, HalvesAndQuartersOfTheEllipse) {
    const float cx = 320, cy = 200;
    Surface upper, lower, quarter;
    upper.arc(cx, cy, 100, 0.4f, 0, 0.5f, 11);
    lower.arc(cx, cy, 100, 0.4f, 0.5f, 1, 9);
    quarter.arc(cx, cy, 100, 0.4f, 0, 0.25f, 2);
    const Pixels up = lit(upper), down = lit(lower), first = lit(quarter);

    for (const auto& [x, y] : up) EXPECT_LE(y, cy);
    for (const auto& [x, y] : down) EXPECT_GE(y, cy);
    for (const auto& [x, y] : first) EXPECT_TRUE(x >= cx && y <= cy);
    // Both halves hold both ends of the horizontal axis; the top and bottom are the radius * ratio away.
    for (const Pixels* half : {&up, &down}) EXPECT_TRUE(half->count({220, 200}) && half->count({420, 200}));
    EXPECT_TRUE(up.count({320, 160}) && down.count({320, 240}) && first.count({420, 200}) && first.count({320, 160}));
    EXPECT_TRUE(connected(up) && connected(down) && connected(first));
    EXPECT_EQ(up.begin()->first, 220);
    EXPECT_EQ(up.rbegin()->first, 420);
}

TEST(SurfaceArc, AnArcFromBeyondItsEndWrapsRoundTheRightEnd) {
    Surface right, to_the_end, from_the_start;
    right.arc(320, 200, 100, 0.4f, 0.75f, 0.25f, 3);
    to_the_end.arc(320, 200, 100, 0.4f, 0.75f, 1, 3);
    from_the_start.arc(320, 200, 100, 0.4f, 0, 0.25f, 3);
    const Pixels wrapped = lit(right);
    Pixels both = lit(to_the_end);
    both.merge(lit(from_the_start));
    EXPECT_EQ(wrapped, both);
    for (const auto& [x, y] : wrapped) EXPECT_GE(x, 320);
    EXPECT_TRUE(wrapped.count({320, 160}) && wrapped.count({320, 240}) && wrapped.count({420, 200}));
    EXPECT_TRUE(connected(wrapped));
}

// An ellipse whose radius or ratio rounds to nothing is its axis, each half
// of it on its own side of the centre, the centre in both.
TEST(SurfaceArc, AFlatEllipseIsALineThroughTheCentre) {
    const struct {
        float r, ratio, start, end;
        Box expected;  // the pixels lit: every pixel of this box, or none
    } cases[] = {
        {100, 0, 0, 0.5f, {220, 200, 421, 201}},   {100, 0, 0.5f, 1, {220, 200, 421, 201}},
        {100, 0.004f, 0, 1, {220, 200, 421, 201}}, {100, 0, 0.1f, 0.4f, {}},
        {0.4f, 250, 0, 0.5f, {320, 100, 321, 201}}, {0.4f, 250, 0.5f, 1, {320, 200, 321, 301}},
        {0.4f, 1, 0, 1, {320, 200, 321, 201}},
    };
    for (const auto& c : cases) {
        Surface surface;
        surface.arc(320, 200, c.r, c.ratio, c.start, c.end, 7);
        Pixels expected;
        for (int y = c.expected.top; y < c.expected.bottom; ++y)
            for (int x = c.expected.left; x < c.expected.right; ++x) expected.insert({x, y});
        EXPECT_EQ(lit(surface), expected) << c.r << " " << c.ratio << " " << c.start << "-" << c.end;
    }
}

// The damage a drawing leaves is the box of the pixels it set, no more, and
// none for a drawing wholly off the surface.
TEST(SurfaceDamage, IsTheBoxOfThePixelsSet) {
    const struct {
        const char* what;
        void (*draw)(Surface&);
    } cases[] = {
        {"steep line", [](Surface& s) { s.line(303, 364, 270, 100, 9); }},
        {"line off the left and top", [](Surface& s) { s.line(-40, -30, 100, 60, 9); }},
        {"line off the right and bottom", [](Surface& s) { s.line(600, 380, 700, 420, 9); }},
        {"line wholly off", [](Surface& s) { s.line(-50, -10, 700, -3, 9); }},
        {"lower half of an ellipse", [](Surface& s) { s.arc(320, 340, 100, 0.4f, 0.5f, 1, 9); }},
        {"ellipse over the corner", [](Surface& s) { s.arc(10, 395, 100, 0.4f, 0, 1, 9); }},
        {"wrapped arc", [](Surface& s) { s.arc(320, 200, 100, 0.4f, 0.75f, 0.25f, 9); }},
        {"magnified text over the edge", [](Surface& s) { s.text(630, 390, 2, 9, "A", Font::shinonome()); }},
        {"pixel", [](Surface& s) { s.pset(639.4f, 0.2f, 9); }},
    };
    for (const auto& c : cases) {
        Surface surface;
        surface.take_damage();
        c.draw(surface);
        Box lit_box;
        for (const auto& [x, y] : lit(surface)) lit_box.add_pixel(x, y);
        EXPECT_EQ(surface.take_damage(), lit_box) << c.what;
    }
}

// An arc comes out the same whatever was drawn before it: after arcs of
// other radii, and after the same radii elsewhere, where it is the same
// outline moved.
TEST(SurfaceArc, TheSameWhateverCameBefore) {
    const auto pixels_of = [](auto draw_before, float x, float y) {
        Surface surface;
        draw_before(surface);
        Surface before;
        draw_before(before);
        Pixels drawn;
        surface.arc(x, y, 100, 0.4f, 0, 0.5f, 11);
        for (int row = 0; row < kScreenHeight; ++row)
            for (int column = 0; column < kScreenWidth; ++column)
                if (surface.image().at(column, row) != before.image().at(column, row)) drawn.insert({column, row});
        return drawn;
    };
    const auto nothing = [](Surface&) {};
    const Pixels fresh = pixels_of(nothing, 320, 200);
    EXPECT_EQ(pixels_of([](Surface& s) { s.arc(100, 100, 100, 1, 0, 1, 3); }, 320, 200), fresh);  // same horizontal radius
    EXPECT_EQ(pixels_of([](Surface& s) { s.arc(100, 100, 0.2f, 100, 0, 1, 3); }, 320, 200), fresh);
    Pixels moved;
    for (const auto& [x, y] : pixels_of([](Surface& s) { s.arc(320, 200, 100, 0.4f, 0.5f, 1, 3); }, 330, 150))
        moved.insert({x - 10, y + 50});
    EXPECT_EQ(moved, fresh);
}

TEST(SurfaceText, GlyphPixelsAreMagnifiedAndTheRestIsLeft) {
    Surface surface;
    surface.pset(18, 17, 4);  // under the text, where 'A' has no ink
    surface.text(18, 17, 2, 7, "A", Font::shinonome());
    const Glyph& glyph = Font::shinonome().glyph('A');
    for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < 8; ++gx)
            for (int i = 0; i < 4; ++i) {
                const std::uint8_t pixel = surface.image().at(18 + gx * 2 + i % 2, 17 + gy * 2 + i / 2);
                if (glyph.pixel(gx, gy)) EXPECT_EQ(pixel, 7);
                else EXPECT_EQ(pixel, (gx == 0 && gy == 0 && i == 0) ? 4 : 0);
            }
}

}  // namespace
}  // namespace soridora
