// Pictures saved from the window: where they go, what they are called, and
// that none overwrites another; the icon drawn from the title.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <latch>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "icon.h"
#include "pending_file.h"
#include "png_file.h"
#include "snapshot.h"
#include "harness.h"

namespace soridora {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder tree to save into: a home with .config and Bilder, and a folder
// elsewhere outside it. TearDown removes the tree even when the test fails.
class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing::fresh_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "home" / ".config");
        fs::create_directories(root_ / "home" / "Bilder");
        fs::create_directories(root_ / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the user-dirs file, then asks pictures_folder with a lookup in place of the real
    // environment, so the variables of whoever runs the test are not what it is given. The lookup
    // returns nullptr for a name not set, as getenv does; the strings it hands out live in the
    // parameter, until this returns.
    fs::path folder_for(const std::string& user_dirs, std::map<std::string, std::string> environment) {
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before it is read.
        std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs") << user_dirs;
        return pictures_folder([&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
    }

    fs::path root_;
};

// The folder named is used only if it can be worked out and exists; otherwise the working folder
// is. $HOME needs HOME to be set, and XDG_CONFIG_HOME, when set, is where the file is looked for,
// so the one under home is not read.
TEST_F(Snapshot, PicturesGoToTheXdgPicturesFolderOrTheWorkingFolder) {
    const std::string home = (root_ / "home").string();
    const struct {
        std::string user_dirs;
        std::map<std::string, std::string> environment;
        fs::path expected;
    } cases[] = {
        {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {{"HOME", home}}, root_ / "home" / "Bilder"},
        {"XDG_PICTURES_DIR=\"" + (root_ / "elsewhere").string() + "\"\n", {{"HOME", home}}, root_ / "elsewhere"},
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", {{"HOME", home}}, fs::current_path()},  // no such folder
        {"XDG_MUSIC_DIR=\"$HOME/Bilder\"\n", {{"HOME", home}}, fs::current_path()},
        {"XDG_PICTURES_DIR=\"Bilder\"\n", {{"HOME", home}}, fs::current_path()},  // not a path the format allows
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {}, fs::current_path()},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {{"HOME", home}, {"XDG_CONFIG_HOME", (root_ / "none").string()}},
         fs::current_path()},
    };
    for (const auto& c : cases) EXPECT_EQ(folder_for(c.user_dirs, c.environment), c.expected) << c.user_dirs;
}

// A taken name gets a number, from 2 up. The -2 name is occupied beforehand by another file, so
// the first save takes the plain name and the second steps past -2 to -3.
TEST_F(Snapshot, NamedByTheTimeAndNeverOverwritten) {
    IndexedImage frame;
    frame.pixels[1234] = 9;
    const fs::path folder = root_ / "elsewhere";
    std::tm moment{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 2026-12-22 09:05:07 local time. With
    // tm_isdst at -1, mktime works out itself whether summer time applies.
    moment.tm_year = 2026 - 1900, moment.tm_mon = 11, moment.tm_mday = 22, moment.tm_hour = 9, moment.tm_min = 5,
    moment.tm_sec = 7, moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    std::ofstream(folder / "soridora-20261222-090507-2.png") << "a pupil's own file";

    const fs::path first = save_snapshot(frame, folder, when).value(), second = save_snapshot(frame, folder, when).value();
    EXPECT_EQ(first, folder / "soridora-20261222-090507.png");
    EXPECT_EQ(second, folder / "soridora-20261222-090507-3.png");
    EXPECT_EQ(testing::picture(first.string()), frame);
    std::ifstream kept(folder / "soridora-20261222-090507-2.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a pupil's own file");
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".part");

    const auto missing = save_snapshot(frame, root_ / "missing", when);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().reason, "cannot write the picture " + (root_ / "missing" / "soridora-20261222-090507.png").string() +
                                          ": no such file or directory");  // the file, by the name it was to take
}

// Windows saving in the same second, at once: each picture gets its own name
// and stays whole, and no temporary file is left.
TEST_F(Snapshot, SavesInTheSameSecondAtOnceEachGetANameOfTheirOwn) {
    const fs::path folder = root_ / "elsewhere";
    const std::time_t when = 1'800'000'000;
    constexpr int kSavers = 8;
    std::vector<IndexedImage> frames(kSavers);
    // Each picture is filled with its own number, so a file that mixed two savers' data or held
    // another's would not match.
    for (int i = 0; i < kSavers; ++i) frames[i].pixels.assign(frames[i].pixels.size(), std::uint8_t(i));
    std::vector<fs::path> saved(kSavers);
    // No thread passes the latch until all eight have arrived, so the saves run as nearly at once
    // as can be. Each writes only its own element of saved, which is read after the joins, so no
    // lock is needed.
    std::latch start(kSavers);
    std::vector<std::thread> savers;
    for (int i = 0; i < kSavers; ++i)
        savers.emplace_back([&, i] {
            start.arrive_and_wait();
            saved[i] = save_snapshot(frames[i], folder, when).value();
        });
    for (auto& saver : savers) saver.join();

    std::set<fs::path> names(saved.begin(), saved.end());
    EXPECT_EQ(names.size(), std::size_t(kSavers));
    for (int i = 0; i < kSavers; ++i) EXPECT_EQ(testing::picture(saved[i].string()), frames[i]) << saved[i];
    std::set<fs::path> in_folder;
    for (const auto& entry : fs::directory_iterator(folder)) in_folder.insert(entry.path());
    EXPECT_EQ(in_folder, names);
}

