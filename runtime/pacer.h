// The pace of the program's pauses and of the frames shown.
//
// Every pass of a pause (PbCheckTrapMsg) is due a fixed nominal time after
// the one before.  A pass only moves the time it is due; it reads no clock.
// So passes with nothing to show run ahead of the clock, and the runtime
// sleeps only where something must happen at its time: a frame drawn is
// shown when its time comes, and a beep, a key wait or the end waits until
// the pauses before it are due.  A paced animation wakes once per changed
// frame, however short its passes; a pause with nothing drawn does not wake
// at all until it is due.  Between wake-ups the runtime still looks at the
// window every so many passes, without waiting, for a key or a close; where
// input comes only at counted passes and no frame is shown (headless),
// nothing can come between them, and a pause is not looked into at all.
// Falling far behind (a key wait, a slow machine) restarts the schedule from
// now rather than racing to catch up.
//
// Frames come no faster than the display's frame interval, but for the
// first after a key wait.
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

// The window's nominal time of one pass of a pause, at pace 1.
inline constexpr std::chrono::nanoseconds kWindowPassTime = std::chrono::microseconds(10);
// The pace factors a pupil or teacher may ask for: slower below 1, faster above.
inline constexpr double kSlowestPace = 0.25, kFastestPace = 4;
// The pass time at a pace factor: 2 draws twice as fast as the window's; 0
// (or less) draws each stage at once; a factor is held within the paces
// that may be asked for.
std::chrono::nanoseconds pass_time_at_pace(double pace);
// The factor of a pass time, as pass_time_at_pace reads it.
double pace_at_pass_time(std::chrono::nanoseconds pass_time);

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
    // Waits shorter than this are not worth a wake-up: the time counts as come.
    static constexpr duration kMinWait = std::chrono::milliseconds(1);
    // Passes look at the window at least this often, where it is looked at.
    static constexpr unsigned kPassesPerLook = 4096;

    // `looked_at`: something may come at any pass or be shown between them
    // (a window's events, a recording's frames); else input comes only at
    // passes the runtime counts to, and nothing is shown.
    Pacer(const Clock& clock, duration pass_time, duration frame_interval, bool looked_at = true);

    // One pass: true when the runtime should look now.
    bool pass() {
        due_ += pass_time_;
        nominal_ += pass_time_;
        return (looked_at_ && ++passes_since_look_ >= kPassesPerLook) || due_ >= next_look_;
    }
    // How many passes from here would not ask for a look: that many may be
    // made at once with `skip`.
    std::uint64_t passes_without_look() const;
    // `passes` passes at once, no more than passes_without_look().
    void skip(std::uint64_t passes);

    time_point now() const { return follows_passes_ ? time_point{} + nominal_ : clock_.now(); }
    // The nominal time of the passes so far and `more` after them, key waits
    // and pauses left out.
    duration nominal_time(std::uint64_t more = 0) const {
        return nominal_ + pass_time_ * static_cast<duration::rep>(more);
    }
    // Passes are counted afresh to the next look.
    void looked() { passes_since_look_ = 0; }
    // A schedule that fell far behind `now` restarts from it.
    void keep_up(time_point now);
    // What is left to wait at `now` before the passes so far are due; zero
    // when they are (keep_up first).
    duration until_due(time_point now);
    void set_pass_time(duration pass_time) { pass_time_ = pass_time; }
    // The schedule starts afresh from `now`, as after a key wait.
    void restart(time_point now);
    // A key was taken at `now`: the schedule starts afresh, and the next
    // frame drawn is shown at once, not a frame interval after the one the
    // key wait showed.  So a recording's frame times after a key wait do not
    // depend on how long the wait took: none on the nominal clock, a moment
    // for a key typed ahead, seconds for a pupil.
    void key_taken(time_point now);
    // The clock was held for `held`: everything still to come comes that much later.
    void held(duration held);

    // Frames.  The time of a frame drawn is the time of the pass it was drawn
    // at, or a frame interval after the one shown before, whichever is later;
    // within kMinWait of it, it counts as come.
    void drawn();
    bool frame_pending() const { return frame_at_ != kNever; }
    // The passes have reached the time of the frame drawn: it is to be shown
    // before they go on.
    bool frame_reached() const { return frame_pending() && due_ >= frame_at_; }
    bool frame_due(time_point now) const { return frame_pending() && now + kMinWait >= frame_at_; }
    // Whether what is pending was drawn at `now` or before.
    bool drawn_by(time_point now) const { return frame_pending() && drawn_at_ <= now; }
    time_point frame_time() const { return frame_at_; }
    void presented(time_point now);
    duration frame_interval() const { return frame_interval_; }

private:
    static constexpr time_point kNever = time_point::max();

    const Clock& clock_;
    const bool follows_passes_;
    const bool looked_at_;
    duration pass_time_;
    duration nominal_{};
    const duration frame_interval_;
    time_point due_;                // when the latest pass is due
    time_point next_look_ = kNever;  // the pass due then or later looks: a pending frame's time
    time_point next_frame_;         // the earliest time for the next frame
    time_point frame_at_ = kNever;   // when the frame drawn is to be shown; kNever: none pending
    time_point drawn_at_{};         // when its first drawing was made
    unsigned passes_since_look_ = 0;
};

}  // namespace soridora
