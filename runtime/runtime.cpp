/*
 * Carries out the program's screen, sound and key operations and paces them. A drawing operation
 * settles the passes counted down in pass_budget::left, changes the screen, tells the recorder and
 * marks the damage as a pending frame. pass() runs when the budget is spent, looks at the window
 * or shows a frame when the pacer asks, and grants a new budget. Keys come in through the
 * backend's callbacks to one queue, from which input() takes one at a time. A close and END leave
 * by throwing ProgramEnd. The free functions reach the one live Runtime through active_runtime.
 */
#include "runtime.h"

#include <algorithm>
#include <stdexcept>

#include "charset.h"
#include "operations.h"
#include "spoken.h"

namespace soridora {
namespace {

Runtime* active_runtime = nullptr;

// Keeps the low four bits, so 17 gives 1 and -1 gives 15.
std::uint8_t colour_index(int colour) { return static_cast<std::uint8_t>(colour & 15); }

}  // namespace

Runtime::Runtime(Backend& backend, Trace& trace, std::chrono::nanoseconds pass_time, const Clock& clock,
                 const TapMap* taps, std::vector<HostKey> opening)
    : backend_(backend),
      timed_input_(backend.pass_timed_input()),
      trace_(trace),
      taps_(taps),
      pacer_(clock, pass_time, backend.frame_interval(), !timed_input_ || backend.wants_frames()),
      opening_(std::move(opening)) {
    // Two live runtimes would share active_runtime and the pass budget, and each would upset the
    // other's count.
    if (active_runtime) throw std::logic_error("a runtime is already running");
    active_runtime = this;
    // With no budget the first pass goes to pass(), which makes the first grant.
    pass_budget::left = 0;
    last_wait_ = pacer_.now();
    drawn();  // the screen as it starts is the first frame
}

Runtime::~Runtime() {
    // Passes made since the last operation have to reach the trace before it is flushed.
    settle();
    trace_.flush();
    active_runtime = nullptr;
}

Runtime& Runtime::active() {
    if (!active_runtime) throw std::logic_error("no runtime is running");
    return *active_runtime;
}

bool Runtime::pauses(const HostKey& key) const {
    // A space pauses only while the program runs by itself: at a key wait it is a key to read, and
    // with timed input it is never a pause.
    return key.kind == HostKey::Kind::Pause || (key.kind == HostKey::Kind::Space && !at_key_wait_ && !timed_input_);
}

// Keys typed while paused are not kept.
void Runtime::key_pressed(const HostKey& key) {
    if (pauses(key)) {
        // At a key wait the pause key is swallowed without effect.
        if (!at_key_wait_) paused_ = !paused_;
    } else if (!paused_ && next_opening_ == opening_.size()) {
        // A typed key is dropped while opening keys remain, so the opening is read whole before
        // it.
        keys_.push(key_text(key, function_keys_));
    }
}

void Runtime::hold() {
    const auto from = pacer_.now();
    // A pending frame whose first drawing is already due is shown before the stop; one drawn ahead
    // of the clock stays pending.
    if (pacer_.drawn_by(from)) present_drawn();
    backend_.show_paused(true);
    // paused_ changes inside the backend's delivery, when key_pressed() sees the next pause key.
    while (paused_) {
        if (timed_input_) next_timed_pass_ = timed_input_->deliver_for_key_wait(*this, passes_);
        else backend_.wait_events(*this, std::nullopt);
        stop_if_closed();
    }
    backend_.show_paused(false);
    // After a 3 s pause the due time and a pending frame move 3 s later, so the stop does not
    // count as lag.
    pacer_.held(pacer_.now() - from);
}

// With nothing queued and no opening key left, a press answers the current wait; at other times
// button and pointer presses are not kept as keys typed ahead.
bool Runtime::takes_presses() const { return at_key_wait_ && keys_.empty() && next_opening_ == opening_.size(); }

void Runtime::button_pressed(const HostKey& key) {
    if (key.kind == HostKey::Kind::Pause || takes_presses()) key_pressed(key);
}

void Runtime::pointer_pressed(int x, int y) {
    if (!taps_ || !takes_presses()) return;
    // The test above is made once for the tap, not for each key, so the keys after the first are
    // queued too.
    for (const HostKey& key : taps_->keys_for_tap(x, y, screen_.text())) key_pressed(key);
}

// Only noted here, since the call comes from inside the backend; stop_if_closed() throws once the
// backend has returned.
void Runtime::close_requested() { close_requested_ = true; }

void Runtime::stop_if_closed() {
    if (!close_requested_) return;
    trace_.line("CLOSE");
    throw ProgramEnd{EndReason::Closed};
}

// Takes the passes spent from the grant into the pass count, the trace and the pacer, then
// withdraws the rest. The next pass therefore goes through pass() and gets a grant reckoned from
// the schedule as it is by then.
void Runtime::settle() {
    if (const std::uint64_t spent = unsettled()) {
        passes_ += spent;
        trace_.poll(spent);
        pacer_.skip(spent);
    }
    granted_ = pass_budget::left = 0;
}

void Runtime::grant() {
    std::uint64_t passes = pacer_.passes_without_look();
    // The pass that timed input is set for must go through pass(): with 10 passes made and input
    // at 15, at most 4 are granted.
    if (timed_input_) passes = std::min(passes, next_timed_pass_ > passes_ ? next_timed_pass_ - passes_ - 1 : 0);
    granted_ = pass_budget::left = passes;
}

void Runtime::take_events() {
    if (timed_input_) next_timed_pass_ = timed_input_->deliver_due(*this, passes_);
    else backend_.gather_events(*this);
    // Comes before hold(), which would wait in the backend before it noticed the close.
    stop_if_closed();
    if (paused_) hold();
}

void Runtime::attend() {
    settle();
    // Timed input due by this pass takes effect before the operation does; a window's events are
    // left to look() and the waits.
    if (timed_input_) take_events();
}

void Runtime::wait(std::optional<std::chrono::nanoseconds> timeout) {
    backend_.wait_events(*this, timeout);
    last_wait_ = pacer_.now();
    pacer_.keep_up(last_wait_);
    stop_if_closed();
    if (paused_) hold();
}

// Waits until the passes so far are due, waking for a pending frame on the way: with 50 ms left
// and a frame due in 20, the first wait is at most 20 ms. A wait may end early, so the clock is
// read again each round.
void Runtime::catch_up() {
    auto now = pacer_.now();
    present_if_due(now);
    for (auto left = pacer_.until_due(now); left > left.zero(); left = pacer_.until_due(now)) {
        wait(std::min(left, until_frame(now).value_or(left)));
        now = pacer_.now();
        present_if_due(now);
    }
}

void Runtime::drawn() {
    if (!backend_.wants_frames()) return;
    // Damage is added to what earlier drawings left, so several operations can share one frame;
    // one that damages nothing asks for no frame.
    pending_.add(screen_.take_damage());
    if (!pending_.empty()) pacer_.drawn();
}

void Runtime::present_if_due(Clock::time_point now) {
    if (pacer_.frame_due(now)) present(now);
}

void Runtime::present(Clock::time_point now) {
    screen_.compose(frame_, pending_);
    backend_.present(frame_, pending_);
    if (Recorder* to = recorder()) to->frame({frame_, screen_.graphics().image(), pending_, pacer_.nominal_time()});
    // Cleared only now, after the composing, the backend and the recorder have all used it.
    pending_ = {};
    pacer_.presented(now);
}

void Runtime::present_drawn() {
    if (pacer_.frame_pending()) present(pacer_.now());
}

void Runtime::record_key_wait() {
    Recorder* to = recorder();
    if (!to || !backend_.wants_frames()) return;
    // The pending frame goes out ahead of its time, so that the recorder has the screen as it
    // stands before it is told of the wait.
    present_drawn();
    to->key_wait(pacer_.nominal_time());
}

void Runtime::record(const ScreenOperation& operation) {
    if (Recorder* to = backend_.recorder()) to->operation(operation);
}

void Runtime::finish_recording() {
    // Settling first puts the last passes into the nominal time that the final frame carries.
    settle();
    if (recorder()) present_drawn();
}

std::optional<std::chrono::nanoseconds> Runtime::until_frame(Clock::time_point now) const {
    if (!pacer_.frame_pending()) return std::nullopt;
    return std::max<std::chrono::nanoseconds>(pacer_.frame_time() - now, std::chrono::nanoseconds::zero());
}

void Runtime::cls() {
    attend();
    trace_.line("CLS");
    screen_.graphics().clear();
    screen_.text().clear();
    record(ScreenOperation::clear());
    drawn();
}

void Runtime::color(int foreground, int background, int border, int attribute, int mask) {
    attend();
    if (trace_.enabled()) {
        std::string out = "COLOR";
        // With mask 9 only f= and a= are written, and below only the colour and the attribute
        // change.
        if (mask & 1) out += " f=" + std::to_string(foreground);
        if (mask & 2) out += " b=" + std::to_string(background);
        if (mask & 4) out += " c=" + std::to_string(border);
        if (mask & 8) out += " a=" + std::to_string(attribute);
        trace_.line(out);
    }
    // Background and border have nothing to colour on this screen.
    if (mask & 1) colour_ = colour_index(foreground);
    if (mask & 8) attribute_ = static_cast<std::uint8_t>(attribute);
}

void Runtime::locate(int column, int row) {
    attend();
    trace_.line("LOCATE", column, row);
    screen_.text().locate(column, row);
    record(ScreenOperation::locate(column, row));
}

void Runtime::print(int style, const std::string& text) {
    attend();
    if (trace_.enabled()) trace_.line("PRINT", style, Trace::quoted(text));
    screen_.text().print(text, colour_, attribute_);
    // Every style but 2 ends the line, not just 0, and the record says the same.
    if (style != 2) screen_.text().end_line();
    record(ScreenOperation::print(text, colour_, attribute_, style != 2));
    drawn();
}

void Runtime::symbol(float x, float y, int magnification, int colour, int kind, const std::string& text) {
    attend();
    if (trace_.enabled()) trace_.line("SYMBOL", x, y, magnification, colour, kind, Trace::quoted(text));
    screen_.graphics().text(x, y, magnification, colour_index(colour), text, screen_.font());
    record(ScreenOperation::symbol(x, y, magnification, colour_index(colour), text));
    drawn();
}

void Runtime::line(float x1, float y1, float x2, float y2, int colour) {
    attend();
    trace_.line("LINE", x1, y1, x2, y2, colour);
    screen_.graphics().line(x1, y1, x2, y2, colour_index(colour));
    record(ScreenOperation::line(x1, y1, x2, y2, colour_index(colour)));
    drawn();
}

void Runtime::pset(float x, float y, int colour) {
    attend();
    trace_.line("PSET", x, y, colour);
    screen_.graphics().pset(x, y, colour_index(colour));
    record(ScreenOperation::point(x, y, colour_index(colour)));
    drawn();
}

void Runtime::circle(float x, float y, float radius, int colour, float ratio, float start, float end) {
    attend();
    trace_.line("CIRCLE", x, y, radius, colour, ratio, start, end);
    screen_.graphics().arc(x, y, radius, ratio, start, end, colour_index(colour));
    record(ScreenOperation::arc(x, y, radius, ratio, start, end, colour_index(colour)));
    drawn();
}

void Runtime::beep() {
    attend();
    // A drawing is given a time to be shown at, but a beep sounds at once, so the pauses before it
    // are waited out first.
    catch_up();
    trace_.line("BEEP");
    backend_.beep();
}

// Once the pauses before it are due, blocks in the backend until a key is
// queued; a frame drawn since the last present is shown as soon as the frame
// grid allows.  The schedule goes on from the moment the key is taken.
std::string Runtime::input() {
    settle();
    catch_up();
    // Set after catch_up(), so at a window a space pressed while earlier pauses run out still
    // pauses; from here on it is a key.
    at_key_wait_ = true;
    record_key_wait();
    if (backend_.wants_spoken()) {
        if (std::string said = spoken_.at_key_wait(screen_.text()); !said.empty()) backend_.key_wait_spoken(said);
    }
    for (;;) {
        take_events();
        // Fed only to an empty queue, so each wait takes one opening key. Its text is looked up
        // now, with the function-key texts the program has set so far.
        if (keys_.empty() && next_opening_ < opening_.size()) keys_.push(key_text(opening_[next_opening_++], function_keys_));
        // A key whose text is empty still ends the wait, because the optional holds a value.
        if (auto text = keys_.pop()) {
            at_key_wait_ = false;
            pacer_.key_taken(pacer_.now());
            if (trace_.enabled()) trace_.line("INPUT", Trace::quoted(*text));
            return *text;
        }
        const auto now = pacer_.now();
        present_if_due(now);
        if (timed_input_) {
            next_timed_pass_ = timed_input_->deliver_for_key_wait(*this, passes_);
            stop_if_closed();
        } else {
            // With no frame pending the timeout is empty, and only an event is waited for.
            wait(until_frame(now));
        }
    }
}

void Runtime::set_function_key(int number, const std::string& text) {
    attend();
    if (trace_.enabled()) trace_.line("KEY", number, Trace::quoted(text));
    function_keys_.set(number, text);
}

void Runtime::end() {
    settle();
    catch_up();
    trace_.line("END");
    // The throw is what keeps PsEND() from returning, as its declaration promises; run_program()
    // catches it and keeps the reason.
    throw ProgramEnd{EndReason::Ended};
}

// This pass is not part of a grant, so it is counted here by itself. settle() comes first to bring
// the count up to the passes before it, and grant() last, since look() may show the frame or move
// the schedule that the grant is reckoned from.
void Runtime::pass() {
    settle();
    trace_.poll();
    ++passes_;
    if (timed_input_ && passes_ >= next_timed_pass_) take_events();
    if (pacer_.pass()) look();
    grant();
}

// Waiting takes the window's events too, so a look that waits only waits,
// and one that does not only takes them.  Where no wait came for a frame's
// time, the backend gets one turn all the same, so that a page's browser can
// draw and deliver keys.
void Runtime::look() {
    auto now = pacer_.now();
    pacer_.keep_up(now);
    pacer_.looked();
    bool waited = false;
    // A look brought on by the pass count alone does not wait, as the passes have not reached the
    // frame's time.
    if (pacer_.frame_reached()) {
        // A wait can end early, or pass through hold(), which may show the frame or move its time,
        // so everything is tested afresh each round.
        for (; pacer_.frame_pending() && !pacer_.frame_due(now); now = pacer_.now()) {
            wait(pacer_.frame_time() - now);
            waited = true;
        }
    }
    present_if_due(now);
    if (!waited) take_events();
    if (!waited && backend_.wants_frames() && now - last_wait_ >= pacer_.frame_interval()) wait(std::chrono::nanoseconds::zero());
}

// The operations the program calls.

void PsCLS() { Runtime::active().cls(); }
void PsCOLOR(int foreground, int background, int border, int attribute, int mask) {
    Runtime::active().color(foreground, background, border, attribute, mask);
}
void PsLOCATE(int column, int row) { Runtime::active().locate(column, row); }
void PsPRINT5(int style, const std::string& text) { Runtime::active().print(style, text); }
void PsSYMBOL40(float x, float y, int magnification, int colour, int kind, const std::string& text) {
    Runtime::active().symbol(x, y, magnification, colour, kind, text);
}
void PsLINE(float x1, float y1, float x2, float y2, int colour) { Runtime::active().line(x1, y1, x2, y2, colour); }
void PsPSET(float x, float y, int colour) { Runtime::active().pset(x, y, colour); }
void PsCIRCLE(float x, float y, float radius, int colour, float ratio, float start, float end) {
    Runtime::active().circle(x, y, radius, colour, ratio, start, end);
}
void PsBEEP() { Runtime::active().beep(); }
std::string PfINPUT241() { return Runtime::active().input(); }
void PsKEY(int number, const std::string& text) { Runtime::active().set_function_key(number, text); }
void PsEND() { Runtime::active().end(); }
// PbCheckTrapMsg() comes here only with left at 0, so the whole grant is spent by the time pass()
// settles it.
void pass_budget::take_pass() { Runtime::active().pass(); }
std::string PfAKCNV24(const std::string& text) { return to_full_width(text); }
std::string PfKACNV24(const std::string& text) { return to_one_byte(text); }

}  // namespace soridora
