// The whole program from start-up: the title screen, the main loop through
// its menus, and the settings screen, checked by trace, grid and picture.
#include <gtest/gtest.h>

#include "routines.h"
#include "state.h"
#include "texts.h"
#include "harness.h"

namespace soridora {
namespace {

using testing::run_program;

// Builds a trace line exactly as a run records it, so tests can compare whole strings. The text
// must be the UTF-8 form, the reads member of a caption; the bytes member is what the program's
// own variables are compared with.
std::string quoted_print(int style, std::string_view utf8) {
    return "PRINT " + std::to_string(style) + " \"" + std::string(utf8) + "\"";
}

// Searches from the end, because a line such as CLS occurs several times in one run and the tests
// want the state after the last one. The decrement inside the condition ends the unsigned loop
// after index 0, and an empty trace gives npos.
std::size_t index_of_last(const testing::Run& run, const std::string& line) {
    for (std::size_t i = run.trace.size(); i-- > 0;)
        if (run.trace[i] == line) return i;
    return std::string::npos;
}

// A key held down while the program is busy (here in the confirmation pause
// of the main menu) repeats into the type-ahead queue, which keeps the first
// 16; the menu then takes those 16 and the next key as a pupil typed them.
TEST(TypeAhead, AHeldKeyRepeatsThroughTheBoundedQueue) {
    std::string keys = "Enter";
    for (int i = 0; i < 40; ++i) keys += " Down@100";
    const auto run = run_program(keys + " Enter");
    // Of the 40 repeats sent, 16 fit the queue and 24 are lost, so the count shows the bound and
    // not the length of the hold.
    EXPECT_EQ(run.count("INPUT \"\\x1f\""), 16u);
    // One Enter answers the main menu and one the solid menu. The second still arrives because it
    // is typed after the queue has been taken.
    EXPECT_EQ(run.count("INPUT \"\\x0d\""), 2u);
    // 16 steps down the list of 5, wrapping, from item 1: the second solid's settings.
    EXPECT_EQ(MENU1, 1);
    // 16 steps round 5 items leave 16 mod 5 = 1 step, from item 1 to item 2.
    EXPECT_EQ(MENU, 2);
    EXPECT_EQ(run.count("SYMBOL 20 16 2 11 0 \"母線の移動シミュ－レション  円柱\""), 1u);
}

TEST(StartUp, FunctionKeysAndMenuTables) {
    // With no keys the run stops at the main menu's first wait, so the tables are seen as start-up
    // leaves them.
    const auto run = run_program("");
    EXPECT_EQ(std::vector<std::string>(run.trace.begin(), run.trace.begin() + 4),
              (std::vector<std::string>{"KEY 3 \"ﾐ\"", "KEY 2 \"ﾋ\"", "KEY 6 \"ﾁ\"", "KEY 10 \"ﾊ\""}));
    // Items in the main menu, the generating-line menu and the moving-base menu, in the order of
    // MENU1 0, 1 and 2. The last item of each submenu leads back, so its caption sits at index 5
    // and index 3 below.
    EXPECT_EQ((std::vector<int>{MENUSU1_tab[0], MENUSU1_tab[1], MENUSU1_tab[2]}), (std::vector<int>{3, 5, 3}));
    EXPECT_EQ(MSG[1][5], std::string(kCaptionToMenu.bytes));
    EXPECT_EQ(MSG[2][3], std::string(kCaptionToMenu.bytes));
    EXPECT_EQ(VER, "2.00");
    EXPECT_EQ(HVER, std::string(kVersionDate.bytes));
}

TEST(MainLoop, TheRoadOfOneRun) {
    // Six of the a keys step through the prism's stages and the seventh returns to its menu. Four
    // Downs then reach item 5, back to the main menu, and two more Downs reach item 3, which ends
    // the program.
    const auto run = run_program("1 Enter Enter Enter Enter Enter a a a a a a a Down Down Down Down Enter Down Down Enter");
    EXPECT_EQ(run.reason, EndReason::Ended);
    EXPECT_EQ(run.trace.back(), "END");
    // Main menu, generating-line menu, settings (cleared at both ends), the same menu again, main menu.
    EXPECT_EQ(run.count("CLS"), 6u);
    std::vector<std::string> first_items;  // the caption drawn after each label "<　１> "
    // The caption is two trace lines after its label. Adding 2 to i, instead of subtracting it
    // from the size, keeps the unsigned bound right for a short trace.
    for (std::size_t i = 0; i + 2 < run.trace.size(); ++i)
        if (run.trace[i] == "PRINT 2 \"<　１> \"") first_items.push_back(run.trace[i + 2]);
    const auto item = [](const SjisText& text) { return quoted_print(2, text.reads); };
    EXPECT_EQ(first_items, (std::vector<std::string>{item(kCaptionGeneratingLine), item(kCaptionPrism), item(kSpeedFast),
                                                     item(kSpacingNarrow), item(kHeightLow), item(kCaptionPrism),
                                                     item(kCaptionGeneratingLine)}));
    // No picture is compared here, so the exact count is what reveals a line gained or lost while
    // the prism is drawn.
    EXPECT_EQ(run.count("LINE"), 426u);
}

TEST(MainLoop, ToMenuLeadsBackWithoutSettings) {
    // The first script types the item's number, the second moves Up from item 1 and wraps to the
    // last of 3.
    for (const char* keys : {"Enter 5 Enter", "2 Enter Up Enter"}) {
        const auto run = run_program(keys);
        // Speed is the first list of the settings, so without its heading the settings were not
        // entered.
        EXPECT_EQ(run.count(quoted_print(0, kSpeedHeading.reads)), 0u) << keys;
        EXPECT_EQ(run.count("CLS"), 3u) << keys;
        EXPECT_EQ(MENU1, 0) << keys;
    }
}

TEST(Settings, ToMainMenuInAnyListAbandonsTheSolid) {
    // The cases leave from the first, second and third list, by the number 4 or by Up wrapping
    // from item 1 to item 4. The list left from has already printed its heading, so leaving the
    // first gives 1.
    const struct {
        const char* keys;
        std::size_t headings;  // settings headings printed before it
    } cases[] = {
        {"Enter Enter 4 Enter", 1},          {"Enter Enter Up Enter", 1},
        {"Enter Enter Enter 4 Enter", 2},    {"2 Enter 2 Enter Enter Up Enter", 2},
        {"Enter 3 Enter 2 Enter 3 Enter 4 Enter", 3}, {"Enter Enter Enter Enter Up Enter", 3},
    };
    for (const auto& c : cases) {
        const auto run = run_program(c.keys);
        const std::size_t headings = run.count(quoted_print(0, kSpeedHeading.reads)) +
                                     run.count(quoted_print(0, kSpacingHeading.reads)) +
                                     run.count(quoted_print(0, kHeightHeading.reads));
        EXPECT_EQ(headings, c.headings) << c.keys;
        EXPECT_EQ(run.count("LINE") + run.count("PSET") + run.count("CIRCLE"), 0u) << c.keys;
        // After the confirmation pause: the title screen with the main menu, waiting on item 1.
        const std::size_t pause = index_of_last(run, "POLL 20000");
        // An index of npos would wrap to 0 when 1 is added, and the checks below would read the
        // start of the trace.
        ASSERT_NE(pause, std::string::npos);
        EXPECT_EQ(run.trace[pause + 1], "COLOR a=4") << c.keys;
        EXPECT_EQ(run.trace[pause + 2], "COLOR f=7 b=0 c=7 a=4") << c.keys;
        EXPECT_EQ(run.trace[pause + 3], "CLS") << c.keys;
        // The last trace line is the CLOSE written when the keys run out, so the highlighted item
        // is the one before it.
        EXPECT_EQ(run.trace[run.trace.size() - 2], quoted_print(0, kCaptionGeneratingLine.reads)) << c.keys;
        EXPECT_EQ(MENU1, 0) << c.keys;
    }
}

TEST(Settings, HeadingNamesTheModeAndTheSolid) {
    const struct {
        const char* keys;
        const SjisText& mode;
        const SjisText& solid;
    } cases[] = {
        {"Enter Enter", kCaptionGeneratingLine, kCaptionPrism},
        {"Enter 2 Enter", kCaptionGeneratingLine, kCaptionCylinder},
        {"Enter 3 Enter", kCaptionGeneratingLine, kCaptionPyramid},
        {"Enter 4 Enter", kCaptionGeneratingLine, kCaptionCone},
        {"2 Enter Enter", kCaptionMovingBase, kCaptionPrism},
        {"2 Enter 2 Enter", kCaptionMovingBase, kCaptionCylinder},
    };
    for (const auto& c : cases) {
        const auto run = run_program(c.keys);
        const std::string heading = std::string(c.mode.reads) + "  " + std::string(c.solid.reads);
        // The title is drawn once for each of the two menus passed, then the heading replaces it
        // at the same place.
        EXPECT_EQ(run.lines("SYMBOL 20 16"), (std::vector<std::string>{"SYMBOL 20 16 2 5 0 \"　ソリドーラ\"",
                                                                        "SYMBOL 20 16 2 5 0 \"　ソリドーラ\"",
                                                                        "SYMBOL 20 16 2 11 0 \"" + heading + "\""}))
            << c.keys;
        // The heading is drawn a second time, 2 to the left and 1 down.
        EXPECT_EQ(run.lines("SYMBOL 18 17").back(), "SYMBOL 18 17 2 15 0 \"" + heading + "\"");
    }
}

TEST(Settings, AnswersBecomeSpeedSpacingAndHeight) {
    // Speed and spacing are typed as numbers, height is reached with Down; both ways must leave
    // the item's number in the string.
    const auto run = run_program("Enter Enter 2 Enter 3 Enter Down Enter");
    EXPECT_EQ(TT_str, "2");
    EXPECT_EQ(HB_str, "3");
    EXPECT_EQ(HB, 3.0f);
    EXPECT_EQ(HH_str, "2");
    // Answer 2 becomes a height of 200, whereas the spacing answer 3 is used as it stands.
    EXPECT_EQ(HH, 200.0f);
    // The screen is cleared before the animation, which prints its first prompt in colour 4.
    const std::size_t clear = index_of_last(run, "CLS");
    EXPECT_EQ(run.trace[clear - 1], "COLOR a=4");
}

TEST(TitleScreen, RowsOfStarsAndTheCreditLine) {
    const auto run = run_program("");
    for (const int row : {0, 3})
        for (int column = 0; column < 80; ++column) {
            EXPECT_EQ(run.text.cell(column, row).code, '*');
            EXPECT_EQ(run.text.cell(column, row).colour, column % 2 ? 5 : 4);
        }
    // Two rows of 80. The cells show only the final screen; the count also excludes stars printed
    // elsewhere or twice.
    EXPECT_EQ(run.count("PRINT 2 \"*\""), 160u);

    std::string row23;
    std::vector<int> colours;
    for (int column = 0; column < 80; ++column) {
        const Cell& cell = run.text.cell(column, 23);
        // A two-cell character keeps its whole code in the lead cell, so the trail is skipped. A
        // code of 0x8356 adds the bytes 0x83 and 0x56 to row23 but one entry to colours, which is
        // therefore indexed by character and not by column.
        if (cell.part == Cell::Part::Trail) continue;
        if (cell.part == Cell::Part::Lead) row23 += static_cast<char>(cell.code >> 8);
        row23 += static_cast<char>(cell.code & 0xFF);
        colours.push_back(cell.colour);
    }
    const std::string expected =
        std::string(kCredit.bytes) + std::string(kVersionDate.bytes) + std::string(kMade.bytes) + "2.00";
    EXPECT_EQ(row23.substr(0, expected.size()), expected);
    // The rest of the row must be blank, so npos is the passing result.
    EXPECT_EQ(row23.find_first_not_of(' ', expected.size()), std::string::npos);
    EXPECT_EQ(colours[0], 5);                  // ヨ
    EXPECT_EQ(colours[5], 5);                  // the blank after 房
    EXPECT_EQ(colours[6], 4);                  // 9, the date
    EXPECT_EQ(run.text.cell(0, 5).colour, 5);  // the instruction
}

TEST(TitleScreen, ListStartsOnItemOneAgainAfterAnAnimationAndAfterSettings) {
    // Both scripts choose a solid other than the first, item 3 and item 2, so a cursor left where
    // it was would show.
    for (const char* keys : {"Enter 3 Enter Enter Enter Enter a a a a a a a", "2 Enter 2 Enter 3 Enter 1 Enter 2 Enter a a"}) {
        const auto run = run_program(keys);
        const std::size_t n = run.trace.size();
        ASSERT_GT(n, 4u);
        EXPECT_EQ(run.trace[n - 4], "LOCATE 15 7") << keys;
        EXPECT_EQ(run.trace[n - 3], "COLOR f=6 a=5") << keys;
        EXPECT_EQ(run.trace[n - 2], quoted_print(0, kCaptionPrism.reads)) << keys;
        EXPECT_EQ(run.trace[n - 1], "CLOSE");
    }
}

TEST(Pictures, TitleSubmenuAndSettings) {
    EXPECT_TRUE(testing::matches_golden(run_program(""), "title-main-menu"));
    EXPECT_TRUE(testing::matches_golden(run_program("Enter"), "title-generating-line-menu"));
    const auto settings = run_program("Enter Enter 2 Enter Enter");
    // Checked in the trace as well, so that a missing or repeated mark is named directly and not
    // just as a differing picture.
    EXPECT_EQ(settings.count("SYMBOL 624 378 1 11 -1 \"▼\""), 1u);
    EXPECT_TRUE(testing::matches_golden(settings, "settings-height-list"));
}

}  // namespace
}  // namespace soridora
