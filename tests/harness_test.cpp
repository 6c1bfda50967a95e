// The golden-picture check itself: a difference is reported as one, and
// golden pictures are never rewritten under CI.
#include <gtest/gtest.h>

#include <cstdlib>

#include "harness.h"

namespace soridora {
namespace {

TEST(GoldenPictures, ADifferenceNamesItsFirstPixelAndColours) {
    IndexedImage expected, actual;
    actual.pixels[3 * 640 + 5] = 12;
    actual.pixels[7 * 640 + 1] = 2;
    EXPECT_EQ(testing::picture_difference(expected, expected), "");
    EXPECT_EQ(testing::picture_difference(expected, actual), "2 pixels differ; the first, at (5, 3), is colour 12, expected 0");
    IndexedImage small{64, 64, std::vector<std::uint8_t>(64 * 64)};
    EXPECT_EQ(testing::picture_difference(expected, small), "the size is 64 x 64, expected 640 x 400");
}

TEST(GoldenPictures, ARunThatDiffersFromItsGoldenFails) {
    testing::Run run;
    run.frame.pixels[0] = 15;
    const auto result = testing::matches_golden(run, "title-main-menu");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("pixels differ"), std::string::npos) << result.message();
}

TEST(GoldenPictures, UpdatingIsRefusedUnderCi) {
    ::setenv("SORIDORA_UPDATE_GOLDEN", "1", 1);
    ::setenv("CI", "1", 1);
    const auto result = testing::matches_golden(testing::Run{}, "title-main-menu");
    ::unsetenv("SORIDORA_UPDATE_GOLDEN");
    ::unsetenv("CI");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("refused"), std::string::npos);
}

}  // namespace
}  // namespace soridora
