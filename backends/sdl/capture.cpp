/*
 * Saves the picture shown as a PNG, or records frames into a GIF that gets its final name when it
 * stops. recording_ is the state everything turns on: toggle_recording fills it, and
 * stop_recording or a failed write empties it. While it is set, frames and key waits arrive
 * through the Recorder interface and go on to the GIF. Results and failures are told with say, and
 * the window hears of them through the callbacks.
 */
#include "capture.h"

#include <libintl.h>

#include <cstdlib>
#include <utility>

#include "gif_file.h"
#include "messages.h"
#include "pending_file.h"
#include "snapshot.h"

namespace soridora {

// A recording made under a temporary name in the pictures folder and
// named, never over another file, when it stops.
struct Capture::Recording {
    // gif is built on the member file, as the parameter has been moved from by then; file must
    // therefore stay declared before gif, which also makes gif the first of the two to be
    // destroyed.
    Recording(std::filesystem::path in, std::time_t when, std::unique_ptr<PendingFile> written)
        : folder(std::move(in)), started(when), file(std::move(written)), gif(*file) {}
    std::filesystem::path folder;
    std::time_t started;
    std::unique_ptr<PendingFile> file;
    GifRecording gif;
};

Capture::Capture(std::function<IndexedImage()> shown, std::function<void(const std::filesystem::path&)> saved,
                 std::function<void()> marked)
    : shown_(std::move(shown)), saved_(std::move(saved)), marked_(std::move(marked)) {}

Capture::~Capture() {
    if (!recording_) return;
    saved_ = [](const std::filesystem::path&) {}, marked_ = [] {};  // nothing left to show them
    stop_recording();
}

void Capture::save_picture() {
    const auto path = save_snapshot(shown_(), pictures_folder(std::getenv), std::time(nullptr));
    if (!path) return say(path.error().reason);
    say(formatted(gettext("saved the picture as %s"), path->c_str()));
    saved_(*path);
}

void Capture::toggle_recording() {
    if (recording_) return stop_recording();
    const auto folder = pictures_folder(std::getenv);
    const std::time_t now = std::time(nullptr);
    auto file = PendingFile::create(NewFileIn{folder, picture_name(now, ".gif", 1)}, gettext("the recording"));
    if (file) {
        recording_ = std::make_unique<Recording>(folder, now, std::move(*file));
        // The picture already on show opens the GIF, so the recording need not wait for the next
        // frame.
        recording_->gif.start_from(shown_());
        say(formatted(gettext("recording into the folder %s"), recording_->folder.c_str()));
    } else {
        say(file.error().reason);
    }
    marked_();
}

void Capture::stop_recording() {
    // The GIF must be finished before its file is named, and both steps need recording_, so the
    // outcome is kept in path and the recording dropped after.
    const auto path = [&]() -> Result<std::filesystem::path> {
        if (auto finished = recording_->gif.finish(); !finished) return finished.error();
        return commit_picture(*recording_->file, recording_->folder, recording_->started, ".gif");
    }();
    recording_.reset();
    // Called after the reset, so that a callback asking recording() gets false.
    marked_();
    if (!path) return say(path.error().reason);
    say(formatted(gettext("saved the recording as %s"), path->c_str()));
    saved_(*path);
}

// Needs a recording under way, as recording_ is used unchecked. This call may itself end the
// recording, so callers should ask recorder() again for each frame rather than keep the pointer.
void Capture::frame(const RecordedFrame& frame) {
    recording_->gif.frame(frame);
    stop_if_failed();
}

void Capture::key_wait(std::chrono::nanoseconds at) {
    recording_->gif.key_wait(at);
    stop_if_failed();
}

// A recording that cannot be written (a full disk) stops at the frame that
// failed, and its mark goes with it; the program goes on.
void Capture::stop_if_failed() {
    const auto& failure = recording_->gif.failure();
    if (!failure) return;
    // failure refers into the recording, so the message has to be made before the reset.
    say(formatted(gettext("the recording stopped: %s"), failure->reason.c_str()));
    recording_.reset();
    marked_();
}

}  // namespace soridora
