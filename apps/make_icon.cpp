// Writes the program's icon as a PNG, for the desktop menu.
//   make_icon FILE
#include <cstdio>

#include "icon.h"
#include "pending_file.h"
#include "png_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon FILE\n");
        return 2;
    }
    try {
        soridora::write_png(argv[1], soridora::title_icon());
        return 0;
    } catch (const soridora::FileError& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
        return 1;
    }
}
