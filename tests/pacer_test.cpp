// The pace of pauses and frames, driven by a fake clock: every wait the
// runtime asks of its backend moves the clock, so the tests see each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "operations.h"
#include "routines.h"
#include "run.h"
#include "runtime.h"

namespace soridora {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

class FakeClock final : public Clock {
public:
    time_point now() const override { return now_; }
    void advance(nanoseconds by) { now_ += by; }
    nanoseconds elapsed() const { return now_ - time_point{}; }

private:
    time_point now_{};
};

// A window whose waits take exactly their time on the fake clock, one of
// them `late` longer, and whose key waits end the run.  Where it is given a
// moment for a close request, the wait that spans it ends there with it.
class FakeWindow final : public Backend {
public:
    explicit FakeWindow(FakeClock& clock, int late_wait = -1, nanoseconds late = 0ns,
                        std::optional<nanoseconds> close_at = std::nullopt)
        : clock_(clock), late_wait_(late_wait), late_(late), close_at_(close_at) {}

    void wait_events(EventSink& sink, std::optional<nanoseconds> timeout) override {
        if (!timeout) return sink.close_requested();
        waits.push_back(*timeout);
        if (close_at_ && clock_.elapsed() + *timeout >= *close_at_) {
            clock_.advance(*close_at_ - clock_.elapsed());
            return sink.close_requested();
        }
        clock_.advance(*timeout + (int(waits.size()) - 1 == late_wait_ ? late_ : 0ns));
    }
    void gather_events(EventSink&) override { ++looks; }
    void present(const IndexedImage&, const Box& changed) override {
        presents.push_back(clock_.elapsed());
        boxes.push_back(changed);
    }

    int looks = 0;
    std::vector<nanoseconds> waits, presents;
    std::vector<Box> boxes;

private:
    FakeClock& clock_;
    int late_wait_;
    nanoseconds late_;
    std::optional<nanoseconds> close_at_;
};

constexpr nanoseconds kFrame = 1'000'000'000ns / 60;

// A runtime on a fake window, paced by the fake clock.
struct OnFakeWindow {
    explicit OnFakeWindow(nanoseconds pass_time = 10us, int late_wait = -1, nanoseconds late = 0ns,
                          std::optional<nanoseconds> close_at = std::nullopt)
        : window(clock, late_wait, late, close_at), runtime(window, trace, pass_time, clock) {}

