/*
 * Plays a script of keys and close requests into an EventSink, token by token. Both ways of
 * delivering go through deliver_next, which moves next_ on and notes in taken_at_ the pass the
 * following token is timed from. Both return the pass at which the next timed token is due.
 */
#include "headless.h"

#include <thread>

namespace soridora {

void ScriptedBackend::wait_events(EventSink&, std::optional<std::chrono::nanoseconds> timeout) {
    if (timeout) std::this_thread::sleep_for(*timeout);  // a pause: nothing arrives meanwhile
}

void HeadlessBackend::deliver_next(EventSink& sink, std::uint64_t passes) {
    const ScriptedInput& input = script_[next_++];
    taken_at_ = passes;
    if (input.close) sink.close_requested();
    else sink.key_pressed(input.key);
}

std::uint64_t HeadlessBackend::next_due() const {
    const bool timed = next_ < script_.size() && script_[next_].after_passes;
    // With the latest token taken at pass 100, a following "@250" is due at pass 350.
    return timed ? taken_at_ + *script_[next_].after_passes : kNever;
}

std::uint64_t HeadlessBackend::deliver_due(EventSink& sink, std::uint64_t passes) {
    // Each delivery sets taken_at_ to passes, so a following "@0" goes out in this same call while
    // "@5" ends the loop.
    while (next_ < script_.size() && script_[next_].after_passes && passes - taken_at_ >= *script_[next_].after_passes)
        deliver_next(sink, passes);
    return next_due();
}

std::uint64_t HeadlessBackend::deliver_for_key_wait(EventSink& sink, std::uint64_t passes) {
    if (next_ == script_.size()) sink.close_requested();
    else deliver_next(sink, passes);
    return next_due();
}

}  // namespace soridora
