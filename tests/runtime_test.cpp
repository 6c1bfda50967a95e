// The runtime's operations as the trace records them, its event handling
// during pauses, and the type-ahead queue behind key waits.
#include <gtest/gtest.h>

#include <sstream>

#include "headless.h"
#include "operations.h"
#include "runtime.h"
#include "harness.h"

namespace soridora {
namespace {

using testing::run;
using testing::run_program;

TEST(RuntimeTrace, OperationsAndTheirOperands) {
    const auto result = run(+[] {
        PsKEY(3, "\xd0");
        PsCOLOR(7, 0, 7, 4, 15);
        PsCOLOR(9, 1, 2, 5, 1);
        PsCOLOR(9, 1, 2, 5, 8);
        PsCLS();
        PsLOCATE(15, 7);
        PsPRINT5(2, "<\x81\x40\x82\x50> ");
        PsPRINT5(0, "\x8a\x70\x92\x8c");
        PsSYMBOL40(624, 378, 1, 11, -1, "\x81\xa5");
        PsLINE(349.130432f, 0.4f, 130, -1, 13);
        PsPSET(220.0001f, 48.92f, 11);
        PsCIRCLE(320, 340, 100, 9, 0.4f, 0.5f, 1);
        PsBEEP();
        PfINPUT241();
        PsEND();
    }, "Enter");
    const std::vector<std::string> expected = {
        "KEY 3 \"ﾐ\"",
        "COLOR f=7 b=0 c=7 a=4",
        "COLOR f=9",
        "COLOR a=5",
        "CLS",
        "LOCATE 15 7",
        "PRINT 2 \"<　１> \"",
        "PRINT 0 \"角柱\"",
        "SYMBOL 624 378 1 11 -1 \"▼\"",
        "LINE 349.13043 0.4 130 -1 13",
        "PSET 220.0001 48.92 11",
        "CIRCLE 320 340 100 9 0.4 0.5 1",
        "BEEP",
        "INPUT \"\\x0d\"",
        "END",
    };
    EXPECT_EQ(result.trace, expected);
    EXPECT_EQ(result.reason, EndReason::Ended);
}

TEST(RuntimeTrace, PassesInARowFoldIntoOnePollLine) {
    const auto result = run(+[] {
        for (int i = 0; i < 3; ++i) PbCheckTrapMsg();
        PsLINE(0, 0, 1, 1, 1);
        for (int i = 0; i < 20000; ++i) PbCheckTrapMsg();
    }, "");
    EXPECT_EQ(result.trace, (std::vector<std::string>{"POLL 3", "LINE 0 0 1 1 1", "POLL 20000"}));
}

TEST(RuntimeTrace, ExhaustedKeysCloseTheWindowAtTheKeyWait) {
    const auto result = run(+[] {
        PfINPUT241();
        PfINPUT241();
        PsLINE(0, 0, 1, 1, 1);
    }, "7");
    EXPECT_EQ(result.trace, (std::vector<std::string>{"INPUT \"7\"", "CLOSE"}));
    EXPECT_EQ(result.reason, EndReason::Closed);
}

TEST(RuntimeTrace, FunctionKeysGiveTheirTextsAndNothingUntilGivenOne) {
    const auto result = run(+[] {
        PsKEY(10, "\xca");
        for (int i = 0; i < 3; ++i) PfINPUT241();
    }, "F10 F1 F3");
    EXPECT_EQ(result.lines("INPUT"), (std::vector<std::string>{"INPUT \"ﾊ\"", "INPUT \"\"", "INPUT \"\""}));
}

// A window that sends a burst of keys at its first look, and a close request
// once asked to wait for a key, or once `close_after` looks have passed.
class BurstBackend final : public Backend {
public:
    BurstBackend(int keys, int close_after) : keys_(keys), close_after_(close_after) {}
    void gather_events(EventSink& sink) override {
        ++looks_;
        for (; keys_ > 0; --keys_) sink.key_pressed(HostKey{HostKey::Kind::Character, 'k'});
        if (close_after_ && looks_ >= close_after_) sink.close_requested();
    }
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        if (!timeout) sink.close_requested();
    }
    void present(const IndexedImage&, const Box&) override { ++presents_; }
    int looks_ = 0, presents_ = 0;

private:
    int keys_, close_after_;
};

TEST(Runtime, KeysTypedAheadWaitInABoundedQueue) {
    BurstBackend backend(20, 0);
    Trace trace;
    Runtime runtime(backend, trace, std::chrono::nanoseconds(0));
    int taken = 0;
    try {
        for (;;) {
            PfINPUT241();
            EXPECT_LE(runtime.keys().size(), KeyQueue::kCapacity);
            ++taken;
        }
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.reason, EndReason::Closed);
    }
    EXPECT_EQ(taken, 16);
}

