// Recordings of a run: the animated GIF, the stage pictures, the album, and
// the looks their pictures take.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <tuple>
#include <sstream>

#include "album.h"
#include "catalogue.h"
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
        EXPECT_EQ(testing::picture_difference(testing::picture(png.string()), decoded.pictures.back()), "");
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
    EXPECT_NE(testing::picture_difference(testing::picture((dir / "title.png").string()), decoded.pictures.front()), "");
    // The three stages, each held 2 s, and the cone drawn between them.
    EXPECT_GT(decoded.total_delay(), 600);
    EXPECT_EQ(testing::picture_difference(testing::picture(png.string()), decoded.pictures.back()), "");
    fs::remove_all(dir);
}

// A full device: the first frame that reaches it fails, with the system's
// reason and the file's name, before the recording is finished; nothing
// later is written, and the finish names the same failure.
TEST(Gif, FullDiskStopsTheRecordingAtOnceWithItsReason) {
    IndexedImage picture, graphics;
    auto file = PendingFile::create("/dev/full", "the recording");
    ASSERT_TRUE(file);
    GifRecording gif(**file);
    ASSERT_FALSE(gif.failure());  // nothing written yet: the header waits in the buffer
    int frames_until_failure = 0;
    for (int step = 0; step < 200 && !gif.failure(); ++step, ++frames_until_failure) {
        for (int x = 0; x < kScreenWidth; ++x) picture.pixels[std::size_t(step) * kScreenWidth + x] = (x * 7 + step) % 16;
        gif.frame({picture, graphics, {0, step, kScreenWidth, step + 1}, std::chrono::milliseconds(30 * step)});
    }
    ASSERT_TRUE(gif.failure());
    EXPECT_EQ(frames_until_failure, 2);  // the first frame is written when the second begins
    EXPECT_EQ(gif.failure()->reason, "cannot write the recording /dev/full: no space left on device");
    const auto finished = gif.finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().reason, gif.failure()->reason);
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
        expected.insert(expected.begin(), ".soridora");
        expected.push_back("index.html");
        EXPECT_EQ(files_in(stages), expected);
        const std::string index = text_of(stages / "index.html");
        EXPECT_EQ(pictures_named(index), pictures);
        // Each stage with its number and what it shows.
        const SolidEntry& prism = *find_solid("prism");
        for (std::size_t stage = 0; stage < prism.stages.size(); ++stage)
            EXPECT_NE(index.find("<figcaption>" + std::to_string(stage + 1) + "　" + std::string(prism.stages[stage]) + "</figcaption>"),
                      std::string::npos) << stage + 1;

        for (const auto& [stage, keys] : {std::pair{"01.png", ""}, std::pair{"07.png", "a a a a a a"}}) {
            const fs::path png = dir / "end.png";
            ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--keys", keys, "--png", png.string(), "--look",
                                    look}).status,
                      kExitOk);
            EXPECT_EQ(testing::picture_difference(testing::picture(png.string(), palette), testing::picture((stages / stage).string(), palette)),
                      "")
                << stage;
        }
    }
    fs::remove_all(dir);
}

