// The pace of the program's pauses and of the frames shown.
//
// Every pass of a pause (PbCheckTrapMsg) is due a fixed nominal time after
// the one before.  A pass only moves the time it is due; it reads no clock.
// When the schedule reaches the next frame's time (or after many passes,
// for passes of no time), the pacer asks the runtime to look: the runtime then reads the clock once, takes the window's events,
// shows a frame if one is due, and waits, blocking, until the schedule is
// due.  So a paced animation wakes about once per frame, however short its
// passes.  Falling far behind (a key wait, a slow machine) restarts the
// schedule from now rather than racing to catch up.
//
// Frames are due on a grid of frame intervals, so that one late wake-up
// does not shift every later frame.
//
// Time comes from a Clock handed in, so that tests can drive it; the
// nominal clock is the program's own time, the sum of its passes' nominal
// times, so that a run paced by it never waits (a recording made headless).
#pragma once

#include <chrono>
#include <cstdint>

namespace soridora {

class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual time_point now() const = 0;
    // True for the nominal clock, which a pacer reads from its passes instead.
    virtual bool follows_passes() const { return false; }

protected:
    ~Clock() = default;
};

// The machine's monotonic clock.
const Clock& steady_clock();
// The program's nominal time: what its passes so far were meant to take.
const Clock& nominal_clock();

class Pacer {
public:
    using time_point = Clock::time_point;
    using duration = std::chrono::nanoseconds;

    // Further behind the schedule than this, it starts afresh.
    static constexpr duration kMaxLag = std::chrono::milliseconds(20);
    // Waits shorter than this are not worth a wake-up: the schedule counts as due.
    static constexpr duration kMinWait = std::chrono::milliseconds(1);
    // Passes of no time still look this often.
    static constexpr unsigned kPassesPerLook = 4096;

    Pacer(const Clock& clock, duration pass_time, duration frame_interval);

    // One pass: true when the runtime should look now.
    bool pass() {
        due_ += pass_time_;
        nominal_ += pass_time_;
        return ++passes_since_look_ >= kPassesPerLook || due_ >= next_look_;
    }

    // Reads the clock for a look.
    time_point look() const { return now(); }
    time_point now() const { return follows_passes_ ? time_point{} + nominal_ : clock_.now(); }
    // The nominal time of the passes so far, key waits and pauses left out.
    duration nominal_time() const { return nominal_; }
    // Plans the next look after this one: when the schedule reaches the next
    // frame, so that one wake-up serves both, or a frame interval on.
    void looked();
    // What is left to wait at `now` before the schedule is due; zero when it
    // is due.  A schedule that fell far behind restarts from now.
    duration until_due(time_point now);

    void set_pass_time(duration pass_time) { pass_time_ = pass_time; }
    // The schedule starts afresh from `now`, as after a pause.
    void restart(time_point now);

    // Frames.  Within kMinWait of its time a frame counts as due.
    bool frame_due(time_point now) const { return now + kMinWait >= next_frame_; }
    void presented(time_point now);
    time_point next_frame() const { return next_frame_; }
    duration frame_interval() const { return frame_interval_; }

private:
    const Clock& clock_;
    const bool follows_passes_;
    duration pass_time_;
    duration nominal_{};
    const duration frame_interval_;
    time_point due_;         // when the latest pass is due
    time_point next_look_;   // the look after this due time
    time_point next_frame_;  // the earliest time for the next frame
    unsigned passes_since_look_ = 0;
};

}  // namespace soridora
