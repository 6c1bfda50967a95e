// Key storms through the whole program: arbitrary keys, typed at key waits
// and ahead of the program, close requests among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "routines.h"
#include "state.h"
#include "runtime.h"
#include "harness.h"
#include "storm.h"

namespace soridora {
namespace {

// SORIDORA_STORM_KEYS sets the length of the storm (make storm: a million).
std::uint64_t storm_length() {
    const char* keys = std::getenv("SORIDORA_STORM_KEYS");
    // Text that doesn't start with a number reads as 0.
    return keys ? std::strtoull(keys, nullptr, 10) : 100'000;
}

TEST(KeyStorm, RandomKeysKeepEveryInvariant) {
    const std::uint64_t length = storm_length();
    // A fixed seed gives the same keys each time, so a failure can be repeated, and a longer storm
    // begins with the keys of a shorter one.
    std::mt19937 random(20261222);
    std::uint64_t given = 0;
    const auto report = storm::run([&]() -> std::optional<std::uint8_t> {
        if (given == length) return std::nullopt;
        ++given;
        // Keeps the low eight bits of each number, so about half the keys are typed ahead and one
        // in 128 is a close request.
        return static_cast<std::uint8_t>(random());
    });
    for (const auto& violation : report.violations) ADD_FAILURE() << violation;
    // Fails if the storm stopped early at the limit of violations. Close requests alone, near 780
    // in 100,000 keys, should bring the runs above the 500 asked for next.
    EXPECT_EQ(report.keys, length);
    // The storm reached every part of the program, not just the title screen.
    EXPECT_GT(report.runs, length / 200);
    // Keys typed ahead need no wait of their own, so there are fewer waits than keys; a third
    // leaves room for that.
    EXPECT_GT(report.key_waits, length / 3);
    EXPECT_GT(report.lines, length);
    std::printf("storm: %llu keys, %llu runs, %llu key waits, %llu lines drawn\n",
                static_cast<unsigned long long>(report.keys), static_cast<unsigned long long>(report.runs),
                static_cast<unsigned long long>(report.key_waits), static_cast<unsigned long long>(report.lines));
}

TEST(KeyStorm, RandomKeysKeepEveryInvariantInTheLessonOfRevolution) {
    // A quarter of the length, 25,000 keys by default, with the other lesson's main routine in
    // place of START.
    const std::uint64_t length = storm_length() / 4;
    std::mt19937 random(20261225);
    std::uint64_t given = 0;
    const auto report = storm::run(
        [&]() -> std::optional<std::uint8_t> {
            if (given == length) return std::nullopt;
            ++given;
            return static_cast<std::uint8_t>(random());
        },
        10, REVSTART);
    for (const auto& violation : report.violations) ADD_FAILURE() << violation;
    EXPECT_EQ(report.keys, length);
    EXPECT_GT(report.runs, length / 200);
    EXPECT_GT(report.key_waits, length / 3);
    EXPECT_GT(report.lines, length);
}

// A y of -1 is within the two pixels of slack and -50 is not; colour 16 and row 24 are each one
// past the end. The PRINT case shows that a drawing's name inside quoted text isn't taken for a
// drawing.
TEST(KeyStorm, ChecksFindDrawingsOffTheSurfaceAndStateOutOfRange) {
    const struct {
        std::string line;
        bool fine;
    } lines[] = {
        {"LINE 130 350 130 -1 5", true},   {"LINE 130 350 130 -50 5", false}, {"LINE 0 0 640 400 16", false},
        {"PSET 3 nan 4", false},           {"CIRCLE 270 300 140 11 0.4 0 0.5", true},
        {"SYMBOL 624 378 1 11 -1 \"▼\"", true}, {"LOCATE 15 24", false},     {"PRINT 0 \"LINE 9999\"", true},
    };
    for (const auto& c : lines) EXPECT_EQ(!storm::drawing_problem(c.line), c.fine) << c.line;

    // The state checks read globals, so a run comes first and single fields are then changed by
    // hand.
    const auto title = testing::run_program("");
    MENUNEXT = 1, MENUSUNEXT = 3;
    EXPECT_TRUE(storm::state_problems(Screen{}).empty());
    MENUNEXT = 4;
    HB_str = "5";
    // Two problems: item 4 in a list of 3, and the "5". The three settings share one check, so
    // they add one problem however many are wrong.
    EXPECT_EQ(storm::state_problems(Screen{}).size(), 2u);
    // Later tests in the same process share these globals.
    reset_state();
}

// The fuzz target's lessons are what they claim: the program takes each key
// on the road the seed was written for and ends itself at the last one.
TEST(KeyStorm, LessonSeedsEndTheProgramAtTheirLastKey) {
    int lessons = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SORIDORA_FUZZ_SEEDS)) {
        // Other seeds in the directory make no claim about how they end, so they are passed over.
        if (!entry.path().filename().string().starts_with("lesson")) continue;
        ++lessons;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string keys{std::istreambuf_iterator<char>(in), {}};
        auto storm_of = [](std::string_view bytes) {
            std::size_t next = 0;
            return storm::run([&]() -> std::optional<std::uint8_t> {
                if (next == bytes.size()) return std::nullopt;
                return static_cast<std::uint8_t>(bytes[next++]);
            });
        };
        // Without its last byte a lesson must lose exactly one self-ended run, which shows that
        // this very key ends the program. Runs closed because the bytes ran out don't count as
        // ended.
        const auto whole = storm_of(keys), short_of_one = storm_of(std::string_view(keys).substr(0, keys.size() - 1));
        for (const auto& violation : whole.violations) ADD_FAILURE() << violation;
        EXPECT_EQ(whole.keys, keys.size());
        EXPECT_GE(whole.ended, 1u);
        EXPECT_EQ(short_of_one.ended, whole.ended - 1);
    }
    // Keeps the test from passing on a directory where few or no lessons were found.
    EXPECT_GE(lessons, 4);
}

}  // namespace
}  // namespace soridora