// Every file of a folder, relative to it, its folders too ("NAME/").
std::vector<std::string> tree_of(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().lexically_relative(dir).string() + (entry.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

// The album: a worksheet of every solid in order, each titled with its
// name and the middle settings, its GIF and then its stages; each solid's
// folder its stages, its GIF and a worksheet of its own; its mark lists
// what it holds.
TEST(Album, EverySolidsStagesAndGifWithAWorksheet) {
    const fs::path dir = testing::fresh_folder("album");
    ASSERT_EQ(host_command({"--album", dir.string()}).status, kExitOk);
    const std::string sheet = text_of(dir / "index.html");
    std::vector<std::string> pictures;
    std::size_t named_at = 0;
    for (const AlbumSolid& solid : album_solids()) {
        const std::string name(solid.name);
        SCOPED_TRACE(name);
        pictures.push_back(name + "/" + name + ".gif");
        const auto at = sheet.find("<th colspan=\"2\">" + std::string(solid.japanese) + "　普通・普通・普通</th>", named_at);
        ASSERT_NE(at, std::string::npos);
        named_at = at;

        const auto files = files_in(dir / name);
        EXPECT_EQ(files.size(), std::size_t(solid.keys_to_end) + 3);  // the stages, the GIF, the index
        EXPECT_GE(testing::read_gif((dir / pictures.back()).string()).pictures.size(), std::size_t(solid.keys_to_end) + 1);
        std::vector<std::string> own{name + ".gif"};
        for (int stage = 1; stage <= solid.keys_to_end + 1; ++stage) {
            char png[16];
            std::snprintf(png, sizeof png, "%02d.png", stage);
            pictures.push_back(name + "/" + png);
            own.push_back(png);
        }
        EXPECT_EQ(pictures_named(text_of(dir / name / "index.html")), own);

        // Its last stage is the prompt back to the menu, one key before the menu.
        std::string keys;
        for (int i = 0; i < solid.keys_to_end; ++i) keys += "a ";
        const fs::path png = dir / "end.png", trace = dir / "end.trace";
        ASSERT_EQ(host_command({"--headless", "--solid", name, "--keys", keys, "--png", png.string(), "--trace",
                                trace.string()}).status,
                  kExitOk);
        EXPECT_EQ(testing::picture_difference(testing::picture(png.string()), testing::picture((dir / pictures.back()).string())), "");
        EXPECT_NE(text_of(trace).find("メニューに戻ります"), std::string::npos);
        fs::remove(png), fs::remove(trace);
    }
    EXPECT_EQ(pictures_named(sheet), pictures);
    // Each solid a section, each from a new printed page.
    const std::regex section("<section>");
    EXPECT_EQ(std::size_t(std::distance(std::sregex_iterator(sheet.begin(), sheet.end(), section), std::sregex_iterator())),
              album_solids().size());
    EXPECT_NE(sheet.find("section + section { break-before: page; }"), std::string::npos);
    std::vector<std::string> expected{".soridora"}, marked;
    for (const auto& file : album_files({})) expected.push_back(file.string());
    for (const AlbumSolid& solid : album_solids()) expected.push_back(std::string(solid.name) + "/");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tree_of(dir), expected);
    std::istringstream mark(text_of(dir / ".soridora"));
    for (std::string line; std::getline(mark, line);) marked.push_back(line);
    marked.front() = ".soridora";  // the mark's first line says what it is
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, expected);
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
    HeadlessBackend backend(testing::script_keys(keys));
    Trace trace(nullptr);
    const ProgramRun run = run_program(START, backend, trace, {});

    const fs::path dir = testing::fresh_folder("no-text");
    const fs::path png = dir / "no-text.png";
    ASSERT_EQ(host_command({"--headless", "--keys", keys, "--png", png.string(), "--no-text"}).status, kExitOk);
    EXPECT_EQ(testing::picture_difference(run.graphics, testing::picture(png.string())), "");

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

// The picture of the print look without the prompt: its prompt row is the
// graphics', the rest the picture with the text; with --prompts, the prompt
// is there.
TEST(PrintLook, StagesLeaveThePromptOutUnlessAsked) {
    const fs::path dir = testing::fresh_folder("print-prompts");
    const Palette& paper = kPrintPalette;
    ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--keys", "a", "--stages", (dir / "plain").string(), "--look",
                            "print"}).status, kExitOk);
    ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--keys", "a", "--stages", (dir / "asked").string(), "--look",
                            "print", "--prompts"}).status, kExitOk);
    ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--keys", "a", "--stages", (dir / "graphics").string(),
                            "--look", "print", "--no-text"}).status, kExitOk);
    for (const char* stage : {"01.png", "02.png"}) {
        SCOPED_TRACE(stage);
        const IndexedImage plain = testing::picture((dir / "plain" / stage).string(), paper),
                           asked = testing::picture((dir / "asked" / stage).string(), paper),
                           graphics = testing::picture((dir / "graphics" / stage).string(), paper);
        int prompt_pixels = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool prompt_row = y / 16 == kPromptRow;
                if (prompt_row) EXPECT_EQ(plain.at(x, y), graphics.at(x, y)) << x << ", " << y;
                else EXPECT_EQ(plain.at(x, y), asked.at(x, y)) << x << ", " << y;
                prompt_pixels += prompt_row && asked.at(x, y) != graphics.at(x, y);
            }
        EXPECT_GT(prompt_pixels, 200);  // 「エンターキーを押しましょう」
    }
}

