#include "screen/headless.h"

#include <thread>

namespace soridora {

void HeadlessBackend::wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) {
    if (timeout) {  // a pause: nothing arrives meanwhile
        std::this_thread::sleep_for(*timeout);
        return;
    }
    if (next_ == script_.size()) {
        sink.close_requested();
        return;
    }
    const ScriptedInput& input = script_[next_++];
    if (input.close) sink.close_requested();
    else sink.key_pressed(input.key);
}

}  // namespace soridora
