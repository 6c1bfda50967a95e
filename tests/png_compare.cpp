// png_compare EXPECTED ACTUAL [SCALE]: exit 0 when ACTUAL shows the picture of
// EXPECTED in the screen's palette, each pixel as a SCALE x SCALE block
// (default 1); 1, naming the first differing pixel, otherwise.
#include <cstdio>
#include <cstdlib>

#include "pending_file.h"
#include "png_file.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: png_compare EXPECTED ACTUAL [SCALE]\n");
        return 2;
    }
    const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
    const auto expected = soridora::read_png(argv[1]), actual = soridora::read_png(argv[2]);
    for (const auto* read : {&expected, &actual})
        if (!*read) {
            std::fprintf(stderr, "png_compare: %s\n", read->error().reason.c_str());
            return 1;
        }
    if (scale < 1 || expected->width * scale != actual->width || expected->height * scale != actual->height) {
        std::fprintf(stderr, "png_compare: %dx%d against %dx%d\n", expected->width, expected->height, actual->width,
                     actual->height);
        return 1;
    }
    for (int y = 0; y < actual->height; ++y)
        for (int x = 0; x < actual->width; ++x)
            if (expected->at(x / scale, y / scale) != actual->at(x, y)) {
                std::fprintf(stderr, "png_compare: pixel (%d, %d) is colour %d, expected %d\n", x, y, actual->at(x, y),
                             expected->at(x / scale, y / scale));
                return 1;
            }
    return 0;
}
