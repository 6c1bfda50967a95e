// The settings of a run, read from the command line and the page's address
// by one reader: the same pairs give the same settings or the same refusal.
#include <gtest/gtest.h>

#include "routines.h"
#include "settings.h"

namespace soridora {
namespace {

// Checks only the split into names and values, in the order given; no value is judged yet, so a
// pace stays the text "0.5". An option with no value carries std::nullopt, which is not the same
// as an empty value.
TEST(SettingsReader, PairsOfTheCommandLineAndOfTheAddress) {
    using Pairs = std::vector<Pair>;
    // An option that takes a value uses up the next argument, so "cone" is not read as an option.
    // --headless takes none, so the --pace after it starts a new pair. The dashes are dropped, and
    // -h is spelled out as help.
    const auto pairs = command_line_pairs({"--solid", "cone", "--headless", "--pace", "0.5", "-h"});
    ASSERT_TRUE(pairs.ok());
    EXPECT_EQ(*pairs, (Pairs{{"solid", "cone"}, {"headless", std::nullopt}, {"pace", "0.5"}, {"help", std::nullopt}}));
    // The address may come with its leading '?' or without it; '&' parts the pairs, and a name
    // with no '=' gives std::nullopt.
    EXPECT_EQ(address_pairs("?solid=cone&fullscreen&pace=0.5"),
              (Pairs{{"solid", "cone"}, {"fullscreen", std::nullopt}, {"pace", "0.5"}}));
    // %2D becomes '-' and '+' a space, and %3D becomes an '=' that does not split the value again.
    // The empty piece between && is skipped, and %zz, not being hexadecimal, is kept as it stands.
    EXPECT_EQ(address_pairs("solid=lifted%2Dprism&&speed=+1&x=a%3Db%zz"),
              (Pairs{{"solid", "lifted-prism"}, {"speed", " 1"}, {"x", "a=b%zz"}}));
    // An address with no query gives no pairs at all, not one pair with an empty name.
    EXPECT_EQ(address_pairs(""), Pairs{});
    EXPECT_EQ(address_pairs("?"), Pairs{});

    // These are refused before read_settings is reached: command_line_pairs must know the options
    // to tell which of them take a value. address_pairs returns plain pairs and has no refusal, so
    // an unknown name in the address is left for read_settings to refuse.
    const struct {
        std::vector<std::string> arguments;
        std::string refusal;
    } refused[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"solid"}, "unknown option 'solid'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--solid"}, "--solid needs a value"},
    };
    for (const auto& c : refused) {
        const auto result = command_line_pairs(c.arguments);
        ASSERT_FALSE(result.ok()) << c.refusal;
        EXPECT_EQ(result.error().reason, c.refusal);
    }
}

