// The runtime behind the program's operations: the screen model, the key
// queue, the function-key texts, the trace, and the pacing of pauses
// (pacer.h).  Frames are composed and handed to the backend only for the box
// that was drawn on since the last one, and only when a frame is due.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "keys.h"
#include "operations.h"
#include "pacer.h"
#include "screen.h"
#include "spoken.h"
#include "taps.h"
#include "trace.h"

namespace soridora {

enum class EndReason { Ended, Closed };

// Thrown to end the program: unwinds everything back to run_program.  Not an
// error, so it derives from no exception type that error handlers catch.
struct ProgramEnd {
    EndReason reason;
};

class Runtime final : private EventSink {
public:
    // Becomes the runtime that the operations act on, until destroyed.  Taps
    // on the picture become keys through `taps`, where there is one; the
    // `opening` keys are typed first, one at each key wait.
    Runtime(Backend& backend, Trace& trace, std::chrono::nanoseconds pass_time, const Clock& clock = steady_clock(),
            const TapMap* taps = nullptr, std::vector<HostKey> opening = {});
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

    // Hands a recorder what was drawn since its latest frame, at the end of a run.
    void finish_recording();

    std::uint64_t passes() const { return passes_ + unsettled(); }
    std::chrono::nanoseconds nominal_time() const { return pacer_.nominal_time(unsettled()); }
    const Screen& screen() const { return screen_; }
    const KeyQueue& keys() const { return keys_; }

private:
    void key_pressed(const HostKey& key) override;
    void button_pressed(const HostKey& key) override;
    void pointer_pressed(int x, int y) override;
    // Whether a tap or a button counts now: only while the program waits for
    // a key with none typed ahead, so that impatient pressing does not skip
    // what comes next.  Keys, buttons and taps count for nothing while the
    // opening keys are being typed.
    bool takes_presses() const;
    void close_requested() override;
    void pace_chosen(double pace) override { pacer_.set_pass_time(pass_time_at_pace(pace)); }
    // Pause, and Space while the program draws, pause its clock or resume
    // it; at a key wait Space is the program's key and Pause does nothing.
    // Scripted input keeps Space a key, as the script says.
    bool pauses(const HostKey& key) const;
    // While paused no pass runs and nothing more is shown: the runtime blocks
    // in the backend until the pause ends or the window is closed, then goes
    // on as if no time had passed.  Scripted input holds until its next
    // token, whatever that token's timing.
    void hold();

    // The passes made on the budget since it was granted (operations.h) are
    // taken into the count, the trace and the schedule.  Every operation and
    // every pass the runtime sees starts here.
    void settle();
    std::uint64_t unsettled() const { return granted_ - pass_budget::left; }
    // Grants the passes up to the next one that has to be seen: the next
    // look of the pacer or the next input timed in passes.
    void grant();
    // Every operation starts here: input timed in passes is taken.
    void attend();
    // Takes the events that came: a close request ends the program, a pause holds it here.
    void take_events();
    void stop_if_closed();
    // At a pass the pacer names: a frame whose time the passes have reached
    // is shown when its time comes; else the window's events are taken.
    void look();
    // Waits until the passes so far are due, showing frames that come due
    // meanwhile: before what must happen at its time (a beep, a key wait, the end).
    void catch_up();
    // Blocks in the backend for at most `timeout`; the events that come are taken.
    void wait(std::optional<std::chrono::nanoseconds> timeout);
    // After each drawing operation: what it drew makes a frame pending.
    void drawn();
    void present_if_due(Clock::time_point now);
    void present(Clock::time_point now);
    // Shows what was drawn at once, whatever the frame grid says.
    void present_drawn();
    // Where frames go to be recorded: nowhere while the opening keys are
    // typed, so that a direct start records from the solid on.
    Recorder* recorder() { return next_opening_ < opening_.size() ? nullptr : backend_.recorder(); }
    // Recorders of operations see every one, the opening's too, to keep the whole screen.
    void record(const ScreenOperation& operation);
    // A recorder sees the picture waited on at once, not a frame later.
    void record_key_wait();
    // How long a wait may block before a frame drawn is due; none is pending without one.
    std::optional<std::chrono::nanoseconds> until_frame(Clock::time_point now) const;

    Backend& backend_;
    PassTimedInput* const timed_input_;
    Trace& trace_;
    const TapMap* const taps_;
    Pacer pacer_;
    Screen screen_;
    SpokenText spoken_;   // what a screen reader was told at the key wait before
    IndexedImage frame_;  // the latest composed frame, updated box by box
    Box pending_;         // drawn on, not yet presented
    KeyQueue keys_;
    FunctionKeys function_keys_;
    std::uint8_t colour_ = 7;
    std::uint8_t attribute_ = kAttributeNormal;

    bool close_requested_ = false;
    bool at_key_wait_ = false;
    bool paused_ = false;
    std::vector<HostKey> opening_;
    std::size_t next_opening_ = 0;
    std::uint64_t passes_ = 0;
    std::uint64_t next_timed_pass_ = 0;  // when pass-timed input is next due
    std::uint64_t granted_ = 0;          // the passes of the latest budget
    Clock::time_point last_wait_{};
};

}  // namespace soridora
