// The lesson of solids of revolution: its title screen and menu, and its three
// animations checked on the trace (stages, pacing, the figure on its axis,
// the geometry of what the turning figure traces) and on their finished
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "catalogue.h"
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "harness.h"
#include "host.h"
#include "png_file.h"

namespace soridora {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Revolved {
    const char* name;
    float centre_y;            // centre of its base ellipse (the sphere's equator)
    std::size_t figure_lines;  // lines of the turning figure at each step
};
const Revolved kCylinder{"revolved-cylinder", 349, 3}, kCone{"revolved-cone", 300, 2}, kSphere{"revolved-sphere", 220, 36};
constexpr int kPrompts = 6;  // the figure, four quarter turns, the finished solid

// The keys through the lesson's menu and the settings, and then at every
// prompt, or at all but the last when `to_the_last_prompt`.
std::string keys_to_the_end(const Revolved& solid, int speed, int spacing, int height, bool to_the_last_prompt = false) {
    std::ostringstream keys;
    keys << find_solid(solid.name)->item << " Enter " << speed << " Enter " << spacing << " Enter " << height << " Enter";
    for (int i = to_the_last_prompt; i < kPrompts; ++i) keys << " a";
    return keys.str();
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

bool starts(const std::string& line, std::string_view prefix) { return line.rfind(prefix, 0) == 0; }

struct Line {
    float x1, y1, x2, y2;
    int colour;
};
Line line_of(const std::string& trace_line) {
    const auto w = words(trace_line);
    return {std::stof(w[1]), std::stof(w[2]), std::stof(w[3]), std::stof(w[4]), std::stoi(w[5])};
}

// One animation from the settings screen's last clearing to its last key.
struct Animation {
    std::vector<std::string> trace;
    std::vector<std::vector<Line>> steps;  // the lines drawn after each pause of the turn
    int steps_per_quarter = 0;

    // The angle of the figure after step k (from 1).
    double angle(std::size_t k) const { return static_cast<double>(k + 1) * (kPi / 2) / steps_per_quarter; }
};

Animation animation(const Revolved& solid, int speed, int spacing, int height) {
    const auto run = testing::run(REVSTART, keys_to_the_end(solid, speed, spacing, height));
    auto first_line = run.trace.begin();
    while (first_line != run.trace.end() && !starts(*first_line, "LINE")) ++first_line;
    auto start = first_line;
    while (start != run.trace.begin() && *(start - 1) != "CLS") --start;
    auto end = start;
    for (int inputs = 0; end != run.trace.end() && inputs < kPrompts;) inputs += starts(*end++, "INPUT");
    Animation out{{start, end}, {}, 90 / spacing};
    // A step of the turn begins at its pause and ends at the next, or at a
    // quarter's prompt; the outline after the last prompt belongs to none.
    bool in_step = false;
    for (const auto& line : out.trace) {
        if (starts(line, "POLL")) {
            out.steps.emplace_back();
            in_step = true;
        } else if (starts(line, "COLOR") || starts(line, "LOCATE") || starts(line, "INPUT")) {
            in_step = false;
        } else if (starts(line, "LINE") && in_step) {
            out.steps.back().push_back(line_of(line));
        }
    }
    return out;
}

std::size_t count(const std::vector<std::string>& lines, std::string_view prefix) {
    std::size_t n = 0;
    for (const auto& line : lines) n += starts(line, prefix);
    return n;
}

TEST(Revolution, FourQuarterTurnsOfStepsGivenByTheSpacing) {
    for (const Revolved* solid : {&kCylinder, &kCone, &kSphere})
        for (const int spacing : {1, 2, 3}) {
            const auto run = animation(*solid, 1, spacing, 2);
            EXPECT_EQ(find_solid(solid->name)->stages.size(), std::size_t{kPrompts});
            const std::size_t steps = 4 * (90 / spacing);
            EXPECT_EQ(count(run.trace, "INPUT"), std::size_t{kPrompts}) << solid->name;
            EXPECT_EQ(count(run.trace, "POLL 3000"), steps) << solid->name << " spacing " << spacing;
            ASSERT_EQ(run.steps.size(), steps) << solid->name;
            for (const auto& step : run.steps) EXPECT_EQ(step.size(), 1 + solid->figure_lines) << solid->name;
        }
    for (const int speed : {2, 3}) {
        const auto run = animation(kCone, speed, 3, 1);
        EXPECT_EQ(count(run.trace, "POLL " + std::to_string(3000 * speed)), 120u) << speed;
    }
}

TEST(Revolution, PromptsAfterTheFigureEachQuarterAndTheSolid) {
    const std::string next = "PRINT 0 \"" + std::string(kPromptNext.reads) + "\"";
    const std::string last = "PRINT 0 \"" + std::string(kPromptLast.reads) + "\"";
    for (const Revolved* solid : {&kCylinder, &kCone, &kSphere}) {
        const auto run = animation(*solid, 1, 3, 3);
        std::string colour = "4";  // as the settings screen leaves it
        std::vector<std::string> prompts;
        for (std::size_t i = 0; i < run.trace.size(); ++i) {
            if (starts(run.trace[i], "COLOR f=")) colour = words(run.trace[i])[1].substr(2);
            if (run.trace[i] == next || run.trace[i] == last) {
                EXPECT_EQ(run.trace[i - 1], "LOCATE 1 1");
                prompts.push_back(colour + (run.trace[i] == last ? " last" : " next"));
            }
        }
        // Each quarter's prompt in its own colour, as the prism's edges have theirs.
        EXPECT_EQ(prompts, (std::vector<std::string>{"4 next", "2 next", "3 next", "4 next", "5 next", "9 last"}))
            << solid->name;
        EXPECT_EQ(run.trace.back(), "INPUT \"a\"");
    }
}

TEST(Revolution, EachQuarterTracesInItsOwnColourAndTheFootRunsRoundTheBase) {
    for (const Revolved* solid : {&kCylinder, &kCone, &kSphere}) {
        const auto run = animation(*solid, 1, 2, 2);
        const std::size_t quarter = static_cast<std::size_t>(run.steps_per_quarter);
        for (std::size_t k = 0; k < run.steps.size(); ++k) {
            const auto& step = run.steps[k];
            const int expected = 2 * static_cast<int>(k / quarter + 2) + 1;  // 5, 7, 9, 11
            for (std::size_t i = 1; i < step.size(); ++i) EXPECT_EQ(step[i].colour, expected) << solid->name << " step " << k;
            // The foot: from the last step's point to this one's, far half 11, near half 9.
            const Line& foot = step[0];
            EXPECT_EQ(foot.colour, k < 2 * quarter ? 11 : 9);
            EXPECT_NEAR(foot.x2, 320 + 100 * std::cos(run.angle(k)), 1e-3) << solid->name << " step " << k;
            EXPECT_NEAR(foot.y2, solid->centre_y - 50 * std::sin(run.angle(k)), 1e-3);
            if (k > 0) {
                EXPECT_EQ(foot.x1, run.steps[k - 1][0].x2);
            }
        }
        // A whole turn: the last foot is back where the figure stood, facing the viewer.
        EXPECT_NEAR(run.steps.back()[0].x2, 420, 1e-3);
        EXPECT_NEAR(run.steps.back()[0].y2, solid->centre_y, 1e-3);
    }
}

TEST(Revolution, CylinderEdgesAreVerticalOfTheChosenHeightStandingOnTheBaseEllipse) {
    for (const int height : {1, 2, 3}) {
        const auto run = animation(kCylinder, 1, 3, height);
        for (const auto& step : run.steps) {
            const Line& edge = step[1];
            EXPECT_EQ(edge.x1, edge.x2);
            EXPECT_NEAR(edge.y1 - edge.y2, 100 * height, 1e-3);
            const double u = (edge.x1 - 320) / 100.0, v = (edge.y1 - 349) / 50.0;
            EXPECT_NEAR(u * u + v * v, 1, 1e-4);
            EXPECT_EQ(edge.x1, step[0].x2);  // it stands on the foot
        }
    }
}

TEST(Revolution, ConeEdgesPassThroughTheApex) {
    for (const int height : {1, 2, 3}) {
        const auto run = animation(kCone, 1, 2, height);
        for (const auto& step : run.steps) {
            const Line& edge = step[1];
            EXPECT_EQ(edge.x2, 320);
            EXPECT_EQ(edge.y2, 300 - 100 * height);
            EXPECT_EQ(edge.x1, step[0].x2);
            EXPECT_EQ(edge.y1, step[0].y2);
        }
    }
}

// The distance from (x, y) to the sphere's meridian at angle `turn`, seen as it is drawn.
double distance_to_meridian(double x, double y, double turn) {
    const double pole = std::sqrt(100.0 * 100 - 50 * 50);
    double nearest = 1e9;
    for (int i = 0; i <= 3600; ++i) {
        const double latitude = -kPi / 2 + kPi * i / 3600;
        const double mx = 320 + 100 * std::cos(latitude) * std::cos(turn);
        const double my = 220 - pole * std::sin(latitude) - 50 * std::cos(latitude) * std::sin(turn);
        nearest = std::min(nearest, std::hypot(x - mx, y - my));
    }
    return nearest;
}

TEST(Revolution, SpherePointsLieOnTheirMeridiansAndTheArcsRunPoleToPole) {
    const auto run = animation(kSphere, 1, 3, 2);
    for (std::size_t k = 0; k < run.steps.size(); k += 7) {
        const auto& step = run.steps[k];
        for (std::size_t i = 1; i < step.size(); ++i) {
            EXPECT_LT(distance_to_meridian(step[i].x1, step[i].y1, run.angle(k)), 1.0) << "step " << k << " line " << i;
            EXPECT_LT(distance_to_meridian(step[i].x2, step[i].y2, run.angle(k)), 1.0) << "step " << k << " line " << i;
        }
        EXPECT_NEAR(step[1].x1, 320, 1e-3);
        EXPECT_NEAR(step[1].y1, 220 + 86.6025, 1e-3);
        EXPECT_NEAR(step.back().x2, 320, 1e-3);
        EXPECT_NEAR(step.back().y2, 220 - 86.6025, 1e-3);
    }
}

// The lines of the first stage, up to its prompt.
std::vector<Line> first_stage(const Animation& run) {
    std::vector<Line> lines;
    for (const auto& line : run.trace) {
        if (starts(line, "LOCATE")) break;
        if (starts(line, "LINE")) lines.push_back(line_of(line));
    }
    return lines;
}

// A segment's ends in a fixed order, so that one drawn either way compares the same.
std::array<float, 4> ends(const Line& line) {
    if (std::pair{line.x1, line.y1} <= std::pair{line.x2, line.y2}) return {line.x1, line.y1, line.x2, line.y2};
    return {line.x2, line.y2, line.x1, line.y1};
}

void expect_segments(std::vector<Line> drawn, std::vector<Line> expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    for (auto* lines : {&drawn, &expected})
        std::sort(lines->begin(), lines->end(), [](const Line& a, const Line& b) { return ends(a) < ends(b); });
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(ends(drawn[i])[k], ends(expected[i])[k], 1e-3) << "segment " << i;
}

TEST(Revolution, FirstStageShowsTheFigureFacingTheViewerOnAnAxisOfItsOwnColour) {
    const double pole = std::sqrt(100.0 * 100 - 50 * 50);
    for (const int height : {1, 2, 3})
        for (const Revolved* solid : {&kCylinder, &kCone, &kSphere}) {
            SCOPED_TRACE(std::string(solid->name) + ", height " + std::to_string(height));
            const auto lines = first_stage(animation(*solid, 1, 3, height));
            // The figure is the lines in the colour of those off the axis; the axis, the others.
            const auto off_axis = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.x1 != 320; });
            ASSERT_NE(off_axis, lines.end());
            std::vector<Line> figure, axis;
            for (const Line& line : lines) (line.colour == off_axis->colour ? figure : axis).push_back(line);

            const float y = solid->centre_y, h = 100.0f * static_cast<float>(height);
            const float top = solid == &kSphere ? y - static_cast<float>(pole) : y - h;
            const float bottom = solid == &kSphere ? y + static_cast<float>(pole) : y;
            ASSERT_FALSE(axis.empty());
            float axis_top = 400, axis_bottom = 0;
            for (const Line& line : axis) {
                EXPECT_EQ(line.x1, 320);
                EXPECT_EQ(line.x2, 320);
                axis_top = std::min({axis_top, line.y1, line.y2});
                axis_bottom = std::max({axis_bottom, line.y1, line.y2});
            }
            // It reaches past the figure at both ends, where the screen has room.
            EXPECT_LE(axis_top, std::max(top - 10, 0.0f));
            EXPECT_GE(axis_bottom, bottom + 10);

            if (solid == &kCylinder) {
                // The rectangle of width 100 and the chosen height, one side on the axis.
                expect_segments(figure, {{320, y, 320, y - h, 0}, {320, y, 420, y, 0}, {420, y, 420, y - h, 0},
                                         {320, y - h, 420, y - h, 0}});
            } else if (solid == &kCone) {
                // The right triangle, its right angle at the base's centre.
                expect_segments(figure, {{320, y, 320, y - h, 0}, {320, y, 420, y, 0}, {420, y, 320, y - h, 0}});
            } else {
                // The semicircle of radius 100 on the axis, its arc a run of short lines from pole to pole.
                const auto side = std::find_if(figure.begin(), figure.end(), [](const Line& l) { return l.x1 == l.x2; });
                ASSERT_NE(side, figure.end());
                expect_segments({*side}, {{320, bottom, 320, top, 0}});
                figure.erase(side);
                ASSERT_GT(figure.size(), 8u);
                EXPECT_NEAR(figure.front().x1, 320, 1e-3);
                EXPECT_NEAR(figure.front().y1, bottom, 1e-3);
                EXPECT_NEAR(figure.back().x2, 320, 1e-3);
                EXPECT_NEAR(figure.back().y2, top, 1e-3);
                float widest = 0;
                for (std::size_t i = 0; i < figure.size(); ++i) {
                    if (i > 0) {
                        EXPECT_EQ(figure[i].x1, figure[i - 1].x2);
                        EXPECT_EQ(figure[i].y1, figure[i - 1].y2);
                    }
                    EXPECT_LT(distance_to_meridian(figure[i].x2, figure[i].y2, 0), 1.0) << "line " << i;
                    widest = std::max(widest, figure[i].x2);
                }
                EXPECT_NEAR(widest, 420, 1);
            }
        }
}

