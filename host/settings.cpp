/*
 * Turns name/value pairs into checked settings, and answers questions about them. One table
 * describes the options: the command line is split with its help, read_settings runs a row's
 * reader for each pair, and usage_text prints the same rows. Readers write into a Reading, not
 * straight into the result, because some values can be judged only when the other pairs are known.
 * So the order in read_settings matters: first the pairs, then the solid's meaning, then the
 * direct start, and last the rules about options that go together. The first refusal ends the
 * reading, and no partly filled settings are returned.
 */
#include "settings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <algorithm>

#include "catalogue.h"
#include "lessons.h"
#include "look.h"
#include "messages.h"
#include "pacer.h"

namespace soridora {
namespace {

// The sources are the bits 1 and 2, so both together make 3 and a row's sources can be tested with
// a single &.
constexpr unsigned kCommandLine = static_cast<unsigned>(Source::CommandLine);
constexpr unsigned kAddress = static_cast<unsigned>(Source::Address);
constexpr unsigned kEverywhere = kCommandLine | kAddress;

// What the rows read into: the settings, and the solid's settings until
// --solid is known to be given.
struct Reading {
    Settings settings;
    // Copied into settings.start only once a solid is known; without one, its speed, spacing and
    // height never reach the result.
    DirectStart start;
    std::string solid_given;       // --solid's value as given, for messages
    std::vector<const SolidEntry*> solids_meant;  // what --solid's value can mean, settled with the lesson
    // Set whatever the value, even the default 2, so that check_together can refuse these options
    // when no solid is given.
    bool list_item_given = false;  // --speed, --spacing or --height
};

// An option's name as its source spells it, and so as messages about it
// spell it: --speed on the command line, speed in the address.
std::string spelled(std::string_view name, Source source) {
    return (source == Source::CommandLine ? "--" : "") + std::string(name);
}

// Reads one value into the settings; `option` is its name as messages spell
// it (spelled).
using Reader = std::function<Result<void>(Reading&, const std::string& option, const std::string& value)>;

struct Option {
    std::string_view name;   // --name on the command line, name= in the address
    // A null here also steers the parsing: command_line_pairs then takes no following argument,
    // and read_settings refuses a value that is not empty.
    const char* value_name;  // in --help; none for a flag
    unsigned sources;        // kCommandLine, kAddress or both
    const char* help;        // its lines in --help, in English, translated when shown
    bool under;              // shown under the option before, as going with it
    Reader read;
    // What fills the help's one %s, for a help that lists what the option takes.
    std::string (*details)() = nullptr;
};

// The conversion must use up the whole value, so "12x" and " 5" are refused, as is the empty
// value. A number too large for long comes back as an error from from_chars and gets the same
// message as one outside the range.
Result<long> whole_number(const std::string& option, const std::string& value, long minimum, long maximum) {
    long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || number < minimum || number > maximum)
        return Error{formatted(gettext("%s takes a whole number from %ld to %ld, not '%s'"), option.c_str(), minimum,
                               maximum, shown_value(value).c_str())};
    return number;
}

// A decimal number: digits with at most one point, so that 0x10, 1e1 or inf
// are refused; read the C way (the messages' locale leaves numbers so).
std::optional<double> decimal(const std::string& value) {
    const auto digits = std::count_if(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(value.begin(), value.end(), '.');
    // Digits and points together must make up the whole value: "1.5" has 2 + 1 = 3 characters and
    // passes, "-1" has one digit in two characters and fails. A sign is thus refused, and the
    // result is never negative; ".5" and "5." are taken.
    if (digits == 0 || points > 1 || std::size_t(digits + points) != value.size()) return std::nullopt;
    return std::strtod(value.c_str(), nullptr);
}

// The value kinds of the table's rows.
Reader flag(bool Settings::*member, bool set_to = true) {
    // The captures are copies, because the reader stays in the table long after this call has
    // returned. A flag may also switch something off: --no-text sets its member to false.
    return [=](Reading& reading, const std::string&, const std::string&) -> Result<void> {
        reading.settings.*member = set_to;
        return {};
    };
}

template <typename Number>
Reader whole(Number Settings::*member, long minimum, long maximum) {
    // The range is checked as long before the cast, so the limits in the table must fit the
    // member's own type. The message's range comes from the same two limits.
    return [=](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
        const Result<long> number = whole_number(option, value, minimum, maximum);
        if (!number) return number.error();
        reading.settings.*member = static_cast<Number>(*number);
        return {};
    };
}

Reader file_name(std::string Settings::*member) {
    return [=](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
        // An empty path in the settings means that the option was not given, so an empty value
        // taken here would drop the option without a word.
        if (value.empty()) return Error{formatted(gettext("%s needs a file name, not an empty one"), option.c_str())};
        reading.settings.*member = value;
        return {};
    };
}

// One of the items 1 to 3 of a solid's settings list.
Reader list_item(int DirectStart::*member) {
    return [=](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
        // The value is compared as text, so "02" and "+2" are refused too. Exactly one digit is
        // left for the subtraction below, which turns '3' into 3.
        if (value != "1" && value != "2" && value != "3")
            return Error{formatted(gettext("%s takes 1, 2 or 3, not '%s'"), option.c_str(), shown_value(value).c_str())};
        reading.start.*member = value[0] - '0';
        reading.list_item_given = true;
        return {};
    };
}

// The names of the catalogue's solids or lessons, one after another.
template <class Entries>
std::string joined_names(Entries entries) {
    std::string out;
    for (const auto& entry : entries) out += (out.empty() ? "" : ", ") + std::string(entry.name);
    return out;
}

// The solids --solid takes, or the lessons --lesson takes, a line each with
// its Japanese name, every line ended.
template <class Entries>
std::string lines_of(Entries entries) {
    std::string lines;
    for (const auto& entry : entries)
        lines += formatted("%-18s %s\n", std::string(entry.name).c_str(), std::string(entry.japanese).c_str());
    return lines;
}
std::string solid_lines() { return lines_of(solid_catalogue()); }
std::string lesson_lines() {
    std::string lines = lines_of(lesson_catalogue());
    // usage_text ends every option with a line break of its own, so the one after the last lesson
    // is taken off; this needs at least one lesson in the catalogue. The solids keep theirs,
    // because their help goes on with "with" on a new line.
    lines.pop_back();  // the help's last line
    return lines;
}

// Built at the first call and kept until the program ends, so pointers to rows and views of their
// names stay valid. The order of the rows is the order in --help; a row marked as under another
// must stay behind it.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"scale", "N", kCommandLine,
         N_("show the picture at N times its size, centred (default: it\n"
            "fills the window, sharp, and the window opens at the\n"
            "largest whole size that the screen holds)"),
         false, whole(&Settings::scale, 1, 16)},
        {"fullscreen", nullptr, kCommandLine, N_("start on the whole screen (Alt+Enter or F11 toggles it)"), false,
         flag(&Settings::fullscreen)},
        {"pass-us", "N", kEverywhere,
         N_("nominal time of one pass of a pause, in microseconds\n"
            "(default 10; 0 makes pauses as short as possible)"),
         false,
         [](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
             // Zero is a proper value here, kept apart from "not given" by the optional: pass_time
             // returns it instead of choosing a default.
             const Result<long> number = whole_number(option, value, 0, 1'000'000);
             if (!number) return number.error();
             reading.settings.pass_us = *number;
             return {};
         }},
        {"lesson", "NAME", kEverywhere, N_("open that lesson's title screen and menus, one of\n%s"), false,
         [](Reading& reading, const std::string&, const std::string& value) -> Result<void> {
             const LessonEntry* lesson = find_lesson(value);
             if (!lesson)
                 return Error{formatted(gettext("unknown lesson '%s' (the lessons are %s)"), shown_value(value).c_str(),
                                        joined_names(lesson_catalogue()).c_str())};
             // The catalogue's spelling is stored, not the user's, because settle_solid and
             // check_together compare it with the lesson named in a solid's entry.
             reading.settings.lesson = lesson->name;
             return {};
         },
         lesson_lines},
        {"solid", "NAME", kEverywhere, N_("start at that solid, one of\n%swith"), false,
         [](Reading& reading, const std::string&, const std::string& value) -> Result<void> {
             std::vector<const SolidEntry*> named = solids_named(value);
             if (named.empty())
                 return Error{formatted(gettext("unknown solid '%s' (the solids are %s)"), shown_value(value).c_str(),
                                        joined_names(solid_catalogue()).c_str())};
             // Only provisional when the value has several meanings: --lesson may still follow, so
             // settle_solid makes the choice after the last pair. The name must be read before the
             // list is moved away below.
             reading.start.solid = named.front()->name;
             reading.solid_given = value;
             reading.solids_meant = std::move(named);
             return {};
         },
         solid_lines},
        {"speed", "N", kEverywhere, N_("1 速い, 2 普通 (the default) or 3 遅い,"), true, list_item(&DirectStart::speed)},
        {"spacing", "N", kEverywhere, N_("1 狭い, 2 普通 (the default) or 3 広い,"), true,
         list_item(&DirectStart::spacing)},
        {"height", "N", kEverywhere, N_("1 低い, 2 普通 (the default) or 3 高い"), true, list_item(&DirectStart::height)},
        {"pace", "FACTOR", kEverywhere, N_("draw FACTOR times as fast, from 0.25 to 4 (0.5: half speed)"), false,
         [](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
             const std::optional<double> pace = decimal(value);
             // The limits are constants from elsewhere, while the message and the help spell out
             // 0.25 and 4; a change to the constants needs both texts changed, with their
             // translations.
             if (!pace || *pace < kSlowestPace || *pace > kFastestPace)
                 return Error{formatted(gettext("%s takes a factor from 0.25 (slower) to 4 (faster), not '%s'"),
                                        option.c_str(), shown_value(value).c_str())};
             reading.settings.pace = *pace;
             return {};
         }},
        {"trace", "FILE", kCommandLine, N_("write every screen operation to FILE"), false,
         file_name(&Settings::trace_path)},
        {"headless", nullptr, kCommandLine, N_("run without a window, for tests and pictures:"), false,
         flag(&Settings::headless)},
        {"keys", "KEYS", kCommandLine,
         N_("the keys to type, separated by blanks: a printable character,\n"
            "Enter, Up, Down, Left, Right, Esc, Space, F1-F12, Pause\n"
            "(held until the next key), or Close;\n"
            "when they are used up, the window counts as closed;\n"
            "KEY@N arrives while the program works, N passes of its\n"
            "pauses after the key before (Close@500: closed mid-pause)"),
         true,
         [](Reading& reading, const std::string&, const std::string& value) -> Result<void> {
             Result<std::vector<ScriptedInput>> keys = parse_key_script(value);
             if (!keys) return Error{formatted(gettext("%s in --keys"), keys.error().reason.c_str())};
             reading.settings.keys = std::move(*keys);
             return {};
         }},
        {"keys-file", "FILE", kCommandLine,
         N_("the same keys from FILE, as many as it holds\n"
            "(- reads them from the standard input)"),
         true, file_name(&Settings::keys_file)},
        {"png", "FILE", kCommandLine,
         N_("write the final screen to FILE (640 x 400)\n"
            "(--pass-us defaults to 0 here, and to 10 where it records)"),
         true, file_name(&Settings::png_path)},
        {"record", "FILE.gif", kCommandLine,
         N_("record the run as an animated GIF (in the window too;\n"
            "there Shift+F12 starts and stops a recording as well)"),
         false,
         [](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
             // The plain file name reader is made and called on the spot for its check against an
             // empty name. It stores the path before the ending is checked, which does no harm,
             // since a refusal discards the whole reading.
             if (const Result<void> named = file_name(&Settings::record_path)(reading, option, value); !named)
                 return named;
             // The ending must match in lower case: run.GIF is refused.
             if (!value.ends_with(".gif"))
                 return Error{formatted(gettext("--record writes a GIF: '%s' does not end in .gif"),
                                        shown_value(value).c_str())};
             return {};
         }},
        {"hold", "SECONDS", kCommandLine, N_("how long the GIF holds the picture at each key wait (2)"), false,
         [](Reading& reading, const std::string& option, const std::string& value) -> Result<void> {
             const std::optional<double> seconds = decimal(value);
             if (!seconds || *seconds < 0 || *seconds > 60)
                 return Error{formatted(gettext("%s takes a number of seconds from 0 to 60, not '%s'"), option.c_str(),
                                        shown_value(value).c_str())};
             // The duration counts whole nanoseconds, so the product is rounded: 2.5 seconds
             // become 2,500,000,000. The upper limit of 60 seconds is far within the range of the
             // 64-bit count.
             reading.settings.hold = std::chrono::nanoseconds(std::llround(*seconds * 1e9));
             return {};
         }},
        {"stages", "DIR", kCommandLine,
         N_("the picture at every key wait as DIR/01.png, 02.png, ...\n"
            "with DIR/index.html showing them in order, for printing"),
         false, file_name(&Settings::stages_path)},
        {"album", "DIR", kCommandLine,
         N_("every solid at the middle settings, as its stages and its\n"
            "GIF, with DIR/index.html naming them (made headless)"),
         false, file_name(&Settings::album_path)},
        {"look", "NAME", kCommandLine,
         N_("how the files look: screen (the default) or print\n"
            "(white paper, darker colours apart in grey, dark text)"),
         false,
         [](Reading& reading, const std::string&, const std::string& value) -> Result<void> {
             // The look is searched for only to check the name; the settings keep the name itself.
             if (!look_named(value))
                 return Error{formatted(gettext("unknown look '%s' (the looks are screen and print)"),
                                        shown_value(value).c_str())};
             reading.settings.look = value;
             return {};
         }},
        {"no-text", nullptr, kCommandLine, N_("files with the graphics alone, without the text"), false,
         flag(&Settings::text, false)},
        {"prompts", nullptr, kCommandLine, N_("keep the prompts in the print look's pictures"), false,
         flag(&Settings::prompt)},
        {"zoom", "N", kCommandLine, N_("files' pictures N times as large, 1 to 4, each pixel a block"), false,
         whole(&Settings::zoom, 1, 4)},
        {"svg", nullptr, kCommandLine, N_("an SVG beside each PNG of --png, --stages and --album,\nsharp at any size"),
         false, flag(&Settings::svg)},
        {"help", nullptr, kCommandLine, N_("show this text"), false, flag(&Settings::help)},
        {"version", nullptr, kCommandLine, N_("show the version"), false, flag(&Settings::version)},
    };
    return table;
}

