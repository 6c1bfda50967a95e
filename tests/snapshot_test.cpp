// Pictures saved from the window: where they go, what they are called, and
// that none overwrites another; the icon drawn from the title.
#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <map>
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

class Snapshot : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing::fresh_folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root_ / "home" / ".config");
        fs::create_directories(root_ / "home" / "Bilder");
        fs::create_directories(root_ / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path folder_for(const std::string& user_dirs, std::map<std::string, std::string> environment) {
        std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs") << user_dirs;
        return pictures_folder([&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
    }

    fs::path root_;
};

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

TEST_F(Snapshot, NamedByTheTimeAndNeverOverwritten) {
    IndexedImage frame;
    frame.pixels[1234] = 9;
    const fs::path folder = root_ / "elsewhere";
    std::tm moment{};
    moment.tm_year = 2026 - 1900, moment.tm_mon = 11, moment.tm_mday = 22, moment.tm_hour = 9, moment.tm_min = 5,
    moment.tm_sec = 7, moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    std::ofstream(folder / "soridora-20261222-090507-2.png") << "a pupil's own file";

    const fs::path first = save_snapshot(frame, folder, when), second = save_snapshot(frame, folder, when);
    EXPECT_EQ(first, folder / "soridora-20261222-090507.png");
    EXPECT_EQ(second, folder / "soridora-20261222-090507-3.png");
    EXPECT_EQ(read_png(first.string()), frame);
    std::ifstream kept(folder / "soridora-20261222-090507-2.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "a pupil's own file");
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".part");

    EXPECT_THROW(save_snapshot(frame, root_ / "missing", when), FileError);
}

// Windows saving in the same second, at once: each picture gets its own name
// and stays whole, and no temporary file is left.
TEST_F(Snapshot, SavesInTheSameSecondAtOnceEachGetANameOfTheirOwn) {
    const fs::path folder = root_ / "elsewhere";
    const std::time_t when = 1'800'000'000;
    constexpr int kSavers = 8;
    std::vector<IndexedImage> frames(kSavers);
    for (int i = 0; i < kSavers; ++i) frames[i].pixels.assign(frames[i].pixels.size(), std::uint8_t(i));
    std::vector<fs::path> saved(kSavers);
    std::latch start(kSavers);
    std::vector<std::thread> savers;
    for (int i = 0; i < kSavers; ++i)
        savers.emplace_back([&, i] {
            start.arrive_and_wait();
            saved[i] = save_snapshot(frames[i], folder, when);
        });
    for (auto& saver : savers) saver.join();

    std::set<fs::path> names(saved.begin(), saved.end());
    EXPECT_EQ(names.size(), std::size_t(kSavers));
    for (int i = 0; i < kSavers; ++i) EXPECT_EQ(read_png(saved[i].string()), frames[i]) << saved[i];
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
}

}  // namespace
}  // namespace soridora
