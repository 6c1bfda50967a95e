// What a backend provides to the runtime: the window (or its stand-in) that
// shows finished frames, delivers keys and close requests, waits, and beeps.
// Backends know the frame and the keys, nothing of the program.
//
// Every function but wait_events has a default, so a new backend overrides
// only what it has:
//   gather_events   hand over the events already pending, without blocking;
//   wait_events     block until an event arrives or the timeout passes; with
//                   no timeout, until there is input for a key wait;
//   present         show the box of a composed frame that changed;
//   wants_frames    false where nobody looks, so no frame is composed;
//   frame_interval  the display's frame time: frames come no faster;
//   beep            a short tone (beep.h), or nothing where there is no sound;
//   show_paused     a mark outside the picture while the program is paused;
//   key_wait_spoken what a screen reader is to say at a key wait, when there
//                   is something new to say (spoken.h);
//   wants_spoken    false where no screen reader listens, so none is made;
//   pass_timed_input  input timed in passes of the program's pauses instead
//                   of in time (scripted input), or none;
//   recorder        where frames and key waits go while something records
//                   (recorder.h), or none.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "host_key.h"
#include "image.h"
#include "recorder.h"

namespace soridora {

class EventSink {
public:
    // A key typed on a keyboard: kept while the program draws, typed ahead.
    virtual void key_pressed(const HostKey& key) = 0;
    // A press that stands for a key without being typed: a key bar's button,
    // a clicker's key with no text of its own (Page Down, Page Up, ...).  It
    // counts only while the program waits for a key with none typed ahead, as
    // a tap does, so that impatient pressing never skips a stage; Pause
    // pauses whenever it comes.
    virtual void button_pressed(const HostKey& key) = 0;
    // A tap or click at picture pixel (x, y) of the 640 x 400 picture; it
    // counts as button_pressed does.
    virtual void pointer_pressed(int x, int y) = 0;
    virtual void close_requested() = 0;
    // A pace chosen by the pupil: a factor of the window's pace (2: twice as fast).
    virtual void pace_chosen(double pace) = 0;

protected:
    ~EventSink() = default;
};

// Input counted in passes of the program's pauses rather than in time, so
// that a run gets the same input at the same point of the program however
// fast it goes.  Each call returns the pass count at which the runtime is to
// call deliver_due again (kNever: only at operations and key waits).
class PassTimedInput {
public:
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};

    // Hands over what is due once `passes` passes have been made.
    virtual std::uint64_t deliver_due(EventSink& sink, std::uint64_t passes) = 0;
    // The program waits for a key: hands over the next input, whatever its
    // timing, or a close request when there is none left.
    virtual std::uint64_t deliver_for_key_wait(EventSink& sink, std::uint64_t passes) = 0;

protected:
    ~PassTimedInput() = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual void gather_events(EventSink&) {}
    virtual void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) = 0;
    virtual void present(const IndexedImage& /*frame*/, const Box& /*changed*/) {}
    virtual bool wants_frames() const { return true; }
    virtual std::chrono::nanoseconds frame_interval() const { return std::chrono::nanoseconds(1'000'000'000 / 60); }
    virtual void beep() {}
    virtual void show_paused(bool /*paused*/) {}
    virtual void key_wait_spoken(const std::string& /*text*/) {}
    virtual bool wants_spoken() const { return false; }
    virtual PassTimedInput* pass_timed_input() { return nullptr; }
    virtual Recorder* recorder() { return nullptr; }
};

// Raised by a backend that cannot open its window.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace soridora
