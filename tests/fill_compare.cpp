// fill_compare EXPECTED SCREENSHOT: exit 0 when SCREENSHOT (a picture of a
// whole screen) shows the 640 x 400 picture EXPECTED as the window shows it
// filling that screen, sharp; 1, naming the first pixel that differs.
// fill_compare place WIDTH HEIGHT: prints where the picture stands on a
// screen of that size: left top width height.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pending_file.h"
#include "png_file.h"
#include "sharp_scale.h"

namespace {

using soridora::Placement;

// Builds the whole screen that should be seen, the border included, and compares it with the
// screenshot. A file that cannot be read also gives 1; the message tells the two apart.
int compare(const char* expected_path, const char* screenshot_path) {
    const auto read = soridora::read_png(expected_path);
    if (!read) {
        std::fprintf(stderr, "fill_compare: %s\n", read.error().reason.c_str());
        return 1;
    }
    const soridora::IndexedImage& expected = *read;
    png_image shot{};
    // libpng refuses a png_image without its version, and wants the other fields zero at the
    // start.
    shot.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&shot, screenshot_path)) {
        std::fprintf(stderr, "fill_compare: cannot read %s: %s\n", screenshot_path, shot.message);
        return 1;
    }
    // This stands between the two calls because the first fills in the file's own format and the
    // second converts to the one it finds here. Four bytes a pixel fit the vector's elements, and
    // the stride 0 below means rows without gaps.
    shot.format = PNG_FORMAT_RGBA;
    std::vector<std::uint32_t> shown(std::size_t(shot.width) * shot.height);
    if (!png_image_finish_read(&shot, nullptr, shown.data(), 0, nullptr)) {
        std::fprintf(stderr, "fill_compare: cannot read %s: %s\n", screenshot_path, shot.message);
        return 1;
    }
    const int width = static_cast<int>(shot.width), height = static_cast<int>(shot.height);
    const Placement placement = soridora::place_picture(width, height, 0);
    std::vector<std::uint32_t> picture(soridora::kScreenWidth * soridora::kScreenHeight);
    soridora::to_pixels(expected, soridora::kWholeScreen, soridora::rgba_colours(), picture.data(), soridora::kScreenWidth);
    // Opaque black is what stays around the picture where the scaler draws nothing.
    std::vector<std::uint32_t> wanted(shown.size(), 0xFF000000u);
    soridora::SharpScaler(placement).draw(picture.data(), soridora::kScreenWidth, soridora::kWholeScreen, wanted.data(),
                                          width);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            // Shifts 0, 8 and 16 take the three colours and leave out alpha. A difference of 1 in
            // a colour passes, and the break counts a pixel once however many of its colours
            // differ.
            const int a = (shown[i] >> shift) & 0xFF, b = (wanted[i] >> shift) & 0xFF;
            if (std::abs(a - b) > 1) {
                if (differing++ == 0) first = i;
                break;
            }
        }
    if (!differing) return 0;
    // The first colour byte is the lowest on a little-endian machine, so pure red is printed as
    // 0000ff.
    std::fprintf(stderr, "fill_compare: %zu pixels differ; the first at (%zu, %zu) is %06x, expected %06x\n", differing,
                 first % width, first / width, shown[first] & 0xFFFFFF, wanted[first] & 0xFFFFFF);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before the count of arguments below, because place takes one more than a comparison.
    if (argc == 4 && std::string(argv[1]) == "place") {
        const Placement p = soridora::place_picture(std::atoi(argv[2]), std::atoi(argv[3]), 0);
        std::printf("%d %d %d %d\n", p.left, p.top, p.width, p.height);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: fill_compare EXPECTED SCREENSHOT | fill_compare place WIDTH HEIGHT\n");
        return 2;
    }
    return compare(argv[1], argv[2]);
}
