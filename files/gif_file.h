// Moving pictures as animated GIF files that loop: the 16 colours of a
// look, each frame only the box that changed since the frame before with
// the pixels in it that did not change left transparent, and the frame
// times from the program's nominal clock.  Frames less than two hundredths
// of a second apart are merged (at most 50 a second), and the picture at
// each key wait is held long enough to be read.  At a zoom of N each pixel
// is an N x N block.
//
// Each frame is written once the next one begins, when its delay is known,
// so a recording holds one picture of the screen and writes as it goes;
// each frame reaches the file at once, so that a failure shows when it
// happens.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "look.h"
#include "recorder.h"
#include "result.h"

struct GifFileType;

namespace soridora {

class PendingFile;

// Where a recording's bytes go: a file written whole, or the page's memory.
class GifOutput {
public:
    // Takes the bytes; false once writing has failed.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
    // Writes out what it holds; fails with the reason of the first write that failed.
    virtual Result<void> flush() = 0;
    // The failure of this output for the reason `why`.
    virtual Error failure(const std::string& why) const = 0;
    virtual ~GifOutput() = default;
};

class GifRecording final : public Recorder {
public:
    static constexpr std::chrono::nanoseconds kDefaultHold = std::chrono::seconds(2);

    // Writes into `file`, which outlives the recording and which its owner
    // commits once finish() has succeeded.
    explicit GifRecording(PendingFile& file, Look look = {}, std::chrono::nanoseconds hold = kDefaultHold, int zoom = 1);
    // Writes into `out`, which outlives the recording.
    explicit GifRecording(GifOutput& out, Look look = {}, std::chrono::nanoseconds hold = kDefaultHold, int zoom = 1);
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;

    // Starts from a picture already shown (in the screen's look), as when
    // the window starts to record on request.
    void start_from(const IndexedImage& picture);

    void frame(const RecordedFrame& frame) override;
    void key_wait(std::chrono::nanoseconds at) override;

    // Writes the last frame, shown until the latest time recorded, and the
    // end of the file.
    Result<void> finish();
    // Why writing failed (a full disk, say), from the moment it did: the
    // recording has stopped, and what it wrote is not to be kept.
    const std::optional<Error>& failure() const { return failure_; }

private:
    struct Closer {
        void operator()(GifFileType* gif) const;
    };

    GifRecording(std::unique_ptr<GifOutput> out, Look look, std::chrono::nanoseconds hold, int zoom)
        : GifRecording(*out, look, hold, zoom) {
        owned_ = std::move(out);
    }

    long centiseconds(std::chrono::nanoseconds at);
    void write_pending(long delay);
    int code_size() const;
    void write_codes(const std::vector<std::uint8_t>& codes);
    void check(int giflib_result);
    void flush();

    GifOutput& out_;
    std::unique_ptr<GifOutput> owned_;  // a file's output, made for it
    Look look_;
    std::chrono::nanoseconds hold_;
    int zoom_;
    std::unique_ptr<GifFileType, Closer> gif_;
    std::optional<Error> failure_;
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

}  // namespace soridora
