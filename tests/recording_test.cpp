// Recordings of a run: the animated GIF, the stage pictures, the album, and
// the looks their pictures take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "album.h"
#include "gif_file.h"
#include "gif_reader.h"
#include "harness.h"
#include "headless.h"
#include "host.h"
#include "key_script.h"
#include "look.h"
#include "pending_file.h"
#include "png_file.h"
#include "routines.h"
#include "run.h"
#include "screen.h"

namespace soridora {
namespace {

namespace fs = std::filesystem;
using testing::host_command;

// From the title to the prism: fast, narrow, low.
const std::string kToFastPrism = "1 Enter 1 Enter 1 Enter 1 Enter 1 Enter";
const std::string kThroughPrism = " a a a a a a";

std::string text_of(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The nominal time of a traced run at 10 microseconds a pass, and its key waits.
struct Traced {
    double nominal_seconds = 0;
    int key_waits = 1;  // the last, where the keys run out
};
Traced traced(const fs::path& trace) {
    Traced out;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("POLL ", 0) == 0) out.nominal_seconds += std::stod(line.substr(5)) * 10e-6;
        if (line.rfind("INPUT ", 0) == 0) ++out.key_waits;
    }
    return out;
}

TEST(Gif, FramesColoursTimesAndLastPicture) {
    const struct {
        std::string keys;
        std::vector<std::string> hold;  // --hold, or none for the 2 s default
        double hold_seconds;
    } cases[] = {
        {kToFastPrism + kThroughPrism, {}, 2},
        {"1 Enter 4 Enter 2 Enter 2 Enter 2 Enter a a", {"--hold", "0.5"}, 0.5},  // the cone
        {"2 Enter 2 Enter 2 Enter 3 Enter 3 Enter a", {"--hold", "0"}, 0},       // a cylinder lifted
    };
    const fs::path dir = testing::fresh_folder("gif");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const fs::path gif = dir / "run.gif", png = dir / "run.png", trace = dir / "run.trace";
        std::vector<std::string> arguments{"--headless", "--keys", c.keys, "--record", gif.string(),
                                           "--png", png.string(), "--trace", trace.string()};
        arguments.insert(arguments.end(), c.hold.begin(), c.hold.end());
        ASSERT_EQ(host_command(arguments).status, kExitOk);

        const auto decoded = testing::read_gif(gif.string());
        ASSERT_EQ(decoded.palette.size(), 16u);
        for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(decoded.palette[i].g, kPalette[i].g) << i;
        EXPECT_FALSE(decoded.local_colours);
        EXPECT_TRUE(decoded.loops);
        const Traced run = traced(trace);
        EXPECT_GE(decoded.pictures.size(), std::size_t(run.key_waits));
        EXPECT_EQ(decoded.boxes.front(), kWholeScreen);
        for (const auto& picture : decoded.pictures)
            EXPECT_LT(*std::max_element(picture.pixels.begin(), picture.pixels.end()), 16);
        for (int delay : decoded.delays) EXPECT_GE(delay, 2);  // 50 frames a second at most
        const double expected = run.nominal_seconds + run.key_waits * c.hold_seconds;
        EXPECT_NEAR(decoded.total_delay() / 100.0, expected, expected * 0.01);
        EXPECT_EQ(testing::picture_difference(read_png(png.string()), decoded.pictures.back()), "");
    }
    fs::remove_all(dir);
}

// A direct start records from the solid on, not the menus typed to reach it.
TEST(Gif, DirectStartRecordsFromTheSolid) {
    const fs::path dir = testing::fresh_folder("gif-solid");
    const fs::path gif = dir / "cone.gif", png = dir / "cone.png";
    ASSERT_EQ(host_command({"--headless", "--solid", "cone", "--keys", "a a", "--record", gif.string(), "--png",
                            png.string()}).status,
              kExitOk);
    const auto decoded = testing::read_gif(gif.string());
    ASSERT_EQ(host_command({"--headless", "--png", (dir / "title.png").string()}).status, kExitOk);
    EXPECT_NE(testing::picture_difference(read_png((dir / "title.png").string()), decoded.pictures.front()), "");
    // The three stages, each held 2 s, and the cone drawn between them.
    EXPECT_GT(decoded.total_delay(), 600);
    EXPECT_EQ(testing::picture_difference(read_png(png.string()), decoded.pictures.back()), "");
    fs::remove_all(dir);
}