TEST(Runtime, CloseRequestEndsAPauseWithinAFewThousandPasses) {
    BurstBackend backend(0, 2);
    std::ostringstream out;
    Trace trace(&out);
    int passes = 0;
    {
        Runtime runtime(backend, trace, std::chrono::nanoseconds(0));
        try {
            for (; passes < 1'000'000; ++passes) PbCheckTrapMsg();
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.reason, EndReason::Closed);
        }
    }
    EXPECT_GT(passes, 0);
    EXPECT_LT(passes, 10'000);
    EXPECT_EQ(out.str(), "POLL " + std::to_string(passes + 1) + "\nCLOSE\n");
}

// Input counted in passes: one key at pass `at`, counting how often the
// runtime asks whether something is due.
class OneTimedKey final : public ScriptedBackend {
public:
    explicit OneTimedKey(std::uint64_t at) : at_(at) {}
    std::uint64_t deliver_due(EventSink& sink, std::uint64_t passes) override {
        ++asked;
        if (passes < at_ || given_at) return given_at ? kNever : at_;
        given_at = passes;
        sink.key_pressed(HostKey{HostKey::Kind::Character, 'k'});
        return kNever;
    }
    std::uint64_t deliver_for_key_wait(EventSink& sink, std::uint64_t) override {
        sink.close_requested();
        return kNever;
    }
    int asked = 0;
    std::uint64_t given_at = 0;

private:
    std::uint64_t at_;
};

// Headless nothing can come between the passes but what is timed, and
// nothing is shown: a pause is taken whole, its passes made without the
// runtime, which is asked only at the pass where a key is due.  Passes
// asked for a count at a time come out as the same passes one by one,
// also where a count runs past the key's pass.
TEST(Runtime, ScriptedInputLetsAPauseRunWithoutLooks) {
    const struct {
        const char* how;
        void (*million_passes)();
    } ways[] = {
        {"one by one", +[] { for (int i = 0; i < 1'000'000; ++i) PbCheckTrapMsg(); }},
        {"all at once", +[] { PbCheckTrapMsg(1'000'000); }},
        {"999 at a time", +[] {
             for (int i = 0; i < 1'001; ++i) PbCheckTrapMsg(999);
             PbCheckTrapMsg(1'000'000 - 999 * 1'001);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        OneTimedKey backend(600'000);
        std::ostringstream out;
        Trace trace(&out);
        int asked_in_pause = 0;
        {
            Runtime runtime(backend, trace, std::chrono::nanoseconds(0));
            try {
                way.million_passes();
                asked_in_pause = backend.asked;
                EXPECT_EQ(PfINPUT241(), "k");
                PfINPUT241();
            } catch (const ProgramEnd& end) {
                EXPECT_EQ(end.reason, EndReason::Closed);
            }
        }
        EXPECT_EQ(backend.given_at, 600'000u) << "the key came at its pass";
        EXPECT_EQ(asked_in_pause, 2) << "asked at its first pass and at the key's, not every few thousand passes";
        EXPECT_EQ(out.str(), "POLL 1000000\nINPUT \"k\"\nCLOSE\n");
    }
}

TEST(Runtime, DrawingIsPresentedBeforeTheKeyWaitBlocks) {
    BurstBackend backend(0, 0);
    Trace trace;
    Runtime runtime(backend, trace, std::chrono::nanoseconds(0));
    PsLINE(0, 0, 10, 10, 4);
    const int before = backend.presents_;
    EXPECT_THROW(PfINPUT241(), ProgramEnd);
    EXPECT_EQ(backend.presents_, before + 1);
}

// Pause in a key script holds the program where it is until the next token:
// Pause resumes it, any other key is typed while paused and not kept, and a
// script that ends meanwhile closes the window.  Nothing runs while paused,
// so the trace is the one without the pause.
TEST(HeadlessPause, HoldsTheProgramUntilTheNextTokenAndNeverSpins) {
    const std::string settings = "1 Enter 1 Enter 1 Enter 3 Enter 1 Enter ";  // the prism, 速い, 狭い, 高い
    const std::string stages = "a a a a a a a";
    const auto plain = run_program(settings + stages);
    ASSERT_EQ(plain.reason, EndReason::Closed);
    const struct {
        const char* what;
        std::string keys, same_as;
    } cases[] = {
        {"paused in the first sweep and resumed", settings + "Pause@2000 Pause " + stages, settings + stages},
        {"a key typed while paused", settings + "Pause@2000 x Enter Pause " + stages, settings + stages},
        {"paused twice in the first sweep", settings + "Pause@2000 Pause Pause@5000 Pause " + stages,
         settings + stages},
        {"paused in the confirmation pause of a menu", "1 Pause@100 Pause " + settings.substr(2) + stages,
         settings + stages},
        {"Pause at a key wait does nothing", settings + "a Pause a a a a a a", settings + stages},
        {"the keys run out while paused: closed there", settings + "Pause@2000", settings + "Close@2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto paused = run_program(c.keys);
        const auto expected = run_program(c.same_as);
        EXPECT_EQ(paused.trace, expected.trace);
        EXPECT_EQ(paused.frame.pixels, expected.frame.pixels);
    }
}

}  // namespace
}  // namespace soridora