    FakeClock clock;
    FakeWindow window;
    Trace trace;
    Runtime runtime;
};

// `lines` lines, each followed by a pause of `passes` passes of 10 us, then a key wait.
void animate(int lines, int passes) {
    for (int line = 0; line < lines; ++line) {
        PsLINE(0, static_cast<float>(line), 10, static_cast<float>(line), 7);
        for (int i = 0; i < passes; ++i) PbCheckTrapMsg();
    }
    PfINPUT241();
}

TEST(Pacer, AnAnimationWakesOncePerChangedFrameAndKeepsItsNominalTime) {
    const struct {
        const char* what;
        int passes_per_line;
        int late_wait;
        nanoseconds late, expected;
    } cases[] = {
        {"a line every 30 ms, on time", 3000, -1, 0ns, 300ms},
        {"a line every 30 ms, one wake-up 5 ms late: the schedule catches up", 3000, 3, 5ms, 300ms},
        {"a line every 30 ms, one wake-up 50 ms late: the schedule restarts rather than racing", 3000, 3, 50ms, 350ms},
        {"a line every 5 ms: several lines to a frame", 500, -1, 0ns, 50ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OnFakeWindow run(10us, c.late_wait, c.late);
        auto& [clock, window, trace, runtime] = run;
        EXPECT_THROW(animate(10, c.passes_per_line), ProgramEnd);
        EXPECT_GE(clock.elapsed(), c.expected - Pacer::kMinWait);
        EXPECT_LE(clock.elapsed(), c.expected + Pacer::kMinWait);
        // One wake-up for each frame shown after the first, and one for the key wait's time.
        EXPECT_LE(window.waits.size(), window.presents.size());
        for (const auto wait : window.waits) EXPECT_GE(wait, Pacer::kMinWait);
        for (std::size_t i = 1; i < window.presents.size(); ++i)
            EXPECT_GE(window.presents[i] - window.presents[i - 1], kFrame - Pacer::kMinWait) << "frame " << i;
    }
}

TEST(Pacer, EachFrameIsShownAtTheFirstFrameTimeAtOrAfterItsDrawing) {
    OnFakeWindow run;
    auto& [clock, window, trace, runtime] = run;
    const struct {
        std::uint64_t drawn_at_pass;
        nanoseconds shown_at;
    } steps[] = {
        {0, 0ns},                // with the first frame, at once
        {1000, kFrame},          // drawn at 10 ms: held back to the next frame's time
        {2000, 2 * kFrame},      // drawn at 20 ms: the frame after that
        {10000, 100ms},          // drawn long after the frame before: at its own time
    };
    for (const auto& step : steps) {
        while (runtime.passes() < step.drawn_at_pass) PbCheckTrapMsg();
        const std::size_t shown = window.presents.size();
        PsPSET(1, 1, static_cast<int>(shown % 7 + 1));
        for (int i = 0; i < 2000 && window.presents.size() == shown; ++i) PbCheckTrapMsg();
        ASSERT_EQ(window.presents.size(), shown + 1);
        EXPECT_EQ(window.presents.back(), step.shown_at);
        EXPECT_EQ(clock.elapsed(), step.shown_at) << "the runtime slept until that frame and no longer";
    }
    EXPECT_EQ(window.waits.size(), 3u) << "one wake-up per frame after the first";
}

TEST(Pacer, APauseWithNothingDrawnWakesOnlyWhenItIsDue) {
    OnFakeWindow run;
    auto& [clock, window, trace, runtime] = run;
    PsPSET(1, 1, 7);
    PbCheckTrapMsg();  // shows the first frame
    const std::size_t waits = window.waits.size();
    for (int i = 0; i < 20'000; ++i) PbCheckTrapMsg();
    EXPECT_EQ(window.waits.size(), waits) << "no wake-up in the pause";
    PsBEEP();
    EXPECT_EQ(window.waits, std::vector<nanoseconds>(waits + 1, 200'010us)) << "one wake-up when the beep is due";
    EXPECT_EQ(clock.elapsed(), 200'010us);
}

TEST(Pacer, AnEventEndsAWaitAtOnce) {
    OnFakeWindow run(10us, -1, 0ns, 50ms);
    auto& [clock, window, trace, runtime] = run;
    for (int i = 0; i < 20'000; ++i) PbCheckTrapMsg();
    EXPECT_THROW(PsBEEP(), ProgramEnd);
    EXPECT_EQ(clock.elapsed(), 50ms) << "closed in the middle of the wait for the beep";
    EXPECT_EQ(window.waits.size(), 1u);
}

TEST(Pacer, FramesComeNoFasterThanTheFrameIntervalAndOnlyForWhatChanged) {
    OnFakeWindow run;
    for (int i = 0; i < 20'000; ++i) {
        PsPSET(static_cast<float>(i % 640), static_cast<float>(i / 640), 7);
        PbCheckTrapMsg();
    }
    PsLINE(0, 399, 9, 399, 3);
    EXPECT_THROW(PfINPUT241(), ProgramEnd);
    const FakeWindow& window = run.window;
    ASSERT_GE(window.presents.size(), 10u);
    for (std::size_t i = 1; i < window.presents.size(); ++i)
        EXPECT_GE(window.presents[i] - window.presents[i - 1], kFrame - Pacer::kMinWait) << "frame " << i;
    // The first frame is the whole screen; later ones hold what was drawn since.
    EXPECT_EQ(window.boxes.front(), kWholeScreen);
    for (std::size_t i = 1; i + 1 < window.boxes.size(); ++i) EXPECT_LE(window.boxes[i].bottom, 32) << "frame " << i;
    EXPECT_EQ(window.boxes.back().bottom, 400);
    EXPECT_GT(window.boxes.back().top, 0);
}

TEST(Pacer, PassesOfNoTimeStillLookAtTheWindow) {
    OnFakeWindow run(0ns);
    auto& [clock, window, trace, runtime] = run;
    for (int i = 0; i < 100'000; ++i) PbCheckTrapMsg();
    EXPECT_EQ(clock.elapsed(), 0ns);
    EXPECT_TRUE(window.waits.empty());
    EXPECT_GE(window.looks, 100'000 / int(Pacer::kPassesPerLook));
}

TEST(Pacer, AKeyWaitBlocksUntilADrawnFrameIsDueThenShowsIt) {
    OnFakeWindow run;
    auto& [clock, window, trace, runtime] = run;
    PsPSET(1, 1, 7);
    EXPECT_THROW(PfINPUT241(), ProgramEnd);  // the first frame is due at once
    ASSERT_EQ(window.presents.size(), 1u);
    EXPECT_TRUE(window.waits.empty());
}

// A recording's frame times after a key wait are the same whether the wait
// took no time (the nominal clock, a key typed ahead) or a pupil's seconds:
// the frame shown at the wait does not hold back the one drawn after it.
TEST(Pacer, TheFirstFrameAfterAKeyWaitIsShownAtOnceHoweverLongTheWaitTook) {
    const struct {
        const char* where;
        nanoseconds wait;
        bool nominal;
    } cases[] = {
        {"the nominal clock, where a key wait takes no time", 0ns, true},
        {"a key typed ahead, taken at once", 0ns, false},
        {"a key a few milliseconds later", 5ms, false},
        {"a pupil's key", 2s, false},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        Pacer pacer(c.nominal ? nominal_clock() : clock, 10us, kFrame);
        pacer.drawn();
        pacer.presented(pacer.now());  // the picture of the key wait
        clock.advance(c.wait);
        pacer.key_taken(pacer.now());
        pacer.drawn();
        EXPECT_TRUE(pacer.frame_due(pacer.now())) << c.where;
        EXPECT_EQ(pacer.frame_time(), pacer.now()) << c.where;
    }
}

}  // namespace
}  // namespace soridora

namespace soridora {
namespace {

// A window whose keys come one at each key wait, that presses Pause at the
// `nth` look at its events (a timed wait or a look without one) after its
// `after_key`-th key (on a keyboard, or on the page's ⏸ button), and again
// once the program has been held for five seconds.
class PausingWindow final : public Backend {
public:
    PausingWindow(FakeClock& clock, std::vector<HostKey> keys, std::size_t after_key, int nth, bool button = false)
        : clock_(clock), keys_(std::move(keys)), after_key_(after_key), nth_(nth), button_(button) {}

    void gather_events(EventSink& sink) override { look(sink); }
    void wait_events(EventSink& sink, std::optional<nanoseconds> timeout) override {
        if (timeout) {
            clock_.advance(*timeout);
            look(sink);
            return;
        }
        if (paused_) {  // held: a blocking wait, over when Pause is pressed again
            ++held_waits;
            passes_when_held = Runtime::active().passes();
            clock_.advance(5s);
            sink.key_pressed(HostKey{HostKey::Kind::Character, 'x'});  // typed while paused: not kept
            sink.key_pressed(HostKey{HostKey::Kind::Pause});
            paused_ = false;
            return;
        }
        if (next_key_ < keys_.size()) sink.key_pressed(keys_[next_key_++]);
        else sink.close_requested();
        waits_since_key_ = 0;
    }

    int held_waits = 0;
    std::uint64_t passes_at_pause = 0, passes_when_held = 0;

private:
    void look(EventSink& sink) {
        if (next_key_ == after_key_ && ++waits_since_key_ == nth_ && !paused_) {
            if (button_) sink.button_pressed(HostKey{HostKey::Kind::Pause});
            else sink.key_pressed(HostKey{HostKey::Kind::Pause});
            paused_ = true;
            passes_at_pause = Runtime::active().passes();
        }
    }

    FakeClock& clock_;
    std::vector<HostKey> keys_;
    std::size_t after_key_, next_key_ = 0;
    int nth_, waits_since_key_ = 0;
    bool button_, paused_ = false;
};

std::vector<HostKey> prism_keys() {
    std::vector<HostKey> keys;
    for (char c : std::string("1\r1\r1\r1\r1\raaaaaaa"))
        keys.push_back(c == '\r' ? HostKey{HostKey::Kind::Enter} : HostKey{HostKey::Kind::Character, c});
    return keys;
}

struct PacedRun {
    std::string trace;
    nanoseconds elapsed;
};

PacedRun run_paced(Backend& window, FakeClock& clock) {
    std::ostringstream out;
    Trace trace(&out);
    RunSettings settings;
    settings.pass_time = 10us;
    settings.clock = &clock;
    run_program(START, window, trace, settings);
    return {out.str(), clock.elapsed()};
}

TEST(Pause, HoldsTheClockAndGoesOnExactlyWhereItStopped) {
    FakeClock plain_clock;
    PausingWindow plain(plain_clock, prism_keys(), 99, 0);
    const PacedRun unpaused = run_paced(plain, plain_clock);

    const struct {
        const char* moment;
        std::size_t after_key;
        int nth;
        bool button = false;
    } cases[] = {
        {"the confirmation pause of the main menu", 2, 3},
        {"between two lines of the prism's first sweep", 12, 5},
        {"late in the prism's last sweep", 16, 150},
        {"the prism's first sweep, by the pause button", 12, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        FakeClock clock;
        PausingWindow window(clock, prism_keys(), c.after_key, c.nth, c.button);
        const PacedRun paused = run_paced(window, clock);
        EXPECT_EQ(paused.trace, unpaused.trace);
        EXPECT_EQ(window.held_waits, 1) << "held in one blocking wait, no busy loop";
        EXPECT_EQ(window.passes_when_held, window.passes_at_pause) << "no pass ran once paused";
        EXPECT_NEAR(std::chrono::duration<double>(paused.elapsed - unpaused.elapsed).count(), 5.0, 0.04);
    }
}

}  // namespace
}  // namespace soridora
