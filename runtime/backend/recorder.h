// What records a run as it goes (moving pictures, stage pictures): frames
// with the program's nominal time, and the moments it waits for a key.
// Recorders get frames composed as a viewer would see them, and the
// graphics under the text, for pictures that leave the text out.
#pragma once

#include <chrono>

#include "image.h"

namespace soridora {

struct RecordedFrame {
    const IndexedImage& picture;   // text over graphics, as shown
    const IndexedImage& graphics;  // the graphics alone
    Box changed;                   // what may differ from the frame before
    std::chrono::nanoseconds at;   // the program's nominal time
};

class Recorder {
public:
    // A recorder that has just started takes the whole picture of its first frame.
    virtual void frame(const RecordedFrame& frame) = 0;
    // The program waits for a key at nominal time `at`, on the latest frame's picture.
    virtual void key_wait(std::chrono::nanoseconds at) = 0;

protected:
    ~Recorder() = default;
};

}  // namespace soridora
