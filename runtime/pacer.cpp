/*
 * Keeps a schedule of when passes are due and when a drawn frame is to be shown. Passes and skips
 * push due_ forward without reading a clock; drawn() sets a frame time that is also the next look,
 * and presented() clears both. The schedule is pulled to the caller's time when it lags by more
 * than kMaxLag or a key is taken.
 */
#include "pacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace soridora {
namespace {

class SteadyClock final : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

class NominalClock final : public Clock {
public:
    time_point now() const override { return {}; }
    bool follows_passes() const override { return true; }
};

}  // namespace

std::chrono::nanoseconds pass_time_at_pace(double pace) {
    if (pace <= 0) return std::chrono::nanoseconds(0);
    const double factor = std::clamp(pace, kSlowestPace, kFastestPace);
    // At pace 2 the 10 µs pass becomes 5000 ns; pace 10 is held to 4 and gives 2500 ns.
    return std::chrono::nanoseconds(std::llround(static_cast<double>(kWindowPassTime.count()) / factor));
}

double pace_at_pass_time(std::chrono::nanoseconds pass_time) {
    return pass_time.count() > 0 ? static_cast<double>(kWindowPassTime.count()) / static_cast<double>(pass_time.count())
                                 : 0;
}

const Clock& steady_clock() {
    static const SteadyClock clock;
    return clock;
}

const Clock& nominal_clock() {
    static const NominalClock clock;
    return clock;
}

Pacer::Pacer(const Clock& clock, duration pass_time, duration frame_interval, bool looked_at)
    : clock_(clock),
      follows_passes_(clock.follows_passes()),
      looked_at_(looked_at),
      pass_time_(pass_time),
      frame_interval_(frame_interval) {
    due_ = next_frame_ = now();
}

std::uint64_t Pacer::passes_without_look() const {
    if (looked_at_ && passes_since_look_ + 1 >= kPassesPerLook) return 0;
    const std::uint64_t by_count =
        looked_at_ ? kPassesPerLook - 1 - passes_since_look_ : std::numeric_limits<std::uint64_t>::max();
    if (next_look_ == kNever) return by_count;
    // Beyond this test at least 1 ns is left, so the subtraction below cannot go negative before
    // its cast to unsigned.
    if (due_ >= next_look_) return 0;
    if (pass_time_ <= duration::zero()) return by_count;
    // The k-th pass from here looks once due_ + k * pass_time_ reaches next_look_.
    const auto by_time = static_cast<std::uint64_t>((next_look_ - due_ - duration(1)) / pass_time_);
    // A frame 100 µs off at 10 µs a pass gives (100000 - 1) / 10000 = 9: the tenth pass lands on
    // it and must look.
    return std::min(by_count, by_time);
}

void Pacer::skip(std::uint64_t passes) {
    const duration time = pass_time_ * static_cast<duration::rep>(passes);
    due_ += time;
    nominal_ += time;
    if (looked_at_) passes_since_look_ += static_cast<unsigned>(passes);
}

void Pacer::keep_up(time_point now) {
    if (due_ < now - kMaxLag) restart(now);
}

Pacer::duration Pacer::until_due(time_point now) {
    keep_up(now);
    const duration left = due_ - now;
    return left < kMinWait ? duration::zero() : left;
}

void Pacer::restart(time_point now) { due_ = now; }

void Pacer::key_taken(time_point now) {
    restart(now);
    next_frame_ = std::min(next_frame_, now);
}

void Pacer::held(duration held) {
    due_ += held;
    next_frame_ += held;
    // With nothing pending frame_at_ is the largest time_point, and adding to it would overflow.
    if (!frame_pending()) return;
    frame_at_ += held;
    drawn_at_ += held;
    next_look_ = frame_at_;
}

void Pacer::drawn() {
    // Later drawings join the frame already pending and do not postpone it.
    if (frame_pending()) return;
    drawn_at_ = due_;
    frame_at_ = next_look_ = std::max(next_frame_, due_);
}

void Pacer::presented(time_point now) {
    next_frame_ += frame_interval_;
    // Missed slots are not made up: with a 20 ms interval and a slot at 100 ms, presenting at 105
    // gives 120, at 130 gives 150.
    if (next_frame_ <= now) next_frame_ = now + frame_interval_;
    frame_at_ = next_look_ = kNever;
}

}  // namespace soridora
