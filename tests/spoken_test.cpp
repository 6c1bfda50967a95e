// What a screen reader says at a key wait: the item that became highlighted
// in a choice list, or the prompt, with the screen's marks said as words.
#include <gtest/gtest.h>

#include <string>

#include "harness.h"
#include "spoken.h"
#include "texts.h"

namespace soridora {
namespace {

// What is said at the key wait after `keys`, the one before them said first.
std::string said_after(const std::string& keys) {
    SpokenText spoken;
    if (const auto last = keys.rfind(' '); last != std::string::npos) spoken.at_key_wait(testing::run_program(keys.substr(0, last)).text);
    else if (!keys.empty()) spoken.at_key_wait(testing::run_program("").text);
    return spoken.at_key_wait(testing::run_program(keys).text);
}

TEST(Spoken, TheItemNewlyHighlightedElseThePromptAtEachKeyWait) {
    const struct {
        const char* where;
        const char* keys;
        const char* spoken;
    } cases[] = {
        {"main menu, its first item (the minus after kana said as the long vowel)", "", "母線の移動シミューレション"},
        {"main menu, one down", "Down", "底面の移動シミューレション"},
        {"main menu, by its number", "3", "終了"},
        {"speed list", "1 Enter 1 Enter", "速い"},
        {"spacing list: its own item, not the speed still highlighted", "1 Enter 1 Enter 1 Enter", "狭い"},
        {"spacing list, one down", "1 Enter 1 Enter 1 Enter Down", "普通"},
        {"height list: its own item alone of three highlighted", "1 Enter 1 Enter 1 Enter 1 Enter", "低い"},
        {"a key that changes no highlight says nothing new", "1 Enter 1 Enter 1 Enter 1 Enter x", ""},
        {"the prism's first prompt", "1 Enter 1 Enter 1 Enter 1 Enter 1 Enter", "エンターキーを押しましょう"},
        {"the prism's next prompt, said again", "1 Enter 1 Enter 1 Enter 1 Enter 1 Enter a", "エンターキーを押しましょう"},
    };
    for (const auto& c : cases) EXPECT_EQ(said_after(c.keys), c.spoken) << c.where;
}

// Arrows, the full-width comma and blank, and the minus after kana as words;
// the marked sign, a shape, left out.
TEST(Spoken, MarksSaidAsWordsOrLeftOut) {
    TextGrid text;
    text.print(kTitleInstruction.bytes, 7, kAttributeNormal);
    text.locate(10, 5);
    text.print(kMarkedSign.bytes, 7, kAttributeNormal);
    text.print(kToMainMenu.bytes, 7, kAttributeNormal);
    EXPECT_EQ(SpokenText().at_key_wait(text), "勉強することを 上下で選び、エンターキーを押しましょう\nメインメニューへ");
}

}  // namespace
}  // namespace soridora