// The worksheet: titled with the solid's Japanese name and its settings on
// the page and on each printed page, its stages two a row with their
// numbers, and a print layout for A4.
TEST(Stages, WorksheetTitledAndLaidOutForA4) {
    const fs::path dir = testing::fresh_folder("worksheet");
    ASSERT_EQ(host_command({"--headless", "--solid", "prism", "--speed", "1", "--spacing", "1", "--height", "3", "--keys",
                            "a a a a a a", "--stages", (dir / "st").string()}).status, kExitOk);
    const std::string index = text_of(dir / "st" / "index.html");
    EXPECT_NE(index.find("<title>角柱（母線の移動）　速い・狭い・高い</title>"), std::string::npos);
    EXPECT_NE(index.find("<thead><tr><th colspan=\"2\">角柱（母線の移動）　速い・狭い・高い</th></tr></thead>"),
              std::string::npos);
    EXPECT_NE(index.find("@page { size: A4 portrait;"), std::string::npos);
    EXPECT_NE(index.find("image-rendering: pixelated"), std::string::npos);
    EXPECT_NE(index.find("width: 640px; height: 400px"), std::string::npos);  // never shrunk on the screen
    // Two a row: seven stages in four rows.
    const std::regex row("<tr>(<td>.*?</td>){1,2}</tr>");
    EXPECT_EQ(std::distance(std::sregex_iterator(index.begin(), index.end(), row), std::sregex_iterator()), 4);
    const std::regex caption("<figcaption>([0-9]+)[^<]*</figcaption>");
    int number = 0;
    for (auto it = std::sregex_iterator(index.begin(), index.end(), caption); it != std::sregex_iterator(); ++it)
        EXPECT_EQ(std::stoi((*it)[1]), ++number);
    EXPECT_EQ(number, 7);

    // Without --solid the run is the program's own: titled so.
    ASSERT_EQ(host_command({"--headless", "--keys", "Enter", "--stages", (dir / "title").string()}).status, kExitOk);
    EXPECT_NE(text_of(dir / "title" / "index.html").find("<title>ソリドーラ</title>"), std::string::npos);
}

// Each pixel an N x N block, in the PNG, the GIF and the stages; the SVG
// keeps its grid and takes the size.
TEST(Zoom, PicturesTwiceAsLargeBlockForBlock) {
    const fs::path dir = testing::fresh_folder("zoom");
    const std::vector<std::string> run{"--headless", "--solid", "cone", "--keys", "a a"};
    auto with = [&](std::vector<std::string> extra) {
        auto arguments = run;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return host_command(arguments).status;
    };
    ASSERT_EQ(with({"--png", (dir / "one.png").string()}), kExitOk);
    ASSERT_EQ(with({"--zoom", "2", "--png", (dir / "two.png").string(), "--svg", "--record", (dir / "two.gif").string(),
                    "--stages", (dir / "st").string()}), kExitOk);
    const IndexedImage one = testing::picture((dir / "one.png").string());
    const auto blocks = [&](const IndexedImage& zoomed) {
        ASSERT_EQ(zoomed.width, 1280);
        ASSERT_EQ(zoomed.height, 800);
        for (int y = 0; y < zoomed.height; ++y)
            for (int x = 0; x < zoomed.width; ++x) ASSERT_EQ(zoomed.at(x, y), one.at(x / 2, y / 2)) << x << ", " << y;
    };
    blocks(testing::picture((dir / "two.png").string()));
    blocks(testing::picture((dir / "st" / "03.png").string()));
    blocks(testing::read_gif((dir / "two.gif").string()).pictures.back());
    const std::string svg = text_of(dir / "two.svg");
    EXPECT_NE(svg.find("viewBox=\"0 0 640 400\" width=\"1280\" height=\"800\""), std::string::npos);
    EXPECT_LT(fs::file_size(dir / "two.gif"), 3 * fs::file_size(dir / "two.png") + 200'000);  // the GIF stays small
}

// An RGB picture as a renderer draws it.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<png_byte> rgb;
    const png_byte* at(int x, int y) const { return &rgb[(std::size_t(y) * width + x) * 3]; }
};

RgbPicture read_rgb(const fs::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    RgbPicture out;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return out;
    png.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, out.rgb.data(), 0, nullptr)) out.width = int(png.width), out.height = int(png.height);
    return out;
}

