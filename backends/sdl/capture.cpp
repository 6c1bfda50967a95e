#include "capture.h"

#include <libintl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gif_file.h"
#include "pending_file.h"
#include "snapshot.h"

namespace soridora {

// A recording made under a temporary name in the pictures folder and
// named, never over another file, when it stops.
struct Capture::Recording {
    Recording(std::filesystem::path in, std::time_t when)
        : folder(std::move(in)), started(when), file(NewFileIn{folder}, "the recording"), gif(file.stream()) {}
    std::filesystem::path folder;
    std::time_t started;
    PendingFile file;
    GifRecording gif;
};

namespace {

void report(const FileError& error) { std::fprintf(stderr, "soridora: %s\n", error.what()); }

}  // namespace

Capture::Capture(std::function<void(const std::filesystem::path&)> saved, std::function<void()> marked)
    : saved_(std::move(saved)), marked_(std::move(marked)) {}

Capture::~Capture() {
    if (!recording_) return;
    saved_ = [](const std::filesystem::path&) {}, marked_ = [] {};  // nothing left to show them
    stop_recording();
}

void Capture::shown(const IndexedImage& frame, const Box& changed) {
    for (int y = changed.top; y < changed.bottom; ++y) {
        const std::size_t at = std::size_t(y) * frame.width + changed.left;
        std::memcpy(&shown_.pixels[at], &frame.pixels[at], changed.width());
    }
}

void Capture::save_picture() {
    try {
        const auto path = save_snapshot(shown_, pictures_folder(std::getenv), std::time(nullptr));
        std::fputs("soridora: ", stderr);
        std::fprintf(stderr, gettext("saved the picture as %s\n"), path.c_str());
        saved_(path);
    } catch (const FileError& error) {
        report(error);
    }
}

void Capture::toggle_recording() {
    if (recording_) return stop_recording();
    try {
        recording_ = std::make_unique<Recording>(pictures_folder(std::getenv), std::time(nullptr));
        recording_->gif.start_from(shown_);
        std::fputs("soridora: ", stderr);
        std::fprintf(stderr, gettext("recording into the folder %s\n"), recording_->folder.c_str());
    } catch (const FileError& error) {
        recording_.reset();
        report(error);
    }
    marked_();
}

void Capture::stop_recording() {
    try {
        finish_recording(recording_->gif, recording_->file);
        const auto path = commit_picture(recording_->file, recording_->folder, recording_->started, ".gif");
        recording_.reset();
        std::fputs("soridora: ", stderr);
        std::fprintf(stderr, gettext("saved the recording as %s\n"), path.c_str());
        marked_();
        saved_(path);
    } catch (const FileError& error) {
        report(error);
        recording_.reset();
        marked_();
    }
}

void Capture::frame(const RecordedFrame& frame) {
    recording_->gif.frame(frame);
    stop_if_failed();
}

void Capture::key_wait(std::chrono::nanoseconds at) {
    recording_->gif.key_wait(at);
    stop_if_failed();
}

// A recording that cannot be written (a full disk) stops; the program goes on.
void Capture::stop_if_failed() {
    if (!recording_->gif.failed()) return;
    std::fputs("soridora: ", stderr);
    std::fprintf(stderr, gettext("the recording into %s stopped: writing failed\n"), recording_->folder.c_str());
    recording_.reset();
    marked_();
}

}  // namespace soridora
