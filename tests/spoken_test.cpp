// What a screen reader says at a key wait: the highlighted item of a choice
// list, or the prompt, as the grid shows them.
#include <gtest/gtest.h>

#include "harness.h"
#include "spoken.h"

namespace soridora {
namespace {

TEST(Spoken, TheHighlightedItemElseThePromptAsTheGridShowsThem) {
    const struct {
        const char* where;
        const char* keys;
        const char* spoken;
    } cases[] = {
        {"main menu, its first item", "", "母線の移動シミュ－レション"},
        {"main menu, one down", "Down", "底面の移動シミュ－レション"},
        {"main menu, by its number", "3", "終了"},
        {"speed list", "Enter Enter", "速い"},
        {"the prism's first prompt", "1 Enter 1 Enter 1 Enter 1 Enter 1 Enter", "エンターキーを押しましょう"},
    };
    for (const auto& c : cases) EXPECT_EQ(spoken_text(testing::run_program(c.keys).text), c.spoken) << c.where;
}

}  // namespace
}  // namespace soridora