// A stream that takes so many bytes and then fails, as a full disk does.
class FillingBuffer final : public std::streambuf {
public:
    explicit FillingBuffer(std::size_t room) : room_(room) {}

private:
    int_type overflow(int_type c) override { return room_ > 0 && room_-- ? c : traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        const auto taken = std::min<std::streamsize>(n, std::streamsize(room_));
        room_ -= std::size_t(taken);
        return taken;
    }
    std::size_t room_;
};

TEST(Gif, FullDiskStopsTheRecordingAndKeepsNothing) {
    IndexedImage picture, graphics;
    FillingBuffer buffer(5000);
    std::ostream full(&buffer);
    GifRecording gif(full);
    for (int step = 0; step < 200; ++step) {
        for (int x = 0; x < kScreenWidth; ++x) picture.pixels[std::size_t(step) * kScreenWidth + x] = (x * 7 + step) % 16;
        EXPECT_NO_THROW(gif.frame({picture, graphics, {0, step, kScreenWidth, step + 1}, std::chrono::milliseconds(30 * step)}));
        if (step % 50 == 49) {
            EXPECT_NO_THROW(gif.key_wait(std::chrono::milliseconds(30 * step)));
        }
    }
    EXPECT_TRUE(gif.failed());

    const fs::path dir = testing::fresh_folder("gif-full");
    const fs::path path = dir / "full.gif";
    {
        PendingFile file(path.string(), "the recording");
        EXPECT_THROW(finish_recording(gif, file), FileError);
    }
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The order in which a page names its pictures.
std::vector<std::string> pictures_named(const std::string& html) {
    std::vector<std::string> names;
    const std::regex image("<img src=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), image); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

TEST(Stages, EveryKeyWaitOfThePrismInOrder) {
    const fs::path dir = testing::fresh_folder("stages");
    for (const std::string look : {"screen", "print"}) {
        SCOPED_TRACE(look);
        const Palette& palette = *look_named(look)->palette;
        const fs::path stages = dir / look;
        ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--keys", "a a a a a a", "--stages", stages.string(),
                                "--look", look}).status,
                  kExitOk);
        const std::vector<std::string> pictures{"01.png", "02.png", "03.png", "04.png", "05.png", "06.png", "07.png"};
        std::vector<std::string> expected = pictures;
        expected.push_back("index.html");
        EXPECT_EQ(files_in(stages), expected);
        const std::string index = text_of(stages / "index.html");
        EXPECT_EQ(pictures_named(index), pictures);
        EXPECT_NE(index.find("<figcaption>7</figcaption>"), std::string::npos);

        for (const auto& [stage, keys] : {std::pair{"01.png", ""}, std::pair{"07.png", "a a a a a a"}}) {
            const fs::path png = dir / "end.png";
            ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--keys", keys, "--png", png.string(), "--look",
                                    look}).status,
                      kExitOk);
            EXPECT_EQ(testing::picture_difference(read_png(png.string(), palette), read_png((stages / stage).string(), palette)),
                      "")
                << stage;
        }
    }
    fs::remove_all(dir);
}

TEST(Album, EverySolidsStagesAndGifWithAContactSheet) {
    const fs::path dir = testing::fresh_folder("album");
    ASSERT_EQ(host_command({"--album", dir.string()}).status, kExitOk);
    const std::string sheet = text_of(dir / "index.html");
    std::vector<std::string> gifs;
    std::size_t named_at = 0;
    for (const AlbumSolid& solid : album_solids()) {
        const std::string name(solid.name);
        SCOPED_TRACE(name);
        gifs.push_back(name + "/" + name + ".gif");
        const auto at = sheet.find("<figcaption>" + std::string(solid.japanese) + "</figcaption>", named_at);
        ASSERT_NE(at, std::string::npos);
        named_at = at;

        const auto files = files_in(dir / name);
        EXPECT_EQ(files.size(), std::size_t(solid.keys_to_end) + 3);  // the stages, the GIF, the index
        EXPECT_GE(testing::read_gif((dir / gifs.back()).string()).pictures.size(), std::size_t(solid.keys_to_end) + 1);

        // Its last stage is the prompt back to the menu, one key before the menu.
        std::string keys;
        for (int i = 0; i < solid.keys_to_end; ++i) keys += "a ";
        const fs::path png = dir / "end.png", trace = dir / "end.trace";
        ASSERT_EQ(host_command({"--headless", "--solid", name, "--keys", keys, "--png", png.string(), "--trace",
                                trace.string()}).status,
                  kExitOk);
        char last[16];
        std::snprintf(last, sizeof last, "%02d.png", solid.keys_to_end + 1);
        EXPECT_EQ(testing::picture_difference(read_png(png.string()), read_png((dir / name / last).string())), "");
        EXPECT_NE(text_of(trace).find("メニューに戻ります"), std::string::npos);
        fs::remove(png), fs::remove(trace);
    }
    EXPECT_EQ(pictures_named(sheet), gifs);
    fs::remove_all(dir);
}

