// Host keys to key texts, the bounded type-ahead queue, and key scripts.
#include <gtest/gtest.h>

#include "key_script.h"
#include "keys.h"

namespace soridora {
namespace {

using Kind = HostKey::Kind;

TEST(Keys, HostKeysBecomeTheProgramsKeyTexts) {
    // Only function key 3 is given a text, so key 3 must yield that byte while key 4, never set,
    // yields an empty text, as does a key of kind Other.
    FunctionKeys function_keys;
    function_keys.set(3, "\xd0");
    const struct {
        HostKey key;
        std::string text;
    } cases[] = {
        {{Kind::Character, '7'}, "7"},  {{Kind::Character, 'q'}, "q"}, {{Kind::Enter}, "\x0d"},
        {{Kind::Up}, "\x1e"},           {{Kind::Down}, "\x1f"},        {{Kind::Right}, "\x1c"},
        {{Kind::Left}, "\x1d"},         {{Kind::Escape}, "\x1b"},      {{Kind::Space}, " "},
        {{Kind::Function, 0, 3}, "\xd0"}, {{Kind::Function, 0, 4}, ""},  {{Kind::Other}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(key_text(c.key, function_keys), c.text);
}

TEST(Keys, QueueDropsKeysPastItsBound) {
    KeyQueue queue;
    // Pushes 0 to 15 succeed and 16 to 19 return false, which pins the bound at 16 here as a
    // literal, apart from kCapacity.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(queue.push(std::to_string(i)), i < 16);
    EXPECT_EQ(queue.size(), KeyQueue::kCapacity);
    // Keys come out in the order they went in, from 0 to 15, so a refused push must not displace a
    // key already waiting.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(queue.pop(), std::to_string(i));
    EXPECT_FALSE(queue.pop());
}

TEST(Keys, ScriptTokens) {
    // Spaces and a tab both part tokens, and a lone ; is a key like any other character.
    const auto parsed = parse_key_script("1 ; Enter\tUp Down Left Right Esc Space F1 F12 Close");
    ASSERT_TRUE(parsed.ok()) << parsed.error().reason;
    const auto& inputs = *parsed;
    // Stops the test here on a wrong count, since the checks below index up to 11.
    ASSERT_EQ(inputs.size(), 12u);
    EXPECT_EQ(inputs[0].key, (HostKey{Kind::Character, '1'}));
    EXPECT_EQ(inputs[1].key, (HostKey{Kind::Character, ';'}));
    EXPECT_EQ(inputs[2].key.kind, Kind::Enter);
    EXPECT_EQ(inputs[7].key.kind, Kind::Escape);
    EXPECT_EQ(inputs[9].key, (HostKey{Kind::Function, 0, 1}));
    EXPECT_EQ(inputs[10].key, (HostKey{Kind::Function, 0, 12}));
    EXPECT_TRUE(inputs[11].close);
    EXPECT_FALSE(inputs[10].close);
    EXPECT_FALSE(inputs[11].after_passes);
}

TEST(Keys, TimedTokensCarryTheirPasses) {
    // In @@7 the first @ is the key and the second starts the count, while a lone @ is a key with
    // no count.
    const auto parsed = parse_key_script("Close@250 1@0 @@7 @");
    ASSERT_TRUE(parsed.ok()) << parsed.error().reason;
    const auto& inputs = *parsed;
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_TRUE(inputs[0].close);
    EXPECT_EQ(inputs[0].after_passes, 250u);
    EXPECT_EQ(inputs[1].key, (HostKey{Kind::Character, '1'}));
    // A count of 0 is still a count: an empty after_passes would not equal 0u, and the last token
    // below has none.
    EXPECT_EQ(inputs[1].after_passes, 0u);
    EXPECT_EQ(inputs[2].key, (HostKey{Kind::Character, '@'}));
    EXPECT_EQ(inputs[2].after_passes, 7u);
    EXPECT_EQ(inputs[3].key, (HostKey{Kind::Character, '@'}));
    EXPECT_FALSE(inputs[3].after_passes);
}

TEST(Keys, BadTokensAreNamedWithWhatIsWrong) {
    // Each message is only the start of the expected reason. A misspelt key is named with its
    // count, as in 'Enterr@5', and a control byte is written out as \x01.
    const struct {
        std::string token, message;
    } cases[] = {
        {"F0", "unknown key 'F0'"},       {"F13", "unknown key 'F13'"},     {"F01", "unknown key 'F01'"},
        {"enter", "unknown key 'enter'"}, {"ab", "unknown key 'ab'"},       {"Close2", "unknown key 'Close2'"},
        {"\x01", "unknown key '\\x01'"},   {"Enterr@5", "unknown key 'Enterr@5'"},
        {"1@", "the count in '1@' must be"}, {"1@x", "the count in '1@x' must be"}, {"1@-1", "the count in '1@-1' must be"},
        {"1@2@3", "the count in '1@2@3' must be"},
    };
    for (const auto& c : cases) {
        // Good tokens on both sides make sure the reason names the bad one, not its neighbours.
        const auto parsed = parse_key_script("1 " + c.token + " 2");
        ASSERT_FALSE(parsed.ok()) << c.token << " was taken";
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(parsed.error().reason.rfind(c.message, 0), 0u) << parsed.error().reason;
    }
}

}  // namespace
}  // namespace soridora