// Each pair list is read as from either source: the same settings, or the
// same refusal, naming an option as its source spells it.
TEST(SettingsReader, BothSourcesGiveTheSameSettings) {
    using Pairs = std::vector<Pair>;
    // Every row is read from both sources, so it may hold only options that the address takes as
    // well; headless, for one, would be refused there.
    const struct {
        Pairs pairs;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {{}, [](const Settings& s) { EXPECT_FALSE(s.start); EXPECT_FALSE(s.pace); EXPECT_FALSE(s.pass_us); }},
        {{{"solid", "cone"}, {"speed", "1"}, {"height", "3"}},
         [](const Settings& s) {
             // start is empty when no solid is given, so it must be checked before it is
             // dereferenced. ASSERT_TRUE leaves only this lambda; the loop then goes on to the
             // next row.
             ASSERT_TRUE(s.start);
             EXPECT_EQ(s.start->solid, "cone");
             EXPECT_EQ(s.start->speed, 1);
             // No spacing was given: 2 is what it becomes when a solid is given without one.
             EXPECT_EQ(s.start->spacing, 2);
             EXPECT_EQ(s.start->height, 3);
         }},
        {{{"pace", "0.25"}}, [](const Settings& s) { EXPECT_EQ(s.pace, 0.25); }},
        {{{"pace", "4"}}, [](const Settings& s) { EXPECT_EQ(s.pace, 4.0); }},
        {{{"pass-us", "0"}}, [](const Settings& s) { EXPECT_EQ(s.pass_us, 0); }},
        {{{"pass-us", "1000000"}}, [](const Settings& s) { EXPECT_EQ(s.pass_us, 1'000'000); }},
        // A solid by its name in any case, its full Japanese name, or a caption one menu alone shows.
        {{{"solid", "Cone"}}, [](const Settings& s) { EXPECT_EQ(s.start->solid, "cone"); }},
        {{{"solid", "円柱（底面の移動）"}}, [](const Settings& s) { EXPECT_EQ(s.start->solid, "lifted-cylinder"); }},
        {{{"solid", "角すい"}}, [](const Settings& s) { EXPECT_EQ(s.start->solid, "pyramid"); }},
        {{{"solid", "球"}}, [](const Settings& s) { EXPECT_EQ(s.start->solid, "revolved-sphere"); }},
        // A caption several menus show, where the lesson given has one of them, before or after it.
        {{{"lesson", "回転体"}, {"solid", "円すい"}}, [](const Settings& s) { EXPECT_EQ(s.start->solid, "revolved-cone"); }},
        {{{"solid", "円柱"}, {"lesson", "revolution"}},
         [](const Settings& s) { EXPECT_EQ(s.start->solid, "revolved-cylinder"); }},
        {{{"lesson", "motion"}, {"solid", "円すい"}}, [](const Settings& s) { EXPECT_EQ(s.start->solid, "cone"); }},
        // The lesson opened: --lesson's, or the one that holds --solid's solid; none asked, the program's own.
        {{}, [](const Settings& s) { EXPECT_EQ(lesson_start(s), nullptr); }},
        {{{"lesson", "Revolution"}},
         [](const Settings& s) {
             // The lesson is kept under its lower-case English name, whichever spelling was given.
             // It does not choose a solid, so start stays empty, yet it is enough for lesson_start
             // to give REVSTART.
             EXPECT_EQ(s.lesson, "revolution");
             EXPECT_FALSE(s.start);
             EXPECT_EQ(lesson_start(s), REVSTART);
         }},
        {{{"lesson", "回転体"}}, [](const Settings& s) { EXPECT_EQ(s.lesson, "revolution"); }},
        {{{"lesson", "motion"}}, [](const Settings& s) { EXPECT_EQ(lesson_start(s), START); }},
        {{{"solid", "revolved-sphere"}}, [](const Settings& s) { EXPECT_EQ(lesson_start(s), REVSTART); }},
        {{{"solid", "cone"}}, [](const Settings& s) { EXPECT_EQ(lesson_start(s), START); }},
        {{{"lesson", "revolution"}, {"solid", "revolved-cone"}, {"speed", "3"}},
         [](const Settings& s) {
             ASSERT_TRUE(s.start);
             EXPECT_EQ(s.start->speed, 3);
             EXPECT_EQ(lesson_start(s), REVSTART);
         }},
    };
    for (const Source source : {Source::CommandLine, Source::Address}) {
        for (const auto& c : cases) {
            const Result<Settings> settings = read_settings(c.pairs, source);
            ASSERT_TRUE(settings.ok()) << settings.error().reason;
            c.check(*settings);
        }
    }
}

