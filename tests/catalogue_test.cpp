// The catalogue against the program: each solid's place in the menus, typed
// from the title screen as the direct start types it, runs the solid's
// routine, and the solid's stages are that routine's key waits.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "catalogue.h"
#include "direct_start.h"
#include "harness.h"
#include "headless.h"
#include "lessons.h"
#include "routines.h"
#include "run.h"
#include "state.h"
#include "texts.h"

namespace soridora {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whole lesson's trace, started directly at `solid` at speed 1, spacing
// 3 and height 1, with a key for each of its stages, from the animation's
// first operation (after the settings screen's clearing) to the end.
std::vector<std::string> animation_from_the_menus(const SolidEntry& solid) {
    HeadlessBackend keys(std::vector<ScriptedInput>(solid.stages.size(), {false, {HostKey::Kind::Character, 'a'}, {}}));
    std::ostringstream stream;
    Trace trace(&stream);
    RunSettings settings;
    settings.opening = keys_to_reach({std::string(solid.name), 1, 3, 1});
    const ProgramRun run = run_program(lesson_start(solid.lesson), keys, trace, settings);
    EXPECT_FALSE(run.failure) << run.failure->reason;
    const auto lines = lines_of(stream.str());
    auto start = lines.begin();
    for (auto it = lines.begin(); it + 1 < lines.end(); ++it)
        if (*it == "COLOR a=4" && *(it + 1) == "CLS") start = it + 2;
    auto end = start;
    for (std::size_t inputs = 0; end != lines.end() && inputs < solid.stages.size(); ++end)
        inputs += end->rfind("INPUT", 0) == 0;
    return {start, end};
}

const std::string kSlowest = "1";  // the speed item, as the settings screen leaves it

TEST(Catalogue, EachMenuPlaceRunsItsRoutineWithAKeyWaitPerStage) {
    const std::string next = "PRINT 0 \"" + std::string(kPromptNext.reads) + "\"";
    const std::string last = "PRINT 0 \"" + std::string(kPromptLast.reads) + "\"";
    for (const SolidEntry& solid : solid_catalogue()) {
        SCOPED_TRACE(solid.name);
        // The routine alone, on the settings the menus' keys chose.
        std::string script;
        for (std::size_t stage = 0; stage < solid.stages.size(); ++stage) script += "a ";
        const auto alone = testing::run(solid.routine, script, [] {
            TT_str = kSlowest;
            HB = 3;
            HH = 100;
        });
        ASSERT_EQ(alone.reason, EndReason::Closed);
        EXPECT_EQ(animation_from_the_menus(solid), alone.trace);

        // Every stage ends at a prompt and a key; the last prompt goes back to the menu.
        std::vector<std::string> prompts;
        for (const auto& line : alone.trace)
            if (line == next || line == last) prompts.push_back(line);
        ASSERT_EQ(prompts.size(), solid.stages.size());
        EXPECT_EQ(alone.count("INPUT"), solid.stages.size());
        EXPECT_EQ(prompts.back(), last);
        EXPECT_EQ(std::count(prompts.begin(), prompts.end(), last), 1);
        EXPECT_EQ(alone.trace.back(), "INPUT \"a\"");
    }
}

TEST(Catalogue, NamesFindTheirSolidOnce) {
    std::set<std::string_view> names, japanese;
    for (const SolidEntry& solid : solid_catalogue()) {
        EXPECT_TRUE(names.insert(solid.name).second) << solid.name;
        EXPECT_TRUE(japanese.insert(solid.japanese).second) << solid.japanese;
        EXPECT_EQ(find_solid(solid.name), &solid);
        EXPECT_EQ(find_solid(solid.japanese), &solid);
        EXPECT_EQ(solid_at(solid.lesson, solid.main_item, solid.item), &solid);
        EXPECT_EQ(solid.stages.back(), "できあがり");
        // The menu's items, its way back among them, fit the program's tables (items 1 to 5).
        EXPECT_LT(solids_in_menu(solid.lesson, solid.main_item) + 1, int(std::size(MSGNEXT))) << solid.name;
    }
    // A name means the solids listed; a caption several menus show means each of them, and so none alone.
    const struct {
        std::string_view text;
        std::vector<std::string_view> solids;
    } cases[] = {
        {"CONE", {"cone"}},
        {"Lifted-Prism", {"lifted-prism"}},
        {"角すい", {"pyramid"}},
        {"球", {"revolved-sphere"}},
        {"円柱（底面の移動）", {"lifted-cylinder"}},
        {"円すい（回転体）", {"revolved-cone"}},
        {"角柱", {"prism", "lifted-prism"}},
        {"円柱", {"cylinder", "lifted-cylinder", "revolved-cylinder"}},
        {"円すい", {"cone", "revolved-cone"}},
        {"", {}}, {"sphere", {}}, {"prism ", {}}, {"lifted", {}}, {"角", {}}, {"円すい（底面の移動）", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> named;
        for (const SolidEntry* solid : solids_named(c.text)) named.push_back(solid->name);
        EXPECT_EQ(named, c.solids) << c.text;
        EXPECT_EQ(find_solid(c.text), c.solids.size() == 1 ? solids_named(c.text).front() : nullptr) << c.text;
    }
    EXPECT_EQ(solid_at(kMotionLesson, 1, 5), nullptr);  // "back to the menu"
}

TEST(Catalogue, EveryLessonHasItsOwnStartAndHoldsItsSolids) {
    std::set<void (*)()> starts;
    for (const LessonEntry& lesson : lesson_catalogue()) {
        SCOPED_TRACE(lesson.name);
        EXPECT_EQ(find_lesson(lesson.name), &lesson);
        ASSERT_NE(lesson_start(lesson.name), nullptr);
        EXPECT_TRUE(starts.insert(lesson_start(lesson.name)).second);
        // It starts at a title screen waiting in a menu.
        const auto title = testing::run(lesson_start(lesson.name), "");
        EXPECT_EQ(title.reason, EndReason::Closed);
        EXPECT_EQ(title.count("INPUT"), 0u);
        EXPECT_EQ(title.count("SYMBOL 20 16 2 5 0"), 1u);
    }
    EXPECT_EQ(lesson_catalogue().front().name, kMotionLesson);  // a run without --lesson is the program's own
    EXPECT_EQ(find_lesson("Revolution"), find_lesson(kRevolutionLesson));
    EXPECT_EQ(find_lesson("回転体"), find_lesson(kRevolutionLesson));
    EXPECT_EQ(find_lesson("母線と底面の移動"), find_lesson(kMotionLesson));
    EXPECT_EQ(find_lesson("sphere"), nullptr);
    EXPECT_EQ(lesson_start("sphere"), nullptr);
    for (const SolidEntry& solid : solid_catalogue()) EXPECT_NE(find_lesson(solid.lesson), nullptr) << solid.name;
}

// The arguments of a manual page's line of macro `.BR`, the bold ones
// (first, third, ...) with "\-" read as "-".
std::vector<std::string> bold_words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(4));
    for (std::string word; in >> std::ws && !in.eof();) {
        if (in.peek() == '"') {
            in.get();
            std::getline(in, word, '"');
        } else {
            in >> word;
        }
        words.push_back(word);
    }
    std::vector<std::string> bold;
    for (std::size_t i = 0; i < words.size(); i += 2) {
        std::string word = words[i];
        for (std::size_t at; (at = word.find("\\-")) != std::string::npos;) word.replace(at, 2, "-");
        bold.push_back(word);
    }
    return bold;
}

TEST(Catalogue, ManualPagesListEverySolid) {
    std::vector<std::string> names;
    for (const SolidEntry& solid : solid_catalogue()) names.emplace_back(solid.name);
    for (const char* page : {"soridora.1", "ja/soridora.1"}) {
        std::ifstream in(std::string(SORIDORA_MANUAL_DIR) + "/" + page);
        ASSERT_TRUE(in) << page;
        // The paragraph of --solid: the names in bold, in the catalogue's order.
        std::vector<std::string> listed;
        bool in_solid = false;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(".TP", 0) == 0) in_solid = false;
            if (in_solid && line.rfind(".BR ", 0) == 0)
                for (const auto& word : bold_words(line)) listed.push_back(word);
            if (line == ".BI \\-\\-solid \" NAME\"") in_solid = true;
        }
        EXPECT_EQ(listed, names) << page;
    }
}

}  // namespace
}  // namespace soridora