TEST(Icon, TheTitlesFirstLetterInTheTitlesColours) {
    testing::Run icon;
    icon.frame = title_icon();
    EXPECT_EQ(icon.frame.width, kIconSize);
    EXPECT_EQ(icon.frame.height, kIconSize);
    EXPECT_TRUE(testing::matches_golden(icon, "icon"));
    icon.frame = title_icon(16);
    EXPECT_TRUE(testing::matches_golden(icon, "icon-16"));
}

// Legible at every size: the letter fills most of the square inside a
// margin, and no stroke is thinner than two pixels either way.
TEST(Icon, EverySizeIsLargeAndThick) {
    constexpr std::uint8_t kBlack = 0, kCyan = 5, kGrey = 7;
    for (const int size : kIconSizes) {
        SCOPED_TRACE(size);
        const IndexedImage icon = title_icon(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        // Outside the picture nothing is grey, so a block that reaches past an edge does not count
        // and at is not called with a bad position.
        const auto grey = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && icon.at(x, y) == kGrey; };
        Box letter;
        bool thin = false;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint8_t colour = icon.at(x, y);
                ASSERT_TRUE(colour == kBlack || colour == kCyan || colour == kGrey) << int(colour);
                if (colour != kGrey) continue;
                letter.add_pixel(x, y);
                bool in_a_square = false;  // some 2 x 2 block of grey holds it
                // The steps of dx and dy give the upper left corners of the four 2 x 2 blocks that
                // hold this pixel.
                for (const int dx : {-1, 0})
                    for (const int dy : {-1, 0})
                        in_a_square |= grey(x + dx, y + dy) && grey(x + dx + 1, y + dy) && grey(x + dx, y + dy + 1) &&
                                       grey(x + dx + 1, y + dy + 1);
                thin |= !in_a_square;
            }
        EXPECT_FALSE(thin);
        // Only the longer side has to reach this: at size 16 it would be 12 pixels.
        EXPECT_GE(std::max(letter.width(), letter.height()), size * 3 / 4);
        EXPECT_GT(letter.left, 0);
        EXPECT_GT(letter.top, 0);
        // right and bottom lie one past the last pixel, so staying below size leaves at least one
        // column and one row free.
        EXPECT_LT(letter.right, size);
        EXPECT_LT(letter.bottom, size);
    }
}

// The scalable icon, its squares painted, is the largest icon.
TEST(Icon, TheScalableIconIsTheLargestDrawnInSquares) {
    const int size = kIconSizes.back();
    const std::string svg = title_icon_svg();
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    std::map<std::string, std::uint8_t> colours;
    for (std::uint8_t i = 0; i < kPalette.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", kPalette[i].r, kPalette[i].g, kPalette[i].b);
        colours[hex] = i;
    }
    // 99 is no colour of the icon, so a pixel that no square covers shows up as a difference.
    IndexedImage painted{size, size, std::vector<std::uint8_t>(std::size_t(size) * size, 99)};
    const std::regex square(R"re(<rect (?:x="(\d+)" y="(\d+)" )?width="(\d+)" height="(\d+)" fill="(#[0-9a-f]{6})"/>)re");
    int squares = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), square); it != std::sregex_iterator(); ++it, ++squares) {
        const auto& m = *it;
        // A square without x and y starts at 0, as in SVG.
        const int x = m[1].matched ? std::stoi(m[1]) : 0, y = m[2].matched ? std::stoi(m[2]) : 0;
        // Checked first, because colours[m[5]] below would add an unknown colour as index 0 and
        // hide it.
        ASSERT_TRUE(colours.count(m[5])) << m[5];
        // Later squares paint over earlier ones, as they do in SVG.
        for (int row = y; row < y + std::stoi(m[4]); ++row)
            for (int column = x; column < x + std::stoi(m[3]); ++column)
                painted.pixels.at(std::size_t(row) * size + column) = colours[m[5]];
    }
    EXPECT_GT(squares, 10);
    EXPECT_EQ(testing::picture_difference(title_icon(size), painted), "");
}

}  // namespace
}  // namespace soridora