// Takes the bare name, without dashes, and gives null for an unknown one; the callers turn that
// into their own refusal.
const Option* option_named(std::string_view name) {
    for (const Option& option : options())
        if (option.name == name) return &option;
    return nullptr;
}

// True when pictures are taken during the run. --png does not count, as it writes only the final
// screen, and this difference decides the default pause in pass_time.
bool records(const Settings& settings) { return !settings.record_path.empty() || !settings.stages_path.empty(); }

// The options that go only with others, or not with others.
using Names = std::vector<std::string_view>;

bool among(const Names& names, std::string_view name) { return std::find(names.begin(), names.end(), name) != names.end(); }

// Runs after settle_solid and after settings.start is filled, and relies on both. Options that the
// address can take too are named through `name`, in the source's spelling; the fixed texts with
// dashes concern rules that only command-line options can break. A new option that both sources
// take must use `name` as well.
Result<void> check_together(const Reading& reading, const Names& given, Source source) {
    const Settings& settings = reading.settings;
    // N_ at the calls only marks the texts for the catalogue; the lookup happens here, when the
    // message is needed.
    auto refused = [](const char* reason) { return Error{gettext(reason)}; };
    auto name = [source](std::string_view option) { return spelled(option, source); };
    if (among(given, "keys") && among(given, "keys-file"))
        return refused(N_("--keys and --keys-file both give the keys: give one"));
    if (!settings.headless && (!settings.keys.empty() || !settings.keys_file.empty() || !settings.png_path.empty()))
        return refused(N_("--keys, --keys-file and --png go with --headless"));
    // A scale of 0 means none was given, as the table takes only 1 to 16.
    if (settings.headless && (settings.fullscreen || settings.scale))
        return refused(N_("--fullscreen and --scale go with the window, not --headless"));
    if (reading.list_item_given && !settings.start)
        // TRANSLATORS: the options as their source spells them: "--speed" on the command line, "speed" in the page's address.
        return Error{formatted(gettext("%s, %s and %s go with %s"), name("speed").c_str(), name("spacing").c_str(),
                               name("height").c_str(), name("solid").c_str())};
    // A caption with several meanings has already been matched to the lesson or refused by
    // settle_solid. What is caught here is a solid with one meaning, given along with another
    // lesson.
    if (const SolidEntry* solid = settings.start ? find_solid(settings.start->solid) : nullptr;
        solid && !settings.lesson.empty() && solid->lesson != settings.lesson)
        // TRANSLATORS: the first %s is the solid as given: "--solid cone", or "solid=cone" in the page's address.
        return Error{formatted(gettext("%s is not in the lesson %s but in %s"),
                               (name("solid") + (source == Source::CommandLine ? " " : "=") + reading.solid_given).c_str(),
                               settings.lesson.c_str(), std::string(solid->lesson).c_str())};
    // Both are optionals, so --pass-us 0 also counts as given and collides with --pace.
    if (settings.pace && settings.pass_us)
        return Error{formatted(gettext("%s and %s both set the pace: give one"), name("pace").c_str(),
                               name("pass-us").c_str())};
    const bool writes_pictures = !settings.png_path.empty() || records(settings) || !settings.album_path.empty();
    // The list of given names is asked, not the value: --look screen equals the default, yet
    // without a picture to write it is refused like --look print. The same holds for --zoom 1
    // below.
    if ((among(given, "look") || !settings.text) && !writes_pictures)
        return refused(N_("--look and --no-text go with --png, --record, --stages or --album"));
    if ((settings.prompt || among(given, "zoom")) && !writes_pictures)
        return refused(N_("--prompts and --zoom go with --png, --record, --stages or --album"));
    // --record alone is not enough, because the SVG stands beside a PNG and a GIF run writes none.
    if (settings.svg && settings.png_path.empty() && settings.stages_path.empty() && settings.album_path.empty())
        return refused(N_("--svg goes with --png, --stages or --album"));
    if (among(given, "hold") && settings.record_path.empty() && settings.album_path.empty())
        return refused(N_("--hold goes with --record or --album"));
    // --record and --stages are covered by records(). A new option that does not suit the album's
    // own runs has to be added to this condition, since nothing else refuses it.
    if (!settings.album_path.empty() && (settings.headless || !settings.keys.empty() || !settings.keys_file.empty() ||
                                         settings.start || !settings.lesson.empty() ||
                                         settings.pace || records(settings) || !settings.png_path.empty() ||
                                         !settings.trace_path.empty() || settings.fullscreen || settings.scale))
        return refused(N_("--album makes its own runs: it goes with --look, --no-text, --prompts, --zoom, --svg, "
                          "--hold and --pass-us alone"));
    return {};
}

