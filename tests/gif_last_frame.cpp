// gif_last_frame GIF PNG: writes the picture that the GIF's last frame
// leaves, in the screen's palette, for the window's recording test.
#include <cstdio>
#include <stdexcept>

#include "gif_reader.h"
#include "png_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gif_last_frame GIF PNG\n");
        return 2;
    }
    try {
        const auto gif = soridora::testing::read_gif(argv[1]);
        if (gif.pictures.empty()) throw std::runtime_error("no frame");
        if (auto written = soridora::write_png(argv[2], gif.pictures.back()); !written)
            throw std::runtime_error(written.error().reason);
        std::printf("%zu frames\n", gif.pictures.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gif_last_frame: %s\n", error.what());
        return 1;
    }
    return 0;
}
