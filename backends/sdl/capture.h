// What the window keeps of its own pictures, in the user's pictures folder:
// F12 saves the picture shown as a PNG; Shift+F12 starts a GIF of the
// frames shown, with their nominal times, and stops it.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

#include "image.h"
#include "recorder.h"

namespace soridora {

class Capture final : private Recorder {
public:
    // `shown` gives the picture shown; `saved` is told the path of each
    // file saved, to show its name; `marked` that a recording started or
    // stopped, to show or take away its mark.
    Capture(std::function<IndexedImage()> shown, std::function<void(const std::filesystem::path&)> saved,
            std::function<void()> marked);
    // A recording still going is kept.
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    void save_picture();
    void toggle_recording();
    bool recording() const { return recording_ != nullptr; }
    // Where the frames go while it records, or none.
    Recorder* recorder() { return recording_ ? this : nullptr; }

private:
    void frame(const RecordedFrame& frame) override;
    void key_wait(std::chrono::nanoseconds at) override;
    void stop_recording();
    void stop_if_failed();

    std::function<IndexedImage()> shown_;
    std::function<void(const std::filesystem::path&)> saved_;
    std::function<void()> marked_;
    struct Recording;
    std::unique_ptr<Recording> recording_;
};

}  // namespace soridora
