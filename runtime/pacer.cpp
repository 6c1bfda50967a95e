#include "pacer.h"

#include <algorithm>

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

const Clock& steady_clock() {
    static const SteadyClock clock;
    return clock;
}

const Clock& nominal_clock() {
    static const NominalClock clock;
    return clock;
}

Pacer::Pacer(const Clock& clock, duration pass_time, duration frame_interval)
    : clock_(clock), follows_passes_(clock.follows_passes()), pass_time_(pass_time), frame_interval_(frame_interval) {
    due_ = next_frame_ = now();
    next_look_ = due_ + frame_interval_;
}

void Pacer::restart(time_point now) {
    due_ = now;
    looked();
}

void Pacer::looked() {
    next_look_ = next_frame_ > due_ ? next_frame_ : due_ + frame_interval_;
    passes_since_look_ = 0;
}

Pacer::duration Pacer::until_due(time_point now) {
    if (due_ < now - kMaxLag) due_ = now;
    const duration left = due_ - now;
    return left < kMinWait ? duration::zero() : left;
}

void Pacer::presented(time_point now) {
    next_frame_ += frame_interval_;
    if (next_frame_ <= now) next_frame_ = now + frame_interval_;
}

}  // namespace soridora
