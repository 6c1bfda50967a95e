// gif_frames GIF: one line for each frame of an animated GIF, as a viewer
// shows it: its delay in hundredths of a second, its rectangle and a
// checksum of the whole picture after it, for the page's recording test.
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "gif_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_frames GIF\n");
        return 2;
    }
    try {
        const auto gif = soridora::testing::read_gif(argv[1]);
        for (std::size_t i = 0; i < gif.pictures.size(); ++i) {
            std::uint64_t checksum = 14695981039346656037u;  // FNV-1a
            for (const std::uint8_t pixel : gif.pictures[i].pixels) checksum = (checksum ^ pixel) * 1099511628211u;
            const auto& box = gif.boxes[i];
            std::printf("%d %d %d %d %d %016llx\n", gif.delays[i], box.left, box.top, box.right, box.bottom,
                        static_cast<unsigned long long>(checksum));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gif_frames: %s\n", error.what());
        return 1;
    }
    return 0;
}
