// The six animations, checked against the trace over their settings, and
// their final pictures.
#include <gtest/gtest.h>

#include <sstream>

#include "catalogue.h"
#include "solids.h"
#include "state.h"
#include "lessons.h"
#include "texts.h"
#include "harness.h"

namespace soridora {
namespace {

using Solid = SolidEntry;
// find_solid's result is dereferenced as the references are bound, so each name here must be one
// the catalogue holds.
const Solid &kPrism = *find_solid("prism"), &kCylinder = *find_solid("cylinder"), &kPyramid = *find_solid("pyramid"),
            &kCone = *find_solid("cone"), &kLiftedPrism = *find_solid("lifted-prism"),
            &kLiftedCylinder = *find_solid("lifted-cylinder");

// The keys from its lesson's main menu to the solid's settings screen: its
// items' numbers, or Enter alone for an item that is current already.
std::string menu_keys(const Solid& solid) {
    // Item 1 becomes a bare Enter and other items their number and Enter. A main_item of 0 means
    // one menu level, otherwise the main menu's choice comes first: main item 1, item 2 gives
    // "Enter 2 Enter".
    auto choose = [](int item) { return item == 1 ? std::string("Enter") : std::to_string(item) + " Enter"; };
    return solid.main_item == 0 ? choose(solid.item) : choose(solid.main_item) + " " + choose(solid.item);
}

// One key is typed per stage, so this is also the number of INPUT entries a full animation leaves
// in its trace.
int prompts(const Solid& solid) { return static_cast<int>(solid.stages.size()); }

// The trace of one animation from its first operation to its last key, or to
// where the keys ran out when `keys_left_out` prompts are left unanswered.
std::vector<std::string> animation(const Solid& solid, int speed, int spacing, int height, int keys_left_out = 0) {
    // Each setting is typed as its number, then Enter, in the order speed, spacing, height.
    // Starting the loop at keys_left_out drops that many answers: 1 left out of 3 prompts types "
    // a" twice.
    std::ostringstream keys;
    keys << menu_keys(solid) << ' ' << speed << " Enter " << spacing << " Enter " << height << " Enter";
    for (int i = keys_left_out; i < prompts(solid); ++i) keys << " a";
    const auto run = testing::run_program(keys.str());
    // The animation begins after the settings screen's final clearing.
    auto start = run.trace.begin();
    // Each match overwrites the one before, so the last CLS that directly follows COLOR a=4 wins
    // and start lands just past it. The begin() test keeps *(it - 1) inside the trace.
    for (auto it = run.trace.begin(); it != run.trace.end(); ++it)
        if (*it == "CLS" && it != run.trace.begin() && *(it - 1) == "COLOR a=4") start = it + 1;
    auto end = start;
    // The increment both tests an entry and steps past it, so the range takes in the last INPUT.
    // Without the limit on inputs it would run on into the menu that follows the animation.
    int inputs = 0;
    while (end != run.trace.end() && *end != "CLOSE" && inputs < prompts(solid)) inputs += end++->rfind("INPUT", 0) == 0;
    return {start, end};
}

// A prefix match, since rfind from position 0 can succeed only at the start. "LINE" thus counts
// lines whatever their operands, and a longer prefix narrows the count.
std::size_t count(const std::vector<std::string>& lines, std::string_view prefix) {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.rfind(prefix, 0) == 0;
    return n;
}

// Lines drawn in each stage, a stage ending at its key.
std::vector<std::size_t> lines_per_stage(const std::vector<std::string>& trace) {
    // One stage is open from the start and each INPUT opens another, so a trace ending at its key
    // leaves an empty one over. pop_back drops it; in a trace cut short it drops the unfinished
    // stage instead.
    std::vector<std::size_t> stages{0};
    for (const auto& line : trace) {
        if (line.rfind("LINE", 0) == 0) ++stages.back();
        if (line.rfind("INPUT", 0) == 0) stages.push_back(0);
    }
    stages.pop_back();
    return stages;
}

// For a LINE entry, word 0 is the name, words 1 to 4 are the two end points and word 5 is the
// colour, which is how the tests below index the result.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Each sweep count is the edge's width divided by the spacing, rounded down: 140, 40, 30, 37 and
// 173 at spacing 3 give 46, 13, 10, 12 and 57. The first two stages draw their 5 + 1 lines with no
// delay, hence LINE less 6 for the POLL count.
TEST(MovingLine, PrismAndPyramidSweepEachEdgeByTheSpacing) {
    const struct {
        int spacing;
        std::vector<std::size_t> stages;
    } cases[] = {
        {1, {5, 1, 140, 40, 30, 37, 173}},
        {2, {5, 1, 70, 20, 15, 18, 86}},
        {3, {5, 1, 46, 13, 10, 12, 57}},
    };
    for (const Solid* solid : {&kPrism, &kPyramid})
        for (const auto& c : cases) {
            const auto trace = animation(*solid, 1, c.spacing, 3);
            EXPECT_EQ(lines_per_stage(trace), c.stages) << solid->name << " spacing " << c.spacing;
            EXPECT_EQ(count(trace, "POLL"), count(trace, "LINE") - 6);
        }
}

// 138 is 46 + 13 + 10 + 12 + 57, the swept lines at spacing 3. Both counts being equal shows that
// no delay in the trace used another number of passes.
TEST(MovingLine, DelayPassesFollowTheSpeed) {
    for (const int speed : {1, 2, 3}) {
        const auto trace = animation(kPyramid, speed, 3, 1);
        const std::string expected = "POLL " + std::to_string(3000 * speed);
        EXPECT_EQ(count(trace, "POLL"), 138u);
        EXPECT_EQ(count(trace, expected), 138u) << speed;
    }
}

// DELAY's passes and the counter it leaves, for the speeds and for texts
// that make its loop run once.
TEST(Delay, PassesAndCounterAsItsLoopLeavesThem) {
    // The counter ends on the first value past the limit, so 3000 passes leave 3001. With "0.0005"
    // the limit is 3000 * 0.0005 = 1.5, which lets 1 through and stops at 2.
    const struct {
        const char* speed;
        std::string polls;
        float counter;
    } cases[] = {
        {"1", "POLL 3000", 3001}, {"2", "POLL 6000", 6001}, {"3", "POLL 9000", 9001},
        {"0", "POLL 1", 2},       {"", "POLL 1", 2},        {"0.0005", "POLL 1", 2},
    };
    for (const auto& c : cases) {
        const auto run = testing::run(DELAY, "", [&] { TT_str = c.speed; });
        EXPECT_EQ(run.trace, std::vector<std::string>{c.polls}) << c.speed;
        EXPECT_EQ(TI, c.counter) << c.speed;
    }
}

TEST(MovingLine, EdgeLinesStartWhereTheSweepPutsThem) {
    // Edge 1 at spacing 3: 46 lines at x = 130, 133, ... 265, y falling by 40/46 per line.
    const auto wide = animation(kPrism, 1, 3, 3);
    std::vector<std::string> edge1;
    // Colour 5 alone picks out this edge; the count of 46 below would fail if another edge shared
    // it.
    for (const auto& line : wide)
        if (line.rfind("LINE", 0) == 0 && words(line)[5] == "5") edge1.push_back(line);
    // ASSERT stops the test here, because front() and back() below need a vector that isn't empty.
    ASSERT_EQ(edge1.size(), 46u);
    for (std::size_t k = 0; k < edge1.size(); ++k) EXPECT_EQ(words(edge1[k])[1], std::to_string(130 + 3 * k));
    EXPECT_EQ(edge1.front(), "LINE 130 350 130 50 5");
    // 45 steps come before the 46th line, so y is 350 - 39.13 = 310.87. The tolerance absorbs
    // single-precision rounding in the sums.
    EXPECT_NEAR(std::stof(words(edge1.back())[2]), 350 - 45 * (40.0 / 46), 1e-3);

    // Edge 4 at spacing 2 stops at x = 306, short of vertex 5 at 303; HY is exactly 2.
    const auto normal = animation(kPrism, 1, 2, 3);
    // Edge 4 runs left from 340 to 303, and 37 / 2 gives 18 lines, the last at 340 - 17 * 2 = 306.
    // Its y is 328 + 17 * 2 = 362, and the upper end lies 300 higher, at 62. Overwriting on each
    // match keeps the last line.
    std::string last_of_edge4;
    for (const auto& line : normal)
        if (line.rfind("LINE", 0) == 0 && words(line)[5] == "11") last_of_edge4 = line;
    EXPECT_EQ(last_of_edge4, "LINE 306 362 306 62 11");

    // The pyramid's lines all end at the apex, whatever the height.
    for (const int height : {1, 3}) {
        const auto pyramid = animation(kPyramid, 1, 2, height);
        std::size_t to_apex = 0;
        // The blanks round " 270 100 " make it match whole operands, not the tail or head of
        // longer numbers.
        for (const auto& line : pyramid) to_apex += line.rfind("LINE", 0) == 0 && line.find(" 270 100 ") != std::string::npos;
        // 209 is the sweep at spacing 2, 70 + 20 + 15 + 18 + 86, and the 1 is the single line of
        // the second stage.
        EXPECT_EQ(to_apex, 209u + 1);
    }
}

// Unlike the prism's edges, the ellipse takes 316 points and 316 lines at spacing 1 and at spacing
// 3 alike. The first stage holds no LINE, and the second stage's single line adds no delay, so
// POLL matches the sweep alone.
TEST(MovingLine, CylinderAndConePlotAndSweepTheEllipse) {
    for (const Solid* solid : {&kCylinder, &kCone})
        for (const int spacing : {1, 3}) {
            const auto trace = animation(*solid, 1, spacing, 2);
            EXPECT_EQ(count(trace, "PSET"), 316u);
            EXPECT_EQ(lines_per_stage(trace), (std::vector<std::size_t>{0, 1, 316})) << solid->name;
            EXPECT_EQ(count(trace, "POLL 3000"), 316u);
        }
    const auto cone = animation(kCone, 1, 1, 3);
    std::size_t at_apex = 0;
    for (const auto& line : cone) at_apex += line.rfind("LINE", 0) == 0 && line.find(" 320 0 ") != std::string::npos;
    // The 316 swept lines and the single line before them meet at the apex, which height 3 puts at
    // y = 0.
    EXPECT_EQ(at_apex, 317u);
    EXPECT_EQ(words(cone[cone.size() - 2])[0], "PRINT");  // the last prompt, after the last line
}

// One prompt stays unanswered, so the keys run out with the finished drawing still on the screen.
// An upper end below -0.5 would round to a row above row 0, yet the part of such a line inside the
// surface must still be painted.
TEST(MovingLine, CylinderLinesReachingAboveTheTopAreClipped) {
    const auto trace = animation(kCylinder, 1, 1, 3, 1);
    std::size_t above = 0;
    for (const auto& line : trace)
        if (line.rfind("LINE", 0) == 0) above += std::stof(words(line)[4]) < -0.5f;
    EXPECT_GT(above, 0u);
    // The same road as menu_keys and the settings give, written out: cylinder, speed 1, spacing 1,
    // height 3, then two of its three prompts answered.
    const auto run = testing::run_program("Enter 2 Enter 1 Enter 1 Enter 3 Enter a a");
    EXPECT_EQ(run.frame.at(319, 0), 11);  // the line from (319.08, 299.002) up to y = -0.998
}

TEST(MovingBase, PassesForEverySpacingAndHeight) {
    // Each entry is height * 100 / spacing, rounded down: height 2 at spacing 3 gives 200 / 3 =
    // 66.
    const int passes[3][3] = {{100, 200, 300}, {50, 100, 150}, {33, 66, 100}};
    for (int spacing = 1; spacing <= 3; ++spacing)
        for (int height = 1; height <= 3; ++height) {
            // The base is drawn once before it moves and again on each pass. With 66 passes that
            // makes 5 * 67 = 335 lines for the prism and 2 * 67 = 134 arcs for the cylinder. A
            // single CLS shows that the screen isn't cleared between passes.
            const int expected = passes[spacing - 1][height - 1];
            const auto prism = animation(kLiftedPrism, 1, spacing, height);
            const auto cylinder = animation(kLiftedCylinder, 1, spacing, height);
            EXPECT_EQ(count(prism, "POLL 3000"), std::size_t(expected));
            EXPECT_EQ(count(prism, "LINE"), std::size_t(5 * (expected + 1)));
            EXPECT_EQ(count(cylinder, "POLL 3000"), std::size_t(expected));
            EXPECT_EQ(count(cylinder, "CIRCLE"), std::size_t(2 * (expected + 1)));
            EXPECT_EQ(count(prism, "CLS"), 1u);
        }
}

TEST(MovingBase, TopOutlineAndTopEllipse) {
    const auto prism = animation(kLiftedPrism, 1, 1, 3);
    std::vector<std::string> lines;
    for (const auto& line : prism)
        if (line.rfind("LINE", 0) == 0) lines.push_back(line);
    // The starting outline is in one colour, 11, and each line begins where the one before it
    // ended, closing at (130, 350).
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"LINE 130 350 270 310 11", "LINE 270 310 310 310 11", "LINE 310 310 340 328 11",
                                        "LINE 340 328 303 364 11", "LINE 303 364 130 350 11"}));
    // After 300 passes of 1 the same five points are 300 higher, 350 having become 50, and the
    // edges now have colours of their own.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"LINE 130 50 270 10 5", "LINE 270 10 310 10 3", "LINE 310 10 340 28 11",
                                        "LINE 340 28 303 64 7", "LINE 303 64 130 50 9"}));
    const auto cylinder = animation(kLiftedCylinder, 1, 1, 3);
    std::vector<std::string> arcs;
    for (const auto& line : cylinder)
        if (line.rfind("CIRCLE", 0) == 0) arcs.push_back(line);
    // The ellipse is drawn as two arcs, 0.5 to 1 in colour 9 and then 0 to 0.5 in colour 11. The
    // order matters, as arcs.back() below expects the second of them, lifted from 340 to 40.
    EXPECT_EQ(arcs[0], "CIRCLE 320 340 100 9 0.4 0.5 1");
    EXPECT_EQ(arcs[1], "CIRCLE 320 340 100 11 0.4 0 0.5");
    EXPECT_EQ(arcs.back(), "CIRCLE 320 40 100 11 0.4 0 0.5");
}

