// Scaling the picture to fill a screen: where it stands, exact copies at
// whole multiples, no column twice as wide as its neighbour otherwise, and a
// redrawn box that gives the same pixels as redrawing everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sharp_scale.h"

namespace soridora {
namespace {

TEST(SharpScale, ThePictureFillsTheLargestAreaOfItsShapeOrKeepsAFixedFactor) {
    const struct {
        int width, height, fixed;
        Placement expected;
    } cases[] = {
        {1024, 768, 0, {0, 64, 1024, 640, 1}},     {1366, 768, 0, {69, 0, 1228, 768, 1}},
        {1920, 1080, 0, {96, 0, 1728, 1080, 2}},   {1280, 800, 0, {0, 0, 1280, 800, 2}},
        {1536, 864, 0, {77, 0, 1382, 864, 2}},     {640, 400, 0, {0, 0, 640, 400, 1}},
        {2560, 1600, 0, {0, 0, 2560, 1600, 4}},    {1920, 1080, 2, {320, 140, 1280, 800, 2}},
        {1024, 768, 1, {192, 184, 640, 400, 1}},
        // A fixed factor larger than the area fills it instead.
        {700, 450, 2, {0, 6, 700, 437, 1}},       {640, 400, 3, {0, 0, 640, 400, 1}},
        {600, 300, 1, {60, 0, 480, 300, 1}},
    };
    for (const auto& c : cases) {
        const Placement p = place_picture(c.width, c.height, c.fixed);
        EXPECT_EQ((std::vector{p.left, p.top, p.width, p.height, p.whole}),
                  (std::vector{c.expected.left, c.expected.top, c.expected.width, c.expected.height, c.expected.whole}))
            << c.width << " x " << c.height << " fixed " << c.fixed;
    }
}

TEST(SharpScale, PointsOfTheScreenFallOnPicturePixels) {
    const Placement p = place_picture(1920, 1080, 0);  // 1728 x 1080 from x = 96
    int x = -1, y = -1;
    EXPECT_FALSE(p.to_picture(95, 500, x, y));
    EXPECT_TRUE(p.to_picture(96, 0, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
    EXPECT_TRUE(p.to_picture(96 + 1727, 1079, x, y));
    EXPECT_EQ(std::pair(x, y), std::pair(639, 399));
    EXPECT_FALSE(p.to_picture(96 + 1728, 10, x, y));
}

// The area drawn into, exactly its size, so that a drawing past it is caught.
struct Target {
    Target(int width, int height) : width(width), pixels(std::size_t(width) * height) {}
    int width;
    std::vector<std::uint32_t> pixels;
};

std::vector<std::uint32_t> stripes() {
    std::vector<std::uint32_t> picture(kScreenWidth * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) picture[y * kScreenWidth + x] = x % 2 ? 0xFFFFFFFF : 0xFF000000;
    return picture;
}

TEST(SharpScale, WholeMultiplesAreExactCopies) {
    const auto picture = stripes();
    for (const auto& [width, height] : {std::pair(640, 400), std::pair(1280, 800), std::pair(1920, 1200)}) {
        const Placement p = place_picture(width, height, 0);
        Target target(width, height);
        SharpScaler(p).draw(picture.data(), kScreenWidth, kWholeScreen, target.pixels.data(), target.width);
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(target.pixels[y * target.width + x], picture[(y / p.whole) * kScreenWidth + x / p.whole])
                    << width << ": " << x << ", " << y;
    }
}

// Picture columns of one pixel alternate black and white.  Each shows on the
// screen as wide as every other, to a third of a screen pixel, where its
// edges are where the brightness crosses half; nearest-neighbour scaling by
// a factor such as 1.5 would give widths of 1 and 2.
TEST(SharpScale, NoColumnIsTwiceAsWideAsItsNeighbour) {
    const auto picture = stripes();
    for (const auto& [width, height] :
         {std::pair(1024, 768), std::pair(1366, 768), std::pair(1920, 1080), std::pair(1536, 864), std::pair(960, 600)}) {
        const Placement p = place_picture(width, height, 0);
        Target target(width, height);
        SharpScaler(p).draw(picture.data(), kScreenWidth, kWholeScreen, target.pixels.data(), target.width);
        const std::uint32_t* row = &target.pixels[std::size_t(p.top + 10) * target.width + p.left];
        auto brightness = [&](int x) { return (row[x] & 0xFF) / 255.0; };
        std::vector<double> edges;
        for (int x = 0; x + 1 < p.width; ++x) {
            const double a = brightness(x) - 0.5, b = brightness(x + 1) - 0.5;
            if (a == 0 || (a < 0) != (b < 0)) edges.push_back(x + 0.5 + a / (a - b));
        }
        ASSERT_EQ(edges.size(), std::size_t(kScreenWidth - 1)) << width;
        const double expected = double(p.width) / kScreenWidth;
        for (std::size_t i = 1; i < edges.size(); ++i)
            ASSERT_NEAR(edges[i] - edges[i - 1], expected, 0.34) << width << ", column " << i;
    }
}

TEST(SharpScale, ARedrawnBoxGivesThePixelsOfAWholeRedraw) {
    for (const auto& [width, height, fixed] :
         {std::tuple(1920, 1080, 0), std::tuple(1024, 768, 0), std::tuple(1920, 1080, 2), std::tuple(700, 450, 2)}) {
        const Placement p = place_picture(width, height, fixed);
        const SharpScaler scaler(p);
        auto picture = stripes();
        Target partly(width, height), wholly(width, height);
        scaler.draw(picture.data(), kScreenWidth, kWholeScreen, partly.pixels.data(), partly.width);
        const Box changed{300, 100, 303, 260};
        for (int y = changed.top; y < changed.bottom; ++y)
            for (int x = changed.left; x < changed.right; ++x) picture[y * kScreenWidth + x] = 0xFF5555FF;
        scaler.draw(picture.data(), kScreenWidth, changed, partly.pixels.data(), partly.width);
        scaler.draw(picture.data(), kScreenWidth, kWholeScreen, wholly.pixels.data(), wholly.width);
        EXPECT_EQ(partly.pixels, wholly.pixels) << width << " x " << height;
        const Box area = scaler.target_of(changed);
        EXPECT_LT(area.width(), 4 * 3 + 4) << "the redrawn area is about the box scaled";
    }
}

}  // namespace
}  // namespace soridora
