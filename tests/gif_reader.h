// Animated GIF files read back with giflib's own reader, frame by frame as
// a viewer shows them, for the tests of the recordings.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "look.h"

namespace soridora::testing {

struct DecodedGif {
    std::vector<Rgb> palette;            // the file's global colours
    bool local_colours = false;          // whether any frame brings its own
    bool loops = false;                  // a loop extension that repeats for ever
    std::vector<IndexedImage> pictures;  // the whole picture after each frame
    std::vector<Box> boxes;              // each frame's rectangle
    std::vector<int> delays;             // each frame's delay, in hundredths of a second
    std::vector<int> transparent;        // each frame's transparent colour, or -1 for none
    long total_delay() const;
};

// Throws std::runtime_error when the file is not a GIF.
DecodedGif read_gif(const std::string& path);

}  // namespace soridora::testing
