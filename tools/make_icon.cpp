// Writes the program's icon as a PNG, for the desktop menu.
//   make_icon FILE
#include <cstdio>

#include "flow/icon.h"
#include "screen/png.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon FILE\n");
        return 2;
    }
    const std::string problem = soridora::write_png(argv[1], soridora::title_icon());
    if (problem.empty()) return 0;
    std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
    return 1;
}
