// The settings of a run, read once from name/value pairs: the command line's
// options (--solid cone --pace 2) and the page's address (?solid=cone&pace=2)
// give the same pairs to the same reader, with the same checks and the same
// refusals.  Every option is one row of the table in settings.cpp: its name,
// its kind of value with its range, which sources take it, and its lines in
// --help.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "direct_start.h"
#include "key_script.h"
#include "result.h"

namespace soridora {

// Where pairs come from; an option says which of them take it.
enum class Source : unsigned { CommandLine = 1, Address = 2 };

// One option as given: its name without the dashes ("solid"), and its value;
// none for a flag given alone (--headless, ?fullscreen).
struct Pair {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const Pair&) const = default;
};

struct Settings {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::vector<ScriptedInput> keys;
    std::string keys_file;  // --keys-file: the keys from a file; "-": the standard input
    std::string png_path;
    std::string trace_path;
    std::optional<long> pass_us;  // default: 10 in the window, 0 headless
    int scale = 0;                // a fixed whole factor; 0: the picture fills the window
    bool fullscreen = false;
    std::string lesson;                // --lesson, as the catalogue spells it; empty: the program's own
    std::optional<DirectStart> start;  // --solid and its settings
    std::optional<double> pace;        // --pace
    std::string record_path;           // --record: a GIF of the run
    std::string stages_path;           // --stages: the picture at every key wait
    std::string album_path;            // --album: every solid's stages and GIF
    std::chrono::nanoseconds hold{std::chrono::seconds(2)};  // a key wait's picture in a GIF
    std::string look = "screen";       // how the files look: screen or print
    bool text = true;                  // false: files without the text
    bool prompt = false;               // --prompts: the prompts kept in the print look's pictures
    int zoom = 1;                      // --zoom: each pixel of a file's picture an N x N block
    bool svg = false;                  // --svg: an SVG beside each PNG picture
    bool less_motion = false;          // the pupil's system asks for less motion (a page's browser tells)
};

// The pairs of a command line (the arguments after the program's name):
// "--name VALUE", or "--name" alone for a flag.  Refuses an argument that is
// no option, naming it.
Result<std::vector<Pair>> command_line_pairs(const std::vector<std::string>& arguments);

// The pairs of an address's query ("?solid=cone&pace=2", with or without the
// "?"), percent-decoded, "+" read as a blank.
std::vector<Pair> address_pairs(std::string_view query);

// The settings the pairs ask for, or the first refusal: an unknown option or
// one the source does not take, a value out of its range, an option given
// twice, options that do not go together.
Result<Settings> read_settings(const std::vector<Pair>& pairs, Source source);

// command_line_pairs and read_settings in one.
Result<Settings> read_command_line(const std::vector<std::string>& arguments);

// The main routine of the lesson the run is asked to open: the one that
// holds --solid's solid, or --lesson's; null when neither is given.
void (*lesson_start(const Settings& settings))();

// The nominal time of one pass of a pause the settings ask for: --pass-us,
// or --pace on the window's time; headless runs, and runs for a system that
// asks for less motion (each stage at once), go as fast as they can unless
// asked, or, headless, record at the window's pace.
std::chrono::nanoseconds pass_time(const Settings& settings);

// --help: the options of the command line, then the window's keys.
std::string usage_text();

}  // namespace soridora