TEST(Revolution, FinishedSolidIsSymmetricAboutTheAxis) {
    // Every drawn pixel has a drawn mirror across x = 320, give or take a pixel.
    for (const Revolved* solid : {&kCylinder, &kCone, &kSphere}) {
        const auto run = testing::run(REVSTART, keys_to_the_end(*solid, 1, 2, 2, true));
        const IndexedImage& picture = run.graphics;
        auto drawn_near = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < picture.width && ny < picture.height && picture.at(nx, ny) != 0) return true;
                }
            return false;
        };
        std::size_t drawn = 0, unmatched = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 1; x < picture.width; ++x)
                if (picture.at(x, y) != 0) {
                    ++drawn;
                    unmatched += !drawn_near(640 - x, y);
                }
        EXPECT_GT(drawn, 10000u) << solid->name;
        EXPECT_EQ(unmatched, 0u) << solid->name;
    }
}

TEST(RevolutionLesson, TitleScreenUnderItsHeadingWithItsOwnMenu) {
    const auto run = testing::run(REVSTART, "");
    const std::string heading(kCaptionRevolution.reads);
    EXPECT_EQ(run.count("SYMBOL 20 16 2 5 0 \"" + heading + "\""), 1u);
    EXPECT_EQ(run.count("SYMBOL 18 17 2 7 0 \"" + heading + "\""), 1u);
    std::vector<std::string> captions;
    for (std::size_t i = 1; i < run.trace.size(); ++i)
        if (starts(run.trace[i - 1], "PRINT 2 \"<")) captions.push_back(run.trace[i + 1]);
    EXPECT_EQ(captions, (std::vector<std::string>{"PRINT 2 \"円柱\"", "PRINT 2 \"円すい\"", "PRINT 2 \"球\"", "PRINT 2 \"終了\""}));
    EXPECT_TRUE(testing::matches_golden(run, "title-revolution"));
}