// After its two prompts a run returns to the solid menu, which is why the later runs need no key
// for the main menu. Had a lift been left in the base's coordinates, the second run's first
// outline would start higher and the counts would be 1.
TEST(MovingBase, EveryRunStartsFromTheSameBase) {
    // The base prism twice in a row, then the base cylinder twice: each run's
    // first outline is the starting one, whatever the run before it lifted.
    const auto run = testing::run_program("2 Enter Enter 1 Enter 3 Enter 1 Enter a a Enter 1 Enter 3 Enter 1 Enter a a "
                                          "2 Enter 1 Enter 3 Enter 1 Enter a a 2 Enter 1 Enter 3 Enter 1 Enter a a");
    const auto bases = run.lines("LINE 130 350 270 310 11");
    EXPECT_EQ(bases.size(), 2u);
    EXPECT_EQ(run.count("CIRCLE 320 340 100 9 0.4 0.5 1"), 2u);
    // 100 / 3 gives 33 lifts, so the top stops at 340 - 33 * 3 = 241, not at 240.
    EXPECT_EQ(run.count("CIRCLE 320 241 100 11 0.4 0 0.5"), 2u);  // the top after 33 lifts of 3
}

// Each list has one colour per prompt, so comparing it with `seen` checks the number of prompts
// too.
TEST(Prompts, EachInTheColourItsAnimationSets) {
    const struct {
        const Solid& solid;
        std::vector<std::string> colours;
    } cases[] = {
        {kPrism, {"4", "4", "2", "3", "4", "5", "6"}}, {kPyramid, {"4", "4", "2", "3", "4", "5", "6"}},
        {kCylinder, {"4", "4", "4"}},                 {kCone, {"4", "4", "4"}},
        {kLiftedPrism, {"4", "9"}},                     {kLiftedCylinder, {"4", "9"}},
    };
    const std::string next = "PRINT 0 \"" + std::string(kPromptNext.reads) + "\"";
    const std::string last = "PRINT 0 \"" + std::string(kPromptLast.reads) + "\"";
    for (const auto& c : cases) {
        std::string colour = "4";  // as the settings screen leaves it
        std::vector<std::string> seen;
        std::size_t lasts = 0;
        const auto trace = animation(c.solid, 1, 3, 1);
        for (std::size_t i = 0; i < trace.size(); ++i) {
            // The entry's second word has the form "f=4", and substr(2) leaves the number. The
            // colour carries over until another such entry, so a prompt printed without a new
            // COLOR repeats the previous one.
            if (trace[i].rfind("COLOR f=", 0) == 0) colour = words(trace[i])[1].substr(2);
            if (trace[i] == next || trace[i] == last) {
                EXPECT_EQ(trace[i - 1], "LOCATE 1 1");
                seen.push_back(colour);
                lasts += trace[i] == last;
            }
        }
        EXPECT_EQ(seen, c.colours) << c.solid.name;
        EXPECT_EQ(lasts, 1u);
        EXPECT_EQ(trace.back(), "INPUT \"a\"");
    }
}

// Goes through the whole catalogue, starting each solid from its own lesson. Bare Enter takes
// speed 1, then come spacing 2 and height 3. Counting from 1 leaves the last prompt unanswered, so
// the frame compared is the finished picture and not the menu after it.
TEST(Pictures, FinalPictureOfEachAnimation) {
    for (const Solid& solid : solid_catalogue()) {
        std::ostringstream keys;
        keys << menu_keys(solid) << " Enter 2 Enter 3 Enter";
        for (int i = 1; i < prompts(solid); ++i) keys << " a";
        const auto run = testing::run(lesson_start(solid.lesson), keys.str());
        // With that prompt left waiting, its PRINT is the last entry but one. This catches a run
        // that stopped at an earlier stage before the pictures are compared.
        EXPECT_EQ(run.trace[run.trace.size() - 2].rfind("PRINT 0 \"" + std::string(kPromptLast.reads), 0), 0u);
        EXPECT_TRUE(testing::matches_golden(run, "final-" + std::string(solid.name))) << solid.name;
    }
}

}  // namespace
}  // namespace soridora
