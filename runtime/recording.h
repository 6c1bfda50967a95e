// A backend with recorders beside it (a moving picture, stage pictures):
// everything goes through to the backend it wraps, and frames are composed
// for the recorders even where that backend shows none.  Frames come at
// most every kFinestStep there, the finest step a moving picture keeps.
#pragma once

#include <chrono>
#include <vector>

#include "backend.h"

namespace soridora {

class RecordingBackend final : public Backend, private Recorder {
public:
    static constexpr std::chrono::nanoseconds kFinestStep = std::chrono::milliseconds(20);

    RecordingBackend(Backend& shown, std::vector<Recorder*> recorders)
        : shown_(shown), recorders_(std::move(recorders)) {}

    void gather_events(EventSink& sink) override { shown_.gather_events(sink); }
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        shown_.wait_events(sink, timeout);
    }
    void present(const IndexedImage& frame, const Box& changed) override {
        if (shown_.wants_frames()) shown_.present(frame, changed);
    }
    bool wants_frames() const override { return true; }
    std::chrono::nanoseconds frame_interval() const override {
        return shown_.wants_frames() ? shown_.frame_interval() : kFinestStep;
    }
    void beep() override { shown_.beep(); }
    void show_paused(bool paused) override { shown_.show_paused(paused); }
    void key_wait_spoken(const std::string& text) override { shown_.key_wait_spoken(text); }
    bool wants_spoken() const override { return shown_.wants_spoken(); }
    PassTimedInput* pass_timed_input() override { return shown_.pass_timed_input(); }
    // The recorders, and the wrapped backend's own while it records.
    Recorder* recorder() override { return this; }

private:
    void frame(const RecordedFrame& frame) override;
    void key_wait(std::chrono::nanoseconds at) override;
    void operation(const ScreenOperation& operation) override;

    Backend& shown_;
    std::vector<Recorder*> recorders_;
};

}  // namespace soridora
