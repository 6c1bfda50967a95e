// What a screen reader says at a key wait: at a choice list the prompt and
// the list's heading where they are new, and the item that became
// highlighted; elsewhere the prompt; the screen's marks said as words.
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

TEST(Spoken, TheNewPromptHeadingAndHighlightedItemElseThePromptAtEachKeyWait) {
    const struct {
        const char* where;
        const char* keys;
        const char* spoken;
    } cases[] = {
        {"main menu: its prompt, not the stars round it nor the maker's line below the list, then its first item "
         "(the minus after kana said as the long vowel)",
         "", "勉強することを 上下で選び、エンターキーを押しましょう\n母線の移動シミューレション"},
        {"main menu, one down", "Down", "底面の移動シミューレション"},
        {"main menu, by its number", "3", "終了"},
        {"solid menu: the same prompt as the main menu's, not said again", "1 Enter", "角柱"},
        {"speed list: the new prompt, the list's heading, its item", "1 Enter 1 Enter",
         "上下キーで選び、エンターキーを押しましょう\n移動速度\n速い"},
        {"spacing list: its heading and its own item, not the prompt nor the speed still highlighted",
         "1 Enter 1 Enter 1 Enter", "横幅間隔\n狭い"},
        {"spacing list, one down", "1 Enter 1 Enter 1 Enter Down", "普通"},
        {"height list: its heading and its own item alone of three highlighted", "1 Enter 1 Enter 1 Enter 1 Enter",
         "立体高さ\n低い"},
        {"the main menu again, from the speed list: its prompt said again, as it changed since the wait before",
         "1 Enter 1 Enter 4 Enter", "勉強することを 上下で選び、エンターキーを押しましょう\n母線の移動シミューレション"},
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