// The command line opens the lesson at its title screen, or at one of its
// solids, which then draws what the lesson's menu draws.
TEST(RevolutionLesson, OpenedFromTheCommandLine) {
    const auto folder = testing::fresh_folder("revolution-lesson");
    const auto title = folder / "title.png", cone = folder / "cone.png";
    ASSERT_EQ(testing::host_command({"--headless", "--lesson", "revolution", "--png", title.string()}).status, kExitOk);
    const auto title_picture = read_png(title.string());
    ASSERT_TRUE(title_picture) << title_picture.error().reason;
    testing::Run shown;
    shown.frame = *title_picture;
    EXPECT_TRUE(testing::matches_golden(shown, "title-revolution"));
    ASSERT_EQ(testing::host_command({"--headless", "--lesson", "revolution", "--solid", "revolved-cone", "--spacing", "3",
                                     "--keys", "a a a a a", "--png", cone.string()})
                  .status,
              kExitOk);
    const auto from_the_menu = testing::run(REVSTART, keys_to_the_end(kCone, 2, 3, 2, true));
    const auto cone_picture = read_png(cone.string());
    ASSERT_TRUE(cone_picture) << cone_picture.error().reason;
    EXPECT_EQ(testing::picture_difference(from_the_menu.frame, *cone_picture), "");
}

TEST(RevolutionLesson, QuitEndsAndEverySolidComesBackToTheLessonsMenu) {
    const auto quit = testing::run(REVSTART, "4 Enter");
    EXPECT_EQ(quit.reason, EndReason::Ended);
    EXPECT_EQ(quit.trace.back(), "END");

    // The sphere, then the settings given up at the spacing: the lesson's menu each time.
    const auto run = testing::run(REVSTART, keys_to_the_end(kSphere, 1, 3, 1) + " 2 Enter 1 Enter 4 Enter Up Enter");
    const std::string heading(kCaptionRevolution.reads);
    EXPECT_EQ(run.count("SYMBOL 20 16 2 5 0 \"" + heading + "\""), 3u);
    EXPECT_EQ(run.count("SYMBOL 20 16 2 11 0 \"" + heading + "  球\""), 1u);
    EXPECT_EQ(run.count("SYMBOL 20 16 2 11 0 \"" + heading + "  円すい\""), 1u);
    EXPECT_EQ(run.reason, EndReason::Ended);
}

}  // namespace
}  // namespace soridora
