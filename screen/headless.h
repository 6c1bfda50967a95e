// The backend without a display: keys come from a script, one for each key
// wait or, for tokens timed in passes, while the program works; a used-up
// script closes the window.  Frames are not shown; the
// host writes the last one as a PNG.
#pragma once

#include <vector>

#include "screen/backend.h"

namespace soridora {

// A backend where nobody looks or listens: no frames are composed, there is
// no sound, and taking input costs nothing.
class UnseenBackend : public Backend {
public:
    void present(const IndexedImage&) override {}
    bool wants_frames() const override { return false; }
    std::chrono::nanoseconds frame_interval() const override { return std::chrono::milliseconds(16); }
    bool polls_cheaply() const override { return true; }
    void beep() override {}
};

class HeadlessBackend final : public UnseenBackend {
public:
    explicit HeadlessBackend(std::vector<ScriptedInput> script) : script_(std::move(script)) {}

    void gather_events(EventSink& sink) override;
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override;

private:
    void deliver_next(EventSink& sink);
    void schedule_look(EventSink& sink) const;

    std::vector<ScriptedInput> script_;
    std::size_t next_ = 0;
    std::uint64_t taken_at_ = 0;  // passes when the latest token was taken
};

}  // namespace soridora
