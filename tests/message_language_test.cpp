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

}  // namespace
}  // namespace soridora
