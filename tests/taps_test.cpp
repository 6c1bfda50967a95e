// Taps and clicks as keys: where the items of each list stand, what a tap
// at a prompt gives, and a whole lesson driven by taps alone, whose trace is
// that of the keys.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "choice_taps.h"
#include "harness.h"
#include "headless.h"
#include "routines.h"
#include "run.h"

namespace soridora {
namespace {

using Kind = HostKey::Kind;

std::string keys_text(const std::vector<HostKey>& keys) {
    std::string out;
    for (const HostKey& key : keys) out += key.kind == Kind::Enter ? std::string("Enter") : std::string(1, key.character);
    return out;
}

// The centre of text cell (column, row), in picture pixels.
int cx(int column) { return column * 8 + 4; }
int cy(int row) { return row * 16 + 8; }

TEST(Taps, PointsOnEachListBecomeTheKeysOfTheirItem) {
    const struct {
        const char* where;
        const char* keys;  // typed to reach the key wait where the taps land
        int x, y;
        const char* expected;
    } cases[] = {
        // The main menu: items on rows 7, 9, 11; labels from column 8, captions
        // from 15, the longest (底面の移動シミュ－レション) to column 40.  Each item's band
        // reaches half way to its neighbours, and as far above the first and
        // below the last.
        {"main menu, label of item 1", "", cx(8), cy(7), "1Enter"},
        {"main menu, caption of item 2", "", cx(30), cy(9), "2Enter"},
        {"main menu, last cell of caption 3 (終了)", "", cx(18), cy(11), "3Enter"},
        {"main menu, right of the short caption 3", "", cx(22), cy(11), "3Enter"},
        {"main menu, last cell of the longest caption", "", cx(40), cy(11), "3Enter"},
        {"main menu, right of the longest caption", "", cx(41), cy(9), ""},
        {"main menu, left of the labels", "", cx(7), cy(7), ""},
        {"main menu, blank row between items 1 and 2, upper half", "", cx(20), 8 * 16 + 2, "1Enter"},
        {"main menu, blank row between items 1 and 2, lower half", "", cx(20), 8 * 16 + 13, "2Enter"},
        {"main menu, half a row above item 1", "", cx(10), 6 * 16 + 9, "1Enter"},
        {"main menu, above the band of item 1", "", cx(10), 6 * 16 + 6, ""},
        {"main menu, half a row below item 3", "", cx(10), 12 * 16 + 6, "3Enter"},
        {"main menu, below the band of item 3", "", cx(10), 12 * 16 + 9, ""},
        {"main menu, the title", "", 300, 40, ""},
        {"main menu, top edge of item 1", "", cx(10), 7 * 16, "1Enter"},
        {"main menu, bottom edge of item 1", "", cx(10), 8 * 16 - 1, "1Enter"},
        {"line menu, item 5 (メニュ－へ)", "Enter", cx(16), cy(15), "5Enter"},
        {"line menu, item 4", "Enter", cx(9), cy(13), "4Enter"},
        {"base menu, item 3", "2 Enter", cx(20), cy(11), "3Enter"},
        {"base menu, where a fourth item would be", "2 Enter", cx(20), cy(13), ""},
        // The settings: lists of four on successive rows under their headings.
        {"speed list, item 1", "Enter Enter", cx(30), cy(7), "1Enter"},
        {"speed list, item 4", "Enter Enter", cx(22), cy(10), "4Enter"},
        {"speed list, its heading", "Enter Enter", cx(12), cy(7), ""},
        {"spacing list, item 3", "Enter Enter 1 Enter", cx(30), cy(14), "3Enter"},
        {"spacing list, the speed list above it", "Enter Enter 1 Enter", cx(30), cy(8), ""},
        {"height list, item 2", "Enter Enter 1 Enter 1 Enter", cx(30), cy(18), "2Enter"},
        // A prompt of an animation: anywhere on the picture goes on.
        {"prompt", "Enter Enter 1 Enter 1 Enter 1 Enter", 320, 200, "Enter"},
        {"prompt, a corner", "Enter Enter 1 Enter 1 Enter 1 Enter", 639, 399, "Enter"},
        {"prompt, off the picture", "Enter Enter 1 Enter 1 Enter 1 Enter", 640, 200, ""},
        {"main menu, off the picture", "", -1, cy(7), ""},
    };
    const ChoiceListTaps taps;
    for (const auto& c : cases) {
        const auto shown = testing::run_program(c.keys);
        EXPECT_EQ(keys_text(taps.keys_for_tap(c.x, c.y, shown.text)), c.expected) << c.where;
    }
}

// Presses at each key wait, one list of them for each, then closes the
// window; while the program works, the presses of `while_drawing`, at the
// first operation after each pass (so not at the key wait that follows); a
// program that never comes back to a key wait is closed after a while.
using Presses = std::function<void(EventSink&)>;
class PressBackend final : public ScriptedBackend {
public:
    PressBackend(Presses while_drawing, std::vector<Presses> at_waits)
        : while_drawing_(std::move(while_drawing)), at_waits_(std::move(at_waits)) {}
    std::uint64_t deliver_due(EventSink& sink, std::uint64_t passes) override {
        if (passes > passes_) {
            while_drawing_(sink);
            if (++drawing_presses == kMostDrawingPresses) sink.close_requested();
        }
        passes_ = passes;
        return kNever;
    }
    std::uint64_t deliver_for_key_wait(EventSink& sink, std::uint64_t) override {
        if (next_ == at_waits_.size()) sink.close_requested();
        else at_waits_[next_++](sink);
        return kNever;
    }
    std::size_t drawing_presses = 0;  // how often `while_drawing` was pressed
    static constexpr std::size_t kMostDrawingPresses = 20'000;

private:
    Presses while_drawing_;
    std::vector<Presses> at_waits_;
    std::size_t next_ = 0;
    std::uint64_t passes_ = 0;
};

// Taps a point at each key wait, three times; taps while the program works count for nothing.
PressBackend tapping_at_waits(const std::vector<std::pair<int, int>>& taps) {
    std::vector<Presses> at_waits;
    for (const auto& [x, y] : taps)
        at_waits.push_back([x = x, y = y](EventSink& sink) { for (int i = 0; i < 3; ++i) sink.pointer_pressed(x, y); });
    return PressBackend([](EventSink& sink) { sink.pointer_pressed(320, 200); }, std::move(at_waits));
}

RunSettings tapping(const TapMap& map) {
    RunSettings settings;
    settings.taps = &map;
    return settings;
}

TEST(Taps, ALessonDrivenByTapsAloneLeavesTheTraceOfItsKeys) {
    // The prism at 速い, 狭い, 高い, each prompt tapped, back in the line menu.
    // A tap gives its item's digit and Enter; before each, a tap on the stars
    // at the top, which gives nothing.
    const std::vector<std::pair<int, int>> taps = {
        {0, 0}, {cx(8), cy(7)},    // main menu: 母線の移動
        {0, 0}, {cx(16), cy(7)},   // line menu: 角柱
        {0, 0}, {cx(30), cy(7)},   // speed: 速い
        {0, 0}, {cx(30), cy(12)},  // spacing: 狭い
        {0, 0}, {cx(30), cy(19)},  // height: 高い
        {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100},  // the prompts
    };
    PressBackend backend = tapping_at_waits(taps);
    const ChoiceListTaps map;
    std::ostringstream tapped;
    Trace trace(&tapped);
    const auto run = run_program(START, backend, trace, tapping(map));
    const auto typed = testing::run_program("1 Enter 1 Enter 1 Enter 1 Enter 3 Enter Enter Enter Enter Enter Enter Enter Enter");
    EXPECT_EQ(tapped.str(), typed.joined());
    EXPECT_EQ(run.frame, typed.frame);
}

TEST(Presses, ButtonsAndAClickersKeysCountOnlyAtAKeyWaitWithNoneTypedAhead) {
    // The prism at 速い, 狭い, 高い, each stage gone on with the key bar's 決定
    // or a clicker's Page Down, three times at each key wait; while the
    // program draws, 決定, Page Down and 1 are pressed at every operation.
    // Only the first press at each wait counts: no stage is skipped.
    const HostKey enter{Kind::Enter}, clicker{Kind::Other};
    const auto digit = [](char c) { return HostKey{Kind::Character, c}; };
    const std::vector<HostKey> pressed = {digit('1'), enter,   digit('1'), enter, digit('1'), enter,   digit('1'),
                                          enter,      digit('3'), enter,   clicker, enter,    clicker, enter,
                                          clicker,    enter,   clicker,    enter};
    std::vector<Presses> at_waits;
    for (const HostKey& key : pressed)
        at_waits.push_back([key](EventSink& sink) { for (int i = 0; i < 3; ++i) sink.button_pressed(key); });
    PressBackend backend(
        [&](EventSink& sink) {
            for (const HostKey& key : {enter, clicker, digit('1')}) sink.button_pressed(key);
        },
        std::move(at_waits));
    std::ostringstream pressed_trace;
    Trace trace(&pressed_trace);
    const auto run = run_program(START, backend, trace, {});

    std::vector<Presses> typed_at_waits;
    for (const HostKey& key : pressed) typed_at_waits.push_back([key](EventSink& sink) { sink.key_pressed(key); });
    PressBackend typist([](EventSink&) {}, std::move(typed_at_waits));
    std::ostringstream typed_trace;
    Trace typed(&typed_trace);
    const auto reference = run_program(START, typist, typed, {});
    EXPECT_GT(backend.drawing_presses, 100u);
    EXPECT_EQ(pressed_trace.str(), typed_trace.str());
    EXPECT_EQ(run.frame, reference.frame);
}

}  // namespace
}  // namespace soridora
