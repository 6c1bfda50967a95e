// The pace of pauses and frames, driven by a fake clock: every wait the
// runtime asks of its backend moves the clock, so the tests see each one.
#include <gtest/gtest.h>

#include <algorithm>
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
// them `late` longer, and whose key waits end the run.
class FakeWindow final : public Backend {
public:
    FakeWindow(FakeClock& clock, int late_wait = -1, nanoseconds late = 0ns)
        : clock_(clock), late_wait_(late_wait), late_(late) {}

    void wait_events(EventSink& sink, std::optional<nanoseconds> timeout) override {
        if (!timeout) return sink.close_requested();
        waits.push_back(*timeout);
        clock_.advance(*timeout + (int(waits.size()) - 1 == late_wait_ ? late_ : 0ns));
    }
    void present(const IndexedImage&, const Box& changed) override {
        presents.push_back(clock_.elapsed());
        boxes.push_back(changed);
    }

    std::vector<nanoseconds> waits, presents;
    std::vector<Box> boxes;

private:
    FakeClock& clock_;
    int late_wait_;
    nanoseconds late_;
};

constexpr nanoseconds kFrame = 1'000'000'000ns / 60;

TEST(Pacer, PassesTakeTheirNominalTimeWithAWakeUpPerFrame) {
    const struct {
        const char* what;
        int late_wait;
        nanoseconds late, expected;
    } cases[] = {
        {"on time", -1, 0ns, 200ms},
        {"one wake-up 5 ms late: the schedule catches up", 3, 5ms, 200ms},
        {"one wake-up 50 ms late: the schedule restarts rather than racing", 3, 50ms, 250ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        FakeWindow window(clock, c.late_wait, c.late);
        Trace trace;
        {
            Runtime runtime(window, trace, 10us, clock);
            for (int i = 0; i < 20'000; ++i) PbCheckTrapMsg();
        }
        // The last pass may be up to a frame ahead of the clock when it is made.
        EXPECT_GE(clock.elapsed(), c.expected - kFrame);
        EXPECT_LE(clock.elapsed(), c.expected + 1ms);
        EXPECT_LE(window.waits.size(), std::size_t(c.expected / kFrame) + 2);
        for (const auto wait : window.waits) EXPECT_GE(wait, Pacer::kMinWait);
    }
}

TEST(Pacer, FramesComeNoFasterThanTheFrameIntervalAndOnlyForWhatChanged) {
    FakeClock clock;
    FakeWindow window(clock);
    Trace trace;
    {
        Runtime runtime(window, trace, 10us, clock);
        for (int i = 0; i < 20'000; ++i) {
            PsPSET(static_cast<float>(i % 640), static_cast<float>(i / 640), 7);
            PbCheckTrapMsg();
        }
        PsLINE(0, 399, 9, 399, 3);
        EXPECT_THROW(PfINPUT241(), ProgramEnd);
    }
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
    FakeClock clock;
    FakeWindow window(clock);
    Trace trace;
    Runtime runtime(window, trace, 0ns, clock);
    for (int i = 0; i < 100'000; ++i) PbCheckTrapMsg();
    EXPECT_EQ(clock.elapsed(), 0ns);
    EXPECT_TRUE(window.waits.empty());
}

TEST(Pacer, AKeyWaitBlocksUntilADrawnFrameIsDueThenShowsIt) {
    FakeClock clock;
    FakeWindow window(clock);
    Trace trace;
    Runtime runtime(window, trace, 10us, clock);
    PsPSET(1, 1, 7);
    EXPECT_THROW(PfINPUT241(), ProgramEnd);  // the first frame is due at once
    ASSERT_EQ(window.presents.size(), 1u);
    EXPECT_TRUE(window.waits.empty());
}

}  // namespace
}  // namespace soridora

namespace soridora {
namespace {

// A window whose keys come one at each key wait, that presses Pause at the
// `nth` timed wait after its `after_key`-th key (on a keyboard, or on the
// page's ⏸ button), and again once the program has been held for five seconds.
class PausingWindow final : public Backend {
public:
    PausingWindow(FakeClock& clock, std::vector<HostKey> keys, std::size_t after_key, int nth, bool button = false)
        : clock_(clock), keys_(std::move(keys)), after_key_(after_key), nth_(nth), button_(button) {}

    void wait_events(EventSink& sink, std::optional<nanoseconds> timeout) override {
        if (timeout) {
            clock_.advance(*timeout);
            if (next_key_ == after_key_ && ++waits_since_key_ == nth_ && !paused_) {
                if (button_) sink.button_pressed(HostKey{HostKey::Kind::Pause});
                else sink.key_pressed(HostKey{HostKey::Kind::Pause});
                paused_ = true;
                passes_at_pause = Runtime::active().passes();
            }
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
        {"late in the prism's last sweep", 16, 300},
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
