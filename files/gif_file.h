// Moving pictures as animated GIF files that loop: the 16 colours of a
// look, each frame only the box that changed since the frame before, and
// the frame times from the program's nominal clock.  Frames less than two
// hundredths of a second apart are merged (at most 50 a second), and the
// picture at each key wait is held long enough to be read.
//
// Each frame is written once the next one begins, when its delay is known,
// so a recording holds one picture of the screen and writes as it goes.
#pragma once

#include <chrono>
#include <ostream>

#include "look.h"
#include "recorder.h"

struct GifFileType;

namespace soridora {

class PendingFile;

class GifRecording final : public Recorder {
public:
    static constexpr std::chrono::nanoseconds kDefaultHold = std::chrono::seconds(2);

    // Writes into `out`, which outlives the recording and which its owner
    // moves into place once finish() has succeeded.
    explicit GifRecording(std::ostream& out, Look look = {}, std::chrono::nanoseconds hold = kDefaultHold);
    ~GifRecording();
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    // Starts from a picture already shown (in the screen's look), as when
    // the window starts to record on request.
    void start_from(const IndexedImage& picture);

    void frame(const RecordedFrame& frame) override;
    void key_wait(std::chrono::nanoseconds at) override;

    // Writes the last frame, shown until the latest time recorded, and the
    // end of the file.
    void finish();
    // Writing failed (a full disk, say): the recording has stopped, and
    // what it wrote is not to be kept.
    bool failed() const { return failed_; }

private:
    long centiseconds(std::chrono::nanoseconds at);
    void write_pending(long delay);
    void check(int giflib_result);

    std::ostream& out_;
    Look look_;
    std::chrono::nanoseconds hold_;
    GifFileType* gif_ = nullptr;
    bool failed_ = false;
    bool started_ = false;
    bool written_any_ = false;
    IndexedImage canvas_;   // the picture as recorded so far
    IndexedImage written_;  // the picture as the frames written so far leave it
    Box pending_;           // what the frame not yet written changes
    long pending_start_ = 0;  // when it starts, in hundredths of a second of the recording
    long latest_ = 0;         // the latest time recorded, holds included
    std::optional<std::chrono::nanoseconds> origin_;  // the nominal time where the recording starts
    std::chrono::nanoseconds held_{};                 // the holds so far
};

// Finishes the recording written into `file`, for the caller to commit.
// Throws FileError where it could not be written whole.
void finish_recording(GifRecording& gif, PendingFile& file);

}  // namespace soridora
