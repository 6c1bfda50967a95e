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
    try {
        for (const int size : sizes) {
            const fs::path folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            fs::create_directories(folder);
            soridora::write_png((folder / "soridora.png").string(), soridora::title_icon(size));
        }
        fs::create_directories(theme / "scalable" / "apps");
        soridora::PendingFile svg((theme / "scalable" / "apps" / "soridora.svg").string(), "the scalable icon");
        svg.stream() << soridora::title_icon_svg();
        svg.commit();
        return 0;
    } catch (const soridora::FileError& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
    } catch (const fs::filesystem_error& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
    }
    return 1;
}
