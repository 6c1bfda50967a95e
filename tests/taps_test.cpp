// Taps and clicks as keys: where the items of each list stand, what a tap
// at a prompt gives, and a whole lesson driven by taps alone, whose trace is
// that of the keys.
#include <gtest/gtest.h>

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
        // The main menu: items on rows 7, 9, 11; labels from column 8, captions from 15.
        {"main menu, label of item 1", "", cx(8), cy(7), "1Enter"},
        {"main menu, caption of item 2", "", cx(30), cy(9), "2Enter"},
        {"main menu, last cell of caption 3 (終了)", "", cx(18), cy(11), "3Enter"},
        {"main menu, right of caption 3", "", cx(19), cy(11), ""},
        {"main menu, left of the labels", "", cx(7), cy(7), ""},
        {"main menu, gap between items", "", cx(20), cy(8), ""},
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

// Taps a point at each key wait, from a list, then closes the window.
class TapBackend final : public ScriptedBackend {
public:
    explicit TapBackend(std::vector<std::pair<int, int>> taps) : taps_(std::move(taps)) {}
    std::uint64_t deliver_due(EventSink& sink, std::uint64_t) override {
        // Taps while the program works count for nothing.
        sink.pointer_pressed(320, 200);
        return kNever;
    }
    std::uint64_t deliver_for_key_wait(EventSink& sink, std::uint64_t) override {
        if (next_ == taps_.size()) sink.close_requested();
        else for (int i = 0; i < 3; ++i) sink.pointer_pressed(taps_[next_].first, taps_[next_].second);
        ++next_;
        return kNever;
    }

private:
    std::vector<std::pair<int, int>> taps_;
    std::size_t next_ = 0;
};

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
    TapBackend backend(taps);
    const ChoiceListTaps map;
    std::ostringstream tapped;
    Trace trace(&tapped);
    const auto run = run_program(START, backend, trace, tapping(map));
    const auto typed = testing::run_program("1 Enter 1 Enter 1 Enter 1 Enter 3 Enter Enter Enter Enter Enter Enter Enter Enter");
    EXPECT_EQ(tapped.str(), typed.joined());
    EXPECT_EQ(run.frame, typed.frame);
}

}  // namespace
}  // namespace soridora
