// The golden-picture check itself: a difference is reported as one, and
// golden pictures are never rewritten under CI.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "harness.h"

namespace soridora {
namespace {

// Compares rendered runs with stored golden pictures and checks what a mismatch reports. One test
// gives picture_difference() hand-made images; the others pass a Run to matches_golden() under one
// golden's name and look at the result it returns and its message. The update test sets
// process-wide environment variables and unsets them again before its checks.
TEST(GoldenPictures, ADifferenceNamesItsFirstPixelAndColours) {
    IndexedImage expected, actual;
    // Pixels are stored row by row, so index 3 * 640 + 5 = 1925 is column 5 of row 3, ahead of the
    // second change in row 7.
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

TEST(GoldenPictures, AFailureWritesTheTextGridBesideThePicture) {
    testing::Run run;
    run.frame.pixels[0] = 15;
    run.text.locate(2, 3);
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // \x70. The two bytes are one Shift-JIS character.
    run.text.print("A\"\x8a\x70" "B", 7, kAttributeNormal);
    run.text.locate(78, 24);
    run.text.print("z", 7, kAttributeReverse);
    const auto result = testing::matches_golden(run, "title-main-menu");
    ASSERT_FALSE(result);
    const std::string dump = testing::output_folder() + "/title-main-menu.txt";
    EXPECT_NE(std::string(result.message()).find(dump), std::string::npos) << result.message();
    std::ifstream in(dump);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    ASSERT_EQ(rows.size(), std::size_t{kTextRows});
    EXPECT_EQ(rows[0], "00|");
    EXPECT_EQ(rows[3], "03|  A\"角B");
    // Reverse video leaves no mark in the text grid.
    EXPECT_EQ(rows[24], "24|" + std::string(78, ' ') + "z");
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