// Gives -1 for a character that is no hex digit, so callers must test the result before they
// calculate with it.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works byte by byte, so a character of several bytes comes together from its escapes: %E5%86%86
// becomes the three bytes of 円. A "%" without two hex digits after it is kept as it stands, not
// refused.
std::string percent_decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
                   hex_digit(text[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A. The index then skips the two
            // digits, and the loop itself steps past the "%".
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

Result<std::vector<Pair>> command_line_pairs(const std::vector<std::string>& arguments) {
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An argument without leading dashes, or "--" alone, gives an empty name and is refused as
        // unknown. So is --pace=2, whose name would be "pace=2": values come as an argument of
        // their own.
        const std::string name = argument == "-h" ? "help" : argument.starts_with("--") ? argument.substr(2) : "";
        const Option* option = name.empty() ? nullptr : option_named(name);
        if (!option)
            return Error{formatted(gettext("unknown option '%s'"), shown_value(argument).c_str())};
        if (!option->value_name) {
            pairs.push_back({name, std::nullopt});
            continue;
        }
        if (i + 1 >= arguments.size()) return Error{formatted(gettext("%s needs a value"), argument.c_str())};
        // The next argument is taken as it is, even with a dash in front, which lets --keys-file -
        // mean the standard input. Stepping the index here keeps the loop from reading the value
        // as an option.
        pairs.push_back({name, arguments[++i]});
    }
    return pairs;
}

std::vector<Pair> address_pairs(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    std::vector<Pair> pairs;
    while (!query.empty()) {
        // Without a further "&" the search gives npos, which is cut to the length, so the last
        // part needs no case of its own. In "solid=cone&pace=2" the first part ends at 10 and 11
        // characters go; then the remaining 6 go, not 7.
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view part = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        if (part.empty()) continue;
        const std::size_t equals = part.find('=');
        // Splitting comes before decoding, so an escaped "&" or "=" stays part of its name or
        // value. Only the first "=" divides. "name" alone has no value, while "name=" has an empty
        // one; read_settings tells the two apart.
        if (equals == std::string_view::npos) pairs.push_back({percent_decoded(part), std::nullopt});
        else pairs.push_back({percent_decoded(part.substr(0, equals)), percent_decoded(part.substr(equals + 1))});
    }
    return pairs;
}

// A caption several menus show (円柱) means the one of them in the lesson
// given, where that lesson has one; else it is refused with the names that
// are each solid's alone.
Result<void> settle_solid(Reading& reading) {
    // A copy is narrowed down, so that the full list is still there for the message if nothing is
    // left.
    std::vector<const SolidEntry*> meant = reading.solids_meant;
    // Covers both no solid at all and a value with a single meaning, where the provisional name
    // already holds.
    if (meant.size() <= 1) return {};
    std::erase_if(meant, [&](const SolidEntry* solid) { return solid->lesson != reading.settings.lesson; });
    if (meant.size() == 1) {
        reading.start.solid = meant.front()->name;
        return {};
    }
    // No lesson was given, or it has none of these solids, so every meaning is offered. If several
    // remain within the lesson, only those are listed.
    if (meant.empty()) meant = reading.solids_meant;
    std::string choices;
    for (const SolidEntry* solid : meant)
        choices += formatted("%s%s (%s)", choices.empty() ? "" : ", ", std::string(solid->name).c_str(),
                             std::string(solid->japanese).c_str());
    // TRANSLATORS: a menu item's caption (円柱), then the names of the solids it could be, each with its full Japanese name.
    return Error{formatted(gettext("'%s' is an item of several menus: give one of %s"), reading.solid_given.c_str(),
                           choices.c_str())};
}

// The pairs may come in any order, as rules that involve several options wait until the loop is
// done. Values are checked one at a time by the rows' readers.
Result<Settings> read_settings(const std::vector<Pair>& pairs, Source source) {
    Reading reading;
    Names given;
    for (const Pair& pair : pairs) {
        const Option* option = option_named(pair.name);
        // Made before the lookup, because an unknown name has to be shown too. The readers get
        // this same spelling for their messages.
        const std::string name = shown_value(spelled(pair.name, source));
        if (!option) return Error{formatted(gettext("unknown option '%s'"), name.c_str())};
        // The message can speak of the address outright, since every row in the table takes the
        // command line.
        if (!(option->sources & static_cast<unsigned>(source)))
            return Error{formatted(gettext("%s cannot be given in the page's address"), name.c_str())};
        if (among(given, option->name)) return Error{formatted(gettext("%s is given twice"), name.c_str())};
        if (option->value_name && !pair.value) return Error{formatted(gettext("%s needs a value"), name.c_str())};
        // An empty value is let through for a flag, as "name=" in a query produces one. For an
        // option with a value, an empty one also gets this far, and its reader decides.
        if (!option->value_name && pair.value && !pair.value->empty())
            return Error{formatted(gettext("%s takes no value, not '%s'"), name.c_str(),
                                   shown_value(*pair.value).c_str())};
        given.push_back(option->name);
        if (const Result<void> read = option->read(reading, name, pair.value.value_or("")); !read) return read.error();
    }
    if (const Result<void> settled = settle_solid(reading); !settled) return settled.error();
    // Must follow settle_solid, which may still change the solid's name, and come before
    // check_together, which takes an unset start to mean that no solid was given.
    if (!reading.start.solid.empty()) reading.settings.start = reading.start;
    if (const Result<void> together = check_together(reading, given, source); !together) return together.error();
    return reading.settings;
}

Result<Settings> read_command_line(const std::vector<std::string>& arguments) {
    const Result<std::vector<Pair>> pairs = command_line_pairs(arguments);
    if (!pairs) return pairs.error();
    return read_settings(*pairs, Source::CommandLine);
}

void (*lesson_start(const Settings& settings))() {
    // The calls inside go to overloads for a direct start and for a lesson's name, not back to
    // this function. The solid comes first; if a lesson is given as well, check_together has made
    // sure that they agree.
    if (settings.start) return lesson_start(*settings.start);
    if (!settings.lesson.empty()) return lesson_start(settings.lesson);
    return nullptr;
}

// The order sets the precedence: an explicit pass time or pace wins over the wish for less motion,
// and that over the defaults. With --headless and --png the result is 0; with --headless and
// --record it is the window's time, so that the recording moves at the usual speed.
std::chrono::nanoseconds pass_time(const Settings& settings) {
    if (settings.pass_us) return std::chrono::microseconds(*settings.pass_us);
    if (settings.pace) return pass_time_at_pace(*settings.pace);
    if (settings.less_motion) return std::chrono::nanoseconds(0);
    return settings.headless && !records(settings) ? std::chrono::nanoseconds(0) : kWindowPassTime;
}

std::string usage_text() {
    constexpr std::size_t kHelpColumn = 20;
    std::string text = gettext(
        "usage: soridora [options]\n"
        "Shows, stage by stage, how solids are made by motion, for solid-geometry lessons.\n"
        "\n");
    for (const Option& option : options()) {
        std::string label = std::string(option.under ? "    " : "  ") + spelled(option.name, Source::CommandLine);
        if (option.value_name) label += std::string(" ") + option.value_name;
        // Pads the label to 20 columns but leaves at least one blank: "  --pass-us N" grows from
        // 13 to 20, while "    --keys-file FILE", already 20 long, becomes 21.
        label.resize(std::max(label.size() + 1, kHelpColumn), ' ');
        text += label;
        // Only a help with details is used as a format, so its translation must keep the one %s;
        // in other rows a percent sign is plain text.
        const std::string help = option.details ? formatted(gettext(option.help), option.details().c_str())
                                                : std::string(gettext(option.help));
        // Each line break is followed by the indent, including those within the inserted list of
        // solids or lessons, so names line up with the help column.
        for (const char c : help)
            text += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        text += '\n';
    }
    return text +
           gettext("\n"
                   "In the window:\n"
                   "  Up, Down, 1-5, Enter   choose in a menu; a tap or a click on an item chooses it\n"
                   "  any key, a tap         go on to the next stage of a solid\n"
                   "  Alt+Enter, F11         switch between the window and the whole screen\n"
                   "  F12                    save the picture in the Pictures folder\n"
                   "  Shift+F12              start or stop recording an animated GIF there\n"
                   "  Pause                  pause and go on (Space too, while a solid is drawn)\n") +
           gettext("\n"
                   "The manual: man soridora.  The same program runs in a web browser, as a page\n"
                   "built from its sources with make web.\n");
}

}  // namespace soridora