// A row gives one list of pairs and the beginning of the refusal from each source. The command
// line writes --speed and "--solid cone" where the address writes speed and "solid=cone"; a
// refusal that names no option, such as that of an unknown solid, reads alike in both. Numbers
// must be in range and whole to the last character: 0.1 is below 0.25, and "2x" and "1e3" are
// refused although they begin with a good number.
TEST(SettingsReader, BothSourcesRefuseTheSameValuesNamingTheirOwnOptions) {
    using Pairs = std::vector<Pair>;
    // A refusal quotes the first 60 characters of a long value and then "...", so a value of
    // 100,000 characters does not fill the message.
    const std::string x60(60, 'x');
    const struct {
        Pairs pairs;
        std::string command_line, address;  // how each refusal begins
    } cases[] = {
        {{{"solid", "sphere"}},
         "unknown solid 'sphere' (the solids are prism, cylinder, pyramid, cone, lifted-prism, ",
         "unknown solid 'sphere' (the solids are prism, cylinder, pyramid, cone, lifted-prism, "},
        {{{"solid", ""}}, "unknown solid ''", "unknown solid ''"},
        {{{"solid", std::string(100'000, 'x')}}, "unknown solid '" + x60 + "...' (the solids are",
         "unknown solid '" + x60 + "...' (the solids are"},
        // A caption several menus show: the solids it could be, by names that are each one's alone.
        {{{"solid", "円柱"}},
         "'円柱' is an item of several menus: give one of cylinder (円柱（母線の移動）), "
         "lifted-cylinder (円柱（底面の移動）), revolved-cylinder (円柱（回転体）)",
         "'円柱' is an item of several menus: give one of cylinder (円柱（母線の移動）), "
         "lifted-cylinder (円柱（底面の移動）), revolved-cylinder (円柱（回転体）)"},
        {{{"solid", "円すい"}},
         "'円すい' is an item of several menus: give one of cone (円すい（母線の移動）), revolved-cone (円すい（回転体）)",
         "'円すい' is an item of several menus: give one of cone (円すい（母線の移動）), revolved-cone (円すい（回転体）)"},
        {{{"solid", "角柱"}}, "'角柱' is an item of several menus: give one of prism (", "'角柱' is an item of several menus"},
        // Two in the lesson given: those two; none in it: all of them.
        {{{"lesson", "motion"}, {"solid", "円柱"}},
         "'円柱' is an item of several menus: give one of cylinder (円柱（母線の移動）), lifted-cylinder (円柱（底面の移動）)",
         "'円柱' is an item of several menus: give one of cylinder (円柱（母線の移動）), lifted-cylinder (円柱（底面の移動）)"},
        {{{"solid", "角柱"}, {"lesson", "revolution"}},
         "'角柱' is an item of several menus: give one of prism (角柱（母線の移動）), lifted-prism (",
         "'角柱' is an item of several menus: give one of prism (角柱（母線の移動）), lifted-prism ("},
        {{{"solid", "cone"}, {"speed", "4"}}, "--speed takes 1, 2 or 3, not '4'", "speed takes 1, 2 or 3, not '4'"},
        {{{"solid", "cone"}, {"speed", "9"}}, "--speed takes 1, 2 or 3, not '9'", "speed takes 1, 2 or 3, not '9'"},
        {{{"solid", "cone"}, {"spacing", " 1"}}, "--spacing takes 1, 2 or 3, not ' 1'", "spacing takes 1, 2 or 3, not ' 1'"},
        {{{"solid", "cone"}, {"height", "0"}}, "--height takes 1, 2 or 3, not '0'", "height takes 1, 2 or 3, not '0'"},
        {{{"speed", "1"}}, "--speed, --spacing and --height go with --solid", "speed, spacing and height go with solid"},
        {{{"pace", "0.1"}}, "--pace takes a factor from 0.25 (slower) to 4 (faster), not '0.1'",
         "pace takes a factor from 0.25 (slower) to 4 (faster), not '0.1'"},
        {{{"pace", "nan"}}, "--pace takes a factor", "pace takes a factor"},
        {{{"pace", "2x"}}, "--pace takes a factor", "pace takes a factor"},
        {{{"pass-us", "-1"}}, "--pass-us takes a whole number from 0 to 1000000, not '-1'",
         "pass-us takes a whole number from 0 to 1000000, not '-1'"},
        {{{"pass-us", ""}}, "--pass-us takes a whole number from 0 to 1000000, not ''",
         "pass-us takes a whole number from 0 to 1000000, not ''"},
        {{{"pass-us", "1e3"}}, "--pass-us takes a whole number", "pass-us takes a whole number"},
        {{{"pace", "2"}, {"pass-us", "5"}}, "--pace and --pass-us both set the pace: give one",
         "pace and pass-us both set the pace: give one"},
        {{{"solid", "cone"}, {"solid", "prism"}}, "--solid is given twice", "solid is given twice"},
        {{{"solid", std::nullopt}}, "--solid needs a value", "solid needs a value"},
        {{{"lesson", "sphere"}}, "unknown lesson 'sphere' (the lessons are motion, revolution)",
         "unknown lesson 'sphere' (the lessons are motion, revolution)"},
        {{{"lesson", ""}}, "unknown lesson ''", "unknown lesson ''"},
        {{{"lesson", "revolution"}, {"solid", "cone"}}, "--solid cone is not in the lesson revolution but in motion",
         "solid=cone is not in the lesson revolution but in motion"},
        {{{"solid", "revolved-cone"}, {"lesson", "motion"}},
         "--solid revolved-cone is not in the lesson motion but in revolution",
         "solid=revolved-cone is not in the lesson motion but in revolution"},
        {{{"lesson", "回転体"}, {"solid", "角すい"}}, "--solid 角すい is not in the lesson revolution but in motion",
         "solid=角すい is not in the lesson revolution but in motion"},
    };
    for (const auto& c : cases) {
        // The first element is written as a std::pair so that the list has a type; the braces of
        // the second are then converted to it.
        for (const auto& [source, refusal] : {std::pair{Source::CommandLine, c.command_line}, {Source::Address, c.address}}) {
            const Result<Settings> settings = read_settings(c.pairs, source);
            ASSERT_FALSE(settings.ok()) << refusal;
            // rfind with position 0 can match only at the very start, so it gives 0 just when the
            // reason begins with the expected text. A row may therefore stop early, as "--pace
            // takes a factor" does.
            EXPECT_EQ(settings.error().reason.rfind(refusal, 0), 0u) << settings.error().reason;
        }
    }
}

// An option that exists but belongs to the command line gets a refusal of its own, apart from that
// of an unknown name. Option names must match in case, unlike the values of solid and lesson:
// Solid is unknown, not a second solid.
TEST(SettingsReader, TheAddressTakesOnlyThePagesOptions) {
    const struct {
        std::vector<Pair> pairs;
        std::string refusal;
    } cases[] = {
        {{{"headless", std::nullopt}}, "headless cannot be given in the page's address"},
        {{{"png", "x.png"}}, "png cannot be given in the page's address"},
        {{{"scale", "2"}}, "scale cannot be given in the page's address"},
        {{{"bogus", "1"}}, "unknown option 'bogus'"},
        {{{"solid", "cone"}, {"Solid", "cone"}}, "unknown option 'Solid'"},
    };
    for (const auto& c : cases) {
        const Result<Settings> settings = read_settings(c.pairs, Source::Address);
        ASSERT_FALSE(settings.ok()) << c.refusal;
        EXPECT_EQ(settings.error().reason, c.refusal);
    }
    // The command line takes them, and refuses a value for a flag.
    EXPECT_TRUE(read_settings({{"headless", std::nullopt}, {"png", "x.png"}}, Source::CommandLine).ok());
    const Result<Settings> flag = read_settings({{"headless", "yes"}}, Source::CommandLine);
    ASSERT_FALSE(flag.ok());
    EXPECT_EQ(flag.error().reason, "--headless takes no value, not 'yes'");
    // A key script is refused by the reader, through the same error.
    const Result<Settings> keys = read_settings({{"headless", std::nullopt}, {"keys", "1 F13 Enter"}}, Source::CommandLine);
    ASSERT_FALSE(keys.ok());
    EXPECT_EQ(keys.error().reason, "unknown key 'F13' in --keys");
}

TEST(SettingsReader, PassTimeFollowsThePaceRule) {
    using namespace std::chrono_literals;
    const struct {
        std::vector<std::string> arguments;
        // Nanoseconds, because 2.5 us is not a whole number of microseconds; the us literals
        // convert without loss.
        std::chrono::nanoseconds pass_time;
    } cases[] = {
        {{}, 10us},
        {{"--pace", "2"}, 5us},
        {{"--pace", "0.25"}, 40us},
        {{"--pass-us", "3"}, 3us},
        {{"--headless"}, 0us},
        {{"--headless", "--record", "x.gif"}, 10us},
        {{"--headless", "--pace", "4"}, 2500ns},
    };
    for (const auto& c : cases) {
        const Result<Settings> settings = read_command_line(c.arguments);
        ASSERT_TRUE(settings.ok()) << settings.error().reason;
        EXPECT_EQ(pass_time(*settings), c.pass_time) << testing::PrintToString(c.arguments);
    }
}

// Where the pupil's system asks for less motion, each stage appears at once,
// unless the address names a pace.
TEST(SettingsReader, LessMotionShowsEachStageAtOnceUnlessAPaceIsNamed) {
    using namespace std::chrono_literals;
    const struct {
        std::string query;
        std::chrono::nanoseconds pass_time;
    } cases[] = {
        {"", 0us}, {"?solid=cone", 0us}, {"?pace=2", 5us}, {"?pass-us=20", 20us},
    };
    for (const auto& c : cases) {
        // Not const, because less_motion is set after reading: it comes from the system and not
        // from a pair.
        Result<Settings> settings = read_settings(address_pairs(c.query), Source::Address);
        ASSERT_TRUE(settings.ok()) << settings.error().reason;
        // Even so, pace=2 gives 10 / 2 = 5 us and pass-us=20 gives 20 us; a solid alone names no
        // pace, so it leaves the time at 0.
        settings->less_motion = true;
        EXPECT_EQ(pass_time(*settings), c.pass_time) << c.query;
    }
}

}  // namespace
}  // namespace soridora