double distance(const png_byte* a, Rgb b) {
    return std::abs(a[0] - b.r) + std::abs(a[1] - b.g) + std::abs(a[2] - b.b);
}
double distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The SVG drawn at 640 x 400 by librsvg shows what the PNG shows, but for
// the smoothing of its edges: every pixel the PNG inks has ink of its
// colour beside it in the drawing, every pixel the drawing inks strongly
// has ink beside it in the PNG, and wherever the PNG shows one colour all
// around, the drawing shows that colour.  The text is text, in Japanese, on
// the grid.
TEST(Svg, DrawnItMatchesThePngWithinSmoothing) {
    if (std::string(SORIDORA_RSVG_CONVERT).empty()) GTEST_SKIP() << "rsvg-convert missing";
    const fs::path dir = testing::fresh_folder("svg");
    for (const auto& [solid, keys, look] : {std::tuple{"cone", "a a", "screen"}, std::tuple{"prism", "a a a a a a", "print"},
                                            std::tuple{"lifted-cylinder", "a", "screen"}, std::tuple{"pyramid", "a a a", "print"},
                                            std::tuple{"revolved-sphere", "a a a a", "screen"}, std::tuple{"revolved-cone", "a a a a", "print"}}) {
        SCOPED_TRACE(std::string(solid) + " " + look);
        const fs::path png = dir / (std::string(solid) + ".png"), svg = dir / (std::string(solid) + ".svg"),
                       drawn = dir / (std::string(solid) + "-drawn.png");
        ASSERT_EQ(host_command({"--headless", "--solid", solid, "--keys", keys, "--png", png.string(), "--svg", "--no-text",
                                "--look", look}).status, kExitOk);
        const std::string command = std::string(SORIDORA_RSVG_CONVERT) + " -o '" + drawn.string() + "' '" + svg.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Palette& palette = *look_named(look)->palette;
        const IndexedImage expected = testing::picture(png.string(), palette);
        const RgbPicture actual = read_rgb(drawn);
        ASSERT_EQ(actual.width, kScreenWidth);
        ASSERT_EQ(actual.height, kScreenHeight);
        const Rgb paper = palette[0];
        int inked = 0, missing = 0, stray = 0, wrong = 0;
        for (int y = 1; y + 1 < kScreenHeight; ++y)
            for (int x = 1; x + 1 < kScreenWidth; ++x) {
                const Rgb colour = palette[expected.at(x, y)];
                bool uniform = true, png_ink_near = false, drawn_ink_near = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        uniform &= expected.at(std::clamp(x + dx, 0, kScreenWidth - 1), std::clamp(y + dy, 0, kScreenHeight - 1)) ==
                                   expected.at(x, y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        png_ink_near |= expected.at(x + dx, y + dy) != 0;
                        drawn_ink_near |= distance(actual.at(x + dx, y + dy), colour) < 0.6 * distance(paper, colour);
                    }
                if (expected.at(x, y) != 0) ++inked, missing += !drawn_ink_near;
                stray += !png_ink_near && distance(actual.at(x, y), paper) > 200;
                wrong += uniform && distance(actual.at(x, y), colour) > 60;
            }
        EXPECT_GT(inked, 1000);
        EXPECT_LE(missing, inked / 100) << "inked pixels with no ink of their colour beside them in the drawing";
        EXPECT_EQ(stray, 0) << "strongly inked pixels of the drawing with no ink beside them in the PNG";
        EXPECT_LE(wrong, inked / 200) << "pixels amid one colour drawn in another";
    }

    // The text: in Japanese, at the grid's places, in a monospaced CJK font.
    ASSERT_EQ(host_command({"--headless", "--solid", "cone", "--keys", "a a", "--png", (dir / "text.png").string(), "--svg"}).status,
              kExitOk);
    const std::string svg = text_of(dir / "text.svg");
    EXPECT_NE(svg.find("lang=\"ja\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 640 400\""), std::string::npos);
    EXPECT_NE(svg.find("'Noto Sans Mono CJK JP'"), std::string::npos);
    EXPECT_NE(svg.find("monospace"), std::string::npos);
    // The prompt on row 1 from column 1, 20 characters of two cells each.
    EXPECT_NE(svg.find("<text x=\"8\" y=\"29.5\" font-size=\"16\" textLength=\"320\" fill=\"#00aa00\">エンターキーを押すと，メニューに戻ります</text>"),
              std::string::npos)
        << svg;
}

// The cone's GIF: every stage's picture is one of its frames, in order, and
// the frames that change few of their box's pixels leave the rest transparent.
TEST(Gif, EveryStageIsAFrameAndSparseFramesAreTransparent) {
    const fs::path dir = testing::fresh_folder("gif-frames");
    ASSERT_EQ(host_command({"--headless", "--solid", "cone", "--keys", "a a", "--record", (dir / "cone.gif").string(),
                            "--stages", (dir / "st").string()}).status, kExitOk);
    const auto decoded = testing::read_gif((dir / "cone.gif").string());
    std::size_t frame = 0;
    for (const char* stage : {"01.png", "02.png", "03.png"}) {
        const IndexedImage picture = testing::picture((dir / "st" / stage).string());
        while (frame < decoded.pictures.size() && decoded.pictures[frame] != picture) ++frame;
        EXPECT_LT(frame, decoded.pictures.size()) << stage << " is no frame after the stage before";
    }
    EXPECT_GT(std::count_if(decoded.transparent.begin(), decoded.transparent.end(), [](int t) { return t >= 0; }),
              long(decoded.transparent.size() / 2));
}

}  // namespace
}  // namespace soridora
