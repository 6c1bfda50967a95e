/*
 * Plays a key script into the sink: timed tokens go in while the program works, and at a key wait
 * the next token goes in whether timed or not.
 */
#include "screen/headless.h"

#include <thread>

namespace soridora {

void HeadlessBackend::deliver_next(EventSink& sink) {
    const ScriptedInput& input = script_[next_++];
    taken_at_ = sink.passes();
    if (input.close) sink.close_requested();
    else sink.key_pressed(input.key);
}

void HeadlessBackend::gather_events(EventSink& sink) {
    // Taking a token moves taken_at_ to the current pass, so each delay counts from the token
    // before: after one taken at pass 100, "@50" is due at 150, and an "@0" behind it follows in
    // the same loop.
    while (next_ < script_.size() && script_[next_].after_passes &&
           sink.passes() - taken_at_ >= *script_[next_].after_passes)
        deliver_next(sink);
    schedule_look(sink);
}

// Passes need not look for anything before the next timed token is due.
void HeadlessBackend::schedule_look(EventSink& sink) const {
    const bool timed = next_ < script_.size() && script_[next_].after_passes;
    sink.look_at_pass(timed ? taken_at_ + *script_[next_].after_passes : EventSink::kNoPass);
}

void HeadlessBackend::wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) {
    if (timeout) {  // a pause: nothing arrives meanwhile
        std::this_thread::sleep_for(*timeout);
        return;
    }
    if (next_ == script_.size()) {
        sink.close_requested();
        return;
    }
    deliver_next(sink);
    schedule_look(sink);
}

}  // namespace soridora
