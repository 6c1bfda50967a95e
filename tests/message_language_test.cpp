// The messages' language chosen from a browser's languages, most wanted
// first: the first that the messages can be said in.
#include <gtest/gtest.h>

#include "messages.h"

namespace soridora {
namespace {

TEST(MessageLanguage, TheFirstLanguageOfTheMessagesThatTheUserWants) {
    constexpr auto kJapanese = MessageLanguage::Japanese, kEnglish = MessageLanguage::English;
    const struct {
        std::string_view preferred;
        MessageLanguage language;
    } cases[] = {
        {"ja-JP", kJapanese},       {"ja", kJapanese},           {"JA-jp", kJapanese},
        {"ja_JP", kJapanese},       {"ja-JP,en-US", kJapanese},  {"en-US", kEnglish},
        {"en-US,ja-JP", kEnglish},  {"en", kEnglish},            {"de-DE,ja", kJapanese},
        {"ko,zh-CN,ja-JP", kJapanese}, {"fr,en-GB,ja", kEnglish}, {"de-DE", kJapanese},
        {"", kJapanese},             {",", kJapanese},             {"jav,ja", kJapanese},
        {"jan,en", kEnglish},         {"eng-US,ja", kJapanese},        {"x-ja,ja", kJapanese},
    };
    for (const auto& c : cases) EXPECT_EQ(message_language(c.preferred), c.language) << c.preferred;
}

// A refused value as a message shows it: whole where short, cut at a
// character's bound where long, and never a control character that the
// terminal would act on.
TEST(ShownValue, CutAtACharacterAndControlsWrittenOut) {
    const struct {
        std::string value, shown;
    } cases[] = {
        {"cone", "cone"},
        {"円すい", "円すい"},
        {std::string(60, 'a'), std::string(60, 'a')},
        {std::string(61, 'a'), std::string(60, 'a') + "..."},
        {std::string(59, 'a') + "円", std::string(59, 'a') + "..."},  // 円 would reach past byte 60
        {"a\x1b]0;title\x07" "b", "a\\x1B]0;title\\x07b"},
        {std::string("x\0y", 3), "x\\x00y"},
        {"tab\there\n\x7f", "tab\\x09here\\x0A\\x7F"},
        {"csi\u009b" "31m\u00a0\u00e9", "csi\\u009B31m\u00a0\u00e9"},  // U+009B is a control; U+00A0, U+00E9 are not
        {std::string(70, '\x1b'), [] {
             std::string shown;
             for (int i = 0; i < 15; ++i) shown += "\\x1B";  // 60 bytes shown
             return shown + "...";
         }()},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_value(c.value), c.shown) << c.value;
}

}  // namespace
}  // namespace soridora
