// png_compare EXPECTED ACTUAL: exit 0 when both PNGs show the same picture in
// the screen's palette, 1 (naming the first differing pixel) otherwise.
#include <cstdio>

#include "screen/png.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_compare EXPECTED ACTUAL\n");
        return 2;
    }
    const auto expected = soridora::read_png(argv[1]), actual = soridora::read_png(argv[2]);
    if (!expected || !actual) {
        std::fprintf(stderr, "png_compare: cannot read %s as a picture in the palette\n", !expected ? argv[1] : argv[2]);
        return 1;
    }
    if (expected->width != actual->width || expected->height != actual->height) {
        std::fprintf(stderr, "png_compare: %dx%d against %dx%d\n", expected->width, expected->height, actual->width,
                     actual->height);
        return 1;
    }
    for (int y = 0; y < expected->height; ++y)
        for (int x = 0; x < expected->width; ++x)
            if (expected->at(x, y) != actual->at(x, y)) {
                std::fprintf(stderr, "png_compare: pixel (%d, %d) is colour %d, expected %d\n", x, y, actual->at(x, y),
                             expected->at(x, y));
                return 1;
            }
    return 0;
}
