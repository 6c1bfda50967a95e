// What a backend provides to the runtime: the window (or its stand-in) that
// shows finished frames, delivers keys and close requests, waits, and beeps.
// Backends know the frame and the keys, nothing of the program.
//
// A new backend implements every function below:
//   gather_events  hand over the events already pending, without blocking;
//   wait_events    block until an event arrives, or until the timeout passes;
//                  with no timeout, until there is input for a key wait;
//   present        show a composed frame;
//   wants_frames   false where nobody looks, so no frame is composed;
//   frame_interval the display's frame time: frames come no faster;
//   polls_cheaply  true where gathering costs nothing, so that the runtime
//                  gathers at every operation, and at every pass of a pause
//                  from the pass the backend names with look_at_pass;
//   beep           a short tone, or nothing where there is no sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "screen/image.h"
#include "screen/keys.h"

namespace soridora {

class EventSink {
public:
    virtual void key_pressed(const HostKey& key) = 0;
    virtual void close_requested() = 0;
    // Passes of pauses made so far: the clock of scripted input.
    virtual std::uint64_t passes() const = 0;
    // The pass from which a backend that polls cheaply wants to be looked at
    // again (until then passes do not gather); the next pass at first.
    virtual void look_at_pass(std::uint64_t pass) = 0;
    static constexpr std::uint64_t kNoPass = ~std::uint64_t{0};  // no more looks at passes

protected:
    ~EventSink() = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual void gather_events(EventSink& sink) = 0;
    virtual void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) = 0;
    virtual void present(const IndexedImage& frame) = 0;
    virtual bool wants_frames() const = 0;
    virtual std::chrono::nanoseconds frame_interval() const = 0;
    virtual bool polls_cheaply() const = 0;
    virtual void beep() = 0;
};

}  // namespace soridora
