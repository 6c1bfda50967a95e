// The runtime behind the program's operations: the screen model, the key
// queue, the function-key texts, the trace, and the pacing of pauses.
//
// Pacing: every pass of a pause (PbCheckTrapMsg) is due a fixed nominal time
// after the one before.  Passes are counted, not timed; about once per
// millisecond of nominal time (and every few thousand passes in any case) the
// runtime looks at the clock, takes the window's events, presents a frame if
// one is due, and waits, blocking, while it is ahead of the schedule.  Falling
// far behind (a key wait, a long drawing) restarts the schedule from now
// rather than racing to catch up.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "screen/backend.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/trace.h"

namespace soridora {

enum class EndReason { Ended, Closed };

// Thrown to end the program: unwinds everything back to the host.
struct ProgramEnd {
    EndReason reason;
};

class Runtime final : private EventSink {
public:
    using Clock = std::chrono::steady_clock;

    // Becomes the runtime that the operations act on, until destroyed.
    Runtime(Backend& backend, Trace& trace, std::chrono::nanoseconds pass_time);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& active();

    void cls();
    void color(int foreground, int background, int border, int attribute, int mask);
    void locate(int column, int row);
    void print(int style, const std::string& text);
    void symbol(float x, float y, int magnification, int colour, int kind, const std::string& text);
    void line(float x1, float y1, float x2, float y2, int colour);
    void pset(float x, float y, int colour);
    void circle(float x, float y, float radius, int colour, float ratio, float start, float end);
    void beep();
    std::string input();
    void set_function_key(int number, const std::string& text);
    [[noreturn]] void end();
    void pass();

    std::uint64_t passes() const override { return passes_; }
    const Screen& screen() const { return screen_; }
    const KeyQueue& keys() const { return keys_; }

private:
    void key_pressed(const HostKey& key) override;
    void close_requested() override;
    void look_at_pass(std::uint64_t pass) override { next_look_ = pass; }

    // Every operation starts here: events are taken now and then, a close
    // request ends the program, and a due frame is presented.
    void attend();
    void gather(Clock::time_point now);
    void take_events();
    void present_if_due(Clock::time_point now);
    // How long until a frame drawn since the last present may be shown; none is pending without one.
    std::optional<Clock::duration> until_frame(Clock::time_point now) const;
    void stop_if_closed();
    void drew() { dirty_ = true; }
    void service_pause();

    Backend& backend_;
    Trace& trace_;
    Screen screen_;
    IndexedImage frame_;  // the latest composed frame, kept to reuse its storage
    KeyQueue keys_;
    FunctionKeys function_keys_;
    std::uint8_t colour_ = 7;
    std::uint8_t attribute_ = kAttributeNormal;

    const bool polls_cheaply_;
    bool close_requested_ = false;
    bool dirty_ = true;
    Clock::time_point last_gather_{};
    Clock::time_point last_present_{};

    std::chrono::nanoseconds pass_time_;
    Clock::time_point due_;                // when the latest pass is due
    Clock::time_point last_service_due_;   // due time of the latest pass that was serviced
    unsigned passes_since_service_ = 0;
    std::uint64_t passes_ = 0;
    std::uint64_t next_look_ = 0;  // for a backend that polls cheaply
};

}  // namespace soridora
