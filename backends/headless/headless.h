// Backends without a display, whose input is counted in passes of the
// program's pauses: the headless mode, where keys come from a script, and
// the key storms of the tests.  Frames are not shown; the host writes the
// last one as a PNG.
#pragma once

#include <vector>

#include "backend.h"
#include "key_script.h"

namespace soridora {

// A backend where nobody looks or listens: no frames are composed, there is
// no sound, and input arrives at counted passes and key waits.  A pause with
// a pass time still takes its time.
class ScriptedBackend : public Backend, public PassTimedInput {
public:
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override;
    bool wants_frames() const override { return false; }
    PassTimedInput* pass_timed_input() override { return this; }
};

// The headless mode: one token of the script for each key wait or, for tokens
// timed in passes, while the program works; a used-up script closes the window.
class HeadlessBackend final : public ScriptedBackend {
public:
    explicit HeadlessBackend(std::vector<ScriptedInput> script) : script_(std::move(script)) {}

    std::uint64_t deliver_due(EventSink& sink, std::uint64_t passes) override;
    std::uint64_t deliver_for_key_wait(EventSink& sink, std::uint64_t passes) override;

private:
    void deliver_next(EventSink& sink, std::uint64_t passes);
    // Passes need not look for anything before the next timed token is due.
    std::uint64_t next_due() const;

    std::vector<ScriptedInput> script_;
    std::size_t next_ = 0;
    std::uint64_t taken_at_ = 0;  // passes when the latest token was taken
};

}  // namespace soridora
