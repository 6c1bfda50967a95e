// The choice list, key by key: which captions are redrawn in which look,
// when it beeps, and which item it answers.
#include <gtest/gtest.h>

#include <sstream>

#include "routines.h"
#include "state.h"
#include "operations.h"
#include "harness.h"

namespace soridora {
namespace {

// What the trace shows after the list is drawn, in words: "2:marked" for a
// redraw of caption 2 in the marked look, "beep", "mark" for the ▼, "pause".
std::string events(const testing::Run& run) {
    // Foreground and attribute are carried from one COLOR line to the next, since a line may name
    // just one of them.
    std::string out, foreground, attribute;
    bool listed = false;
    for (const std::string& line : run.trace) {
        std::istringstream words(line);
        std::string op;
        words >> op;
        if (op == "COLOR") {
            // A field reads f=6 or a=4: its first letter picks the variable, and substr(2) leaves
            // the value.
            for (std::string field; words >> field;) (field[0] == 'f' ? foreground : attribute) = field.substr(2);
        } else if (op == "PRINT" && line.size() == 11 && line[9] >= 'A' && line[9] <= 'E') {
            // A caption's line is PRINT 2 "A" or PRINT 0 "A": eleven characters, the argument at 6
            // and the letter at 9. The list is first drawn with 2, so no caption is reported
            // before the first 0.
            listed = listed || line[6] == '0';
            if (!listed) continue;
            // Attribute 4 means plain whatever the foreground; only with another attribute does
            // foreground 6 tell current from marked.
            const char* look = attribute == "4" ? "plain" : foreground == "6" ? "current" : "marked";
            out += std::to_string(line[9] - 'A' + 1) + ":" + look + " ";
        } else if (op == "BEEP") {
            out += "beep ";
        } else if (op == "SYMBOL") {
            out += "mark ";
        } else if (op == "POLL") {
            // A poll of another length is kept as its whole line, so that it fails the comparison.
            out += line == "POLL 20000" ? "pause " : line + " ";
        }
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// With these numbers item k stands on row NY + HYS * k, so on 7, 9 and 11 for three items. All
// five captions are set whatever the count, so a redraw past the last item would show in the
// events.
testing::Run choose(float items, const std::string& keys) {
    return testing::run(CHOOSE, keys, [items] {
        NX = 15, NY = 5, HYS = 2, NSSU = items;
        const char* captions[] = {"", "A", "B", "C", "D", "E"};
        for (int k = 1; k <= 5; ++k) MSGNEXT[k] = captions[k];
        PsKEY(3, "\xd0");
    });
}

TEST(Choose, KeysRedrawAndAnswer) {
    // Up from 1 goes round to the last item and Down from the last to 1; a list of one or none
    // stays on 1. A key that chooses nothing beeps at first, is silent once a digit has marked an
    // item, and beeps again after an arrow: "2 4 0 a F3" has no beep, "2 Up a" has one.
    const struct {
        float items;
        const char* keys;
        const char* events;
        int answer;
    } cases[] = {
        {3, "Enter", "1:current 1:plain 1:marked pause", 1},
        {3, "Up Enter", "1:current 1:plain 3:current 3:plain 3:marked pause", 3},
        {3, "Down Down Down Enter",
         "1:current 1:plain 2:current 2:plain 3:current 3:plain 1:current 1:plain 1:marked pause", 1},
        {3, "4 0 a F3 Right Enter", "1:current beep beep beep beep beep 1:plain 1:marked pause", 1},
        {3, "2 4 0 a F3 Enter", "1:current 1:plain 2:marked mark 1:plain 2:marked pause", 2},
        {3, "1 Enter", "1:current 1:plain 1:marked mark 1:plain 1:marked pause", 1},
        {3, "2 3 Enter", "1:current 1:plain 2:marked mark 2:plain 3:marked mark 2:plain 3:marked pause", 3},
        {3, "2 Up a Enter", "1:current 1:plain 2:marked mark 2:plain 1:current beep 1:plain 1:marked pause", 1},
        {3, "3 Down Enter", "1:current 1:plain 3:marked mark 3:plain 1:current 1:plain 1:marked pause", 1},
        {5, "5 Down Up Enter",
         "1:current 1:plain 5:marked mark 5:plain 1:current 1:plain 5:current 5:plain 5:marked pause", 5},
        {1, "Up Down Enter", "1:current 1:plain 1:current 1:plain 1:current 1:plain 1:marked pause", 1},
        {0, "Down 2 Enter", "1:current 1:plain 1:current beep 1:plain 1:marked pause", 1},
    };
    for (const auto& c : cases) {
        const auto run = choose(c.items, c.keys);
        EXPECT_EQ(events(run), c.events) << c.keys;
        // The answer stays in the program's variables, which the next choose resets, so it is read
        // before the next case.
        EXPECT_EQ(MENUNEXT, c.answer) << c.keys;
        EXPECT_EQ(IN, "\x0d");
    }
}

TEST(Choose, DrawsNumberedLabelsAndLeavesTheOrdinaryColours) {
    const auto run = choose(3, "Enter");
    const std::vector<std::string> head(run.trace.begin() + 1, run.trace.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"LOCATE 8 7", "COLOR f=4 a=4", "PRINT 2 \"<　１> \"", "COLOR f=6",
                                             "PRINT 2 \"A\""}));
    // One position for each item: a label is not placed again when its caption is redrawn.
    EXPECT_EQ(run.lines("LOCATE 8"), (std::vector<std::string>{"LOCATE 8 7", "LOCATE 8 9", "LOCATE 8 11"}));
    EXPECT_EQ(run.trace.back(), "COLOR a=4");
    EXPECT_EQ(MENUSUNEXT, 3);
    EXPECT_EQ(I, 20001);  // the pause counted with I
    // Label and caption share the row: the caption starts at column 15.
    EXPECT_EQ(run.text.cell(8, 9).code, '<');
    EXPECT_EQ(run.text.cell(15, 9).code, 'B');
}

TEST(Choose, MarkStaysAfterAnArrowAndTheListIsGolden) {
    const auto browsing = testing::run_program("Down");
    EXPECT_TRUE(testing::matches_golden(browsing, "title-main-menu-down"));
    const auto marked = testing::run_program("2 Up");
    // The ▼ is drawn once, for the 2; Up does not draw it again, and the golden picture holds what
    // is left of it.
    EXPECT_EQ(marked.count("SYMBOL 624 378"), 1u);
    EXPECT_TRUE(testing::matches_golden(marked, "title-main-menu-marked-then-up"));
}

}  // namespace
}  // namespace soridora
