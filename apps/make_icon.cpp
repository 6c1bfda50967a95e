// Writes the program's icons for the desktop menu into FOLDER, laid out as the
// icon theme's folders are: SIZExSIZE/apps/soridora.png for every size, and
// scalable/apps/soridora.svg.  Sizes named after the folder are drawn instead
// of the menu's (the web page's manifest wants 192 and 512).
//   make_icon FOLDER [SIZE...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "icon.h"
#include "pending_file.h"
#include "png_file.h"

int main(int argc, char** argv) {
    std::vector<int> sizes(soridora::kIconSizes.begin(), soridora::kIconSizes.end());
    if (argc > 2) sizes.clear();
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (argc < 2 || std::ranges::any_of(sizes, [](int size) { return size <= 0; })) {
        std::fprintf(stderr, "usage: make_icon FOLDER [SIZE...]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path theme = argv[1];
    auto fail = [](const soridora::Error& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.reason.c_str());
        return 1;
    };
    try {
        for (const int size : sizes) {
            const fs::path folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            fs::create_directories(folder);
            if (auto written = soridora::write_png((folder / "soridora.png").string(), soridora::title_icon(size)); !written)
                return fail(written.error());
        }
        fs::create_directories(theme / "scalable" / "apps");
        auto svg = soridora::PendingFile::create((theme / "scalable" / "apps" / "soridora.svg").string(), "the scalable icon");
        if (!svg) return fail(svg.error());
        (*svg)->stream() << soridora::title_icon_svg();
        if (auto committed = (*svg)->commit(); !committed) return fail(committed.error());
        return 0;
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
    }
    return 1;
}