double grey(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Paper for the background, and the inks apart in grey, the screen's
// brightest colours the darkest, its white text black.
TEST(PrintLook, PaletteGreysForPaper) {
    const double expected_grey[16] = {255, 12, 48, 72, 96, 120, 144, 24, 168, 36, 60, 84, 108, 132, 156, 0};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(grey(kPrintPalette[i]), expected_grey[i], 1) << "colour " << i;
        for (int j = 0; j < i; ++j) EXPECT_GE(std::abs(grey(kPrintPalette[i]) - grey(kPrintPalette[j])), 10) << i << " " << j;
    }
    EXPECT_EQ(look_named("print")->palette, &kPrintPalette);
    EXPECT_EQ(look_named("screen")->palette, &kPalette);
    EXPECT_FALSE(look_named("poster"));
}

// Text over a line, an ordinary cell and a reverse one: the screen look
// shows the picture, the print look its text in the darkest ink (paper
// inside a reverse cell's glyphs), and without the text the graphics alone.
TEST(PrintLook, TextDarkOrLeftOut) {
    Screen screen;
    screen.graphics().line(0.f, 8.f, 200.f, 8.f, 11);
    screen.text().locate(0, 0);
    screen.text().print("AB", 5, kAttributeNormal);
    screen.text().print("CD", 4, kAttributeReverse);
    const IndexedImage picture = screen.compose(), &graphics = screen.graphics().image();

    Look print = *look_named("print");
    EXPECT_EQ(Look{}.rendered(picture, graphics), picture);
    Look no_text;
    no_text.text = false;
    EXPECT_EQ(no_text.rendered(picture, graphics), graphics);
    print.text = false;
    EXPECT_EQ(print.rendered(picture, graphics), graphics);

    print.text = true;
    const IndexedImage printed = print.rendered(picture, graphics);
    int text_pixels = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (picture.pixels[i] == graphics.pixels[i]) {
            EXPECT_EQ(printed.pixels[i], graphics.pixels[i]);
        } else {
            EXPECT_EQ(printed.pixels[i], picture.pixels[i] ? 15 : 0);
            ++text_pixels;
        }
    }
    EXPECT_GT(text_pixels, 100);
    EXPECT_EQ(printed.at(20, 3), 15);  // a reverse cell's fill, above its glyph
}

// Without the text, the picture of the prism's last stage is its graphics
// alone; with it, it differs from them only in the cells that hold text.
TEST(PrintLook, NoTextLeavesTheGraphicsAlone) {
    const std::string keys = "1 Enter 1 Enter 2 Enter 2 Enter 3 Enter" + kThroughPrism;  // height 高い
    HeadlessBackend backend(parse_key_script(keys));
    Trace trace(nullptr);
    const ProgramRun run = run_program(START, backend, trace, {});

    const fs::path dir = testing::fresh_folder("no-text");
    const fs::path png = dir / "no-text.png";
    ASSERT_EQ(host_command({"--headless", "--keys", keys, "--png", png.string(), "--no-text"}).status, kExitOk);
    EXPECT_EQ(testing::picture_difference(run.graphics, read_png(png.string())), "");

    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (run.frame.at(x, y) == run.graphics.at(x, y)) continue;
            ++differing;
            const int column = x / 8, row = y / 16;
            const bool text_here = run.text.cell(column, row).code != ' ' ||
                                   (column > 0 && run.text.cell(column - 1, row).part == Cell::Part::Lead);
            ASSERT_TRUE(text_here) << "(" << x << ", " << y << ")";
        }
    EXPECT_GT(differing, 0);  // the prompt crosses the prism
    fs::remove_all(dir);
}

}  // namespace
}  // namespace soridora
