#include "host.h"

#include <charconv>
#include <cmath>
#include <set>
#include <iostream>

#include "album.h"
#include "catalogue.h"
#include "outputs.h"
#include "gif_file.h"
#include "headless.h"
#include "lessons.h"
#include "messages.h"
#include "look.h"
#include "pending_file.h"
#include "png_file.h"
#include "recording.h"
#include "run.h"
#include "stages.h"
#include "svg_file.h"

namespace soridora {
namespace {

constexpr std::chrono::nanoseconds kWindowPassTime = std::chrono::microseconds(10);

long parse_number(const std::string& option, const std::string& value, long minimum, long maximum) {
    long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || number < minimum || number > maximum)
        throw UsageError{formatted(gettext("%s takes a whole number from %ld to %ld, not '%s'"), option.c_str(),
                                   minimum, maximum, value.c_str())};
    return number;
}

// Decimal only: digits with at most one point, so that 0x10, 1e1 or inf are refused.
bool decimal(const std::string& value) {
    const auto digits = std::count_if(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(value.begin(), value.end(), '.');
    return digits > 0 && points <= 1 && std::size_t(digits + points) == value.size();
}

std::chrono::nanoseconds seconds_value(const std::string& option, const std::string& value) {
    char* end = nullptr;
    const double seconds = std::strtod(value.c_str(), &end);
    if (!decimal(value) || end != value.c_str() + value.size() || !std::isfinite(seconds) || seconds < 0 || seconds > 60)
        throw UsageError{option + " takes a number of seconds from 0 to 60, not '" + value + "'"};
    return std::chrono::nanoseconds(std::llround(seconds * 1e9));
}

bool records(const HostOptions& options) { return !options.record_path.empty() || !options.stages_path.empty(); }

// The pace asked for: --pass-us, or --pace on the window's 10 microseconds a
// pass; headless runs go as fast as they can unless asked, or record at the
// window's pace.
std::chrono::nanoseconds pass_time(const HostOptions& options) {
    using std::chrono::microseconds;
    if (options.pass_us) return microseconds(*options.pass_us);
    if (options.pace) return std::chrono::nanoseconds(std::llround(kWindowPassTime.count() / *options.pace));
    return options.headless && !records(options) ? std::chrono::nanoseconds(0) : kWindowPassTime;
}

}  // namespace

// The solids --solid takes, a line each with its Japanese name, for the usage text.
std::string solid_lines() {
    std::string lines;
    for (const SolidEntry& solid : solid_catalogue())
        lines += formatted("                    %-16s %s\n", std::string(solid.name).c_str(), std::string(solid.japanese).c_str());
    return lines;
}

std::string usage_text() {
    return formatted(gettext(
               "usage: soridora [options]\n"
               "Shows, stage by stage, how solids are made by motion, for solid-geometry lessons.\n"
               "\n"
               "  --scale N         show the picture at N times its size, centred (default: it\n"
               "                    fills the window, sharp, and the window opens at the\n"
               "                    largest whole size that the screen holds)\n"
               "  --fullscreen      start on the whole screen (Alt+Enter or F11 toggles it)\n"
               "  --pass-us N       nominal time of one pass of a pause, in microseconds\n"
               "                    (default 10; 0 makes pauses as short as possible)\n"
               "  --solid NAME      start at that solid, one of\n"
               "%s"
               "                    with\n"
               "    --speed N       1 速い, 2 普通 (the default) or 3 遅い,\n"
               "    --spacing N     1 狭い, 2 普通 (the default) or 3 広い,\n"
               "    --height N      1 低い, 2 普通 (the default) or 3 高い\n"
               "  --pace FACTOR     draw FACTOR times as fast, from 0.25 to 4 (0.5: half speed)\n"
               "  --trace FILE      write every screen operation to FILE\n"
               "  --headless        run without a window, for tests and pictures:\n"
               "    --keys KEYS     the keys to type, separated by blanks: a printable character,\n"
               "                    Enter, Up, Down, Left, Right, Esc, Space, F1-F12, or Close;\n"
               "                    when they are used up, the window counts as closed;\n"
               "                    KEY@N arrives while the program works, N passes of its\n"
               "                    pauses after the key before (Close@500: closed mid-pause)\n"
               "    --png FILE      write the final screen to FILE (640 x 400)\n"
               "                    (--pass-us defaults to 0 here, and to 10 where it records)\n"
               "  --record FILE.gif record the run as an animated GIF (in the window too;\n"
               "                    there Shift+F12 starts and stops a recording as well)\n"
               "  --hold SECONDS    how long the GIF holds the picture at each key wait (2)\n"
               "  --stages DIR      the picture at every key wait as DIR/01.png, 02.png, ...\n"
               "                    with DIR/index.html showing them in order, for printing\n"
               "  --album DIR       every solid at the middle settings, as its stages and its\n"
               "                    GIF, with DIR/index.html naming them (made headless)\n"
               "  --look NAME       how the files look: screen (the default) or print\n"
               "                    (white paper, darker colours apart in grey, dark text)\n"
               "  --no-text         files with the graphics alone, without the text\n"
               "  --prompts         keep the prompts in the print look's pictures\n"
               "  --zoom N          files' pictures N times as large, 1 to 4, each pixel a block\n"
               "  --svg             an SVG beside each PNG of --png, --stages and --album,\n"
               "                    sharp at any size\n"
               "  --help            show this text\n"
               "  --version         show the version\n"),
                     solid_lines().c_str()) +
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

HostOptions parse_options(const std::vector<std::string>& arguments) {
    HostOptions options;
    std::set<std::string> seen;
    DirectStart start;
    bool any_setting = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (!seen.insert(option).second) throw UsageError{formatted(gettext("%s is given twice"), option.c_str())};
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw UsageError{formatted(gettext("%s needs a value"), option.c_str())};
            return arguments[++i];
        };
        auto file_name = [&]() -> const std::string& {
            const std::string& name = value();
            if (name.empty()) throw UsageError{option + " needs a file name, not an empty one"};
            return name;
        };
        auto lesson = [&](auto read) {
            try {
                read();
            } catch (const DirectStartError& error) {
                throw UsageError{error.what()};
            }
        };
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "--keys") {
            try {
                options.keys = parse_key_script(value());
            } catch (const KeyScriptError& error) {
                throw UsageError{formatted(gettext("%s in --keys"), error.what())};
            }
        } else if (option == "--png") {
            options.png_path = file_name();
        } else if (option == "--trace") {
            options.trace_path = file_name();
        } else if (option == "--pass-us") {
            options.pass_us = parse_number(option, value(), 0, 1'000'000);
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--scale") {
            options.scale = static_cast<int>(parse_number(option, value(), 1, 16));
        } else if (option == "--solid") {
            lesson([&] { check_solid(start.solid = value()); });
        } else if (option == "--speed" || option == "--spacing" || option == "--height") {
            int& setting = option == "--speed" ? start.speed : option == "--spacing" ? start.spacing : start.height;
            lesson([&] { setting = setting_value(option, value()); });
            any_setting = true;
        } else if (option == "--pace") {
            lesson([&] { options.pace = pace_value(option, value()); });
        } else if (option == "--record") {
            options.record_path = file_name();
            if (!options.record_path.ends_with(".gif"))
                throw UsageError{"--record writes a GIF: '" + options.record_path + "' does not end in .gif"};
        } else if (option == "--stages") {
            options.stages_path = file_name();
        } else if (option == "--album") {
            options.album_path = file_name();
        } else if (option == "--hold") {
            options.hold = seconds_value(option, value());
        } else if (option == "--look") {
            options.look = value();
            if (!look_named(options.look)) throw UsageError{"unknown look '" + options.look + "' (the looks are screen and print)"};
        } else if (option == "--no-text") {
            options.text = false;
        } else if (option == "--prompts") {
            options.prompt = true;
        } else if (option == "--zoom") {
            options.zoom = static_cast<int>(parse_number(option, value(), 1, 4));
        } else if (option == "--svg") {
            options.svg = true;
        } else {
            throw UsageError{formatted(gettext("unknown option '%s'"), option.c_str())};
        }
    }
    if (!options.headless && (!options.keys.empty() || !options.png_path.empty()))
        throw UsageError{gettext("--keys and --png go with --headless")};
    if (options.headless && (options.fullscreen || options.scale))
        throw UsageError{gettext("--fullscreen and --scale go with the window, not --headless")};
    if (any_setting && start.solid.empty()) throw UsageError{gettext("--speed, --spacing and --height go with --solid")};
    if (options.pace && options.pass_us) throw UsageError{gettext("--pace and --pass-us both set the pace: give one")};
    if (!start.solid.empty()) options.start = start;
    const bool writes_pictures = !options.png_path.empty() || records(options) || !options.album_path.empty();
    if ((seen.count("--look") || !options.text) && !writes_pictures)
        throw UsageError{"--look and --no-text go with --png, --record, --stages or --album"};
    if ((options.prompt || seen.count("--zoom")) && !writes_pictures)
        throw UsageError{gettext("--prompts and --zoom go with --png, --record, --stages or --album")};
    if (options.svg && options.png_path.empty() && options.stages_path.empty() && options.album_path.empty())
        throw UsageError{gettext("--svg goes with --png, --stages or --album")};
    if (seen.count("--hold") && options.record_path.empty() && options.album_path.empty())
        throw UsageError{"--hold goes with --record or --album"};
    if (!options.album_path.empty() && (options.headless || !options.keys.empty() || options.start || options.pace ||
                                        records(options) || !options.png_path.empty() ||
                                        !options.trace_path.empty() || options.fullscreen || options.scale))
        throw UsageError{gettext("--album makes its own runs: it goes with --look, --no-text, --prompts, --zoom, --svg, "
                                 "--hold and --pass-us alone")};
    return options;
}

// Every file is opened before the run, so that a path that cannot be
// written is named at once, and appears only once the run is over.  A
// recording follows the program's nominal clock: headless, it is made
// without waiting.
int run_host(const HostOptions& options, void (*program)(), const WindowFactory& open_window, const TapMap* taps) {
    check_each_output_once(outputs_of(options));
    Look look = *look_named(options.look);
    look.text = options.text;
    look.prompt = look.prompt || options.prompt;
    const PictureForm form{look, options.zoom, options.svg};
    auto report = [](const Error& error) {
        std::cerr << "soridora: " << error.reason << '\n';
        return kExitFailure;
    };
    if (!options.album_path.empty()) {
        const auto made = make_album(options.album_path, form, options.hold, pass_time(options));
        return made ? kExitOk : report(made.error());
    }

    // Every file and folder is opened before the run, so that one that cannot be written is named at once.
    std::unique_ptr<PendingFile> trace_file, png_file, svg_file, record_file;
    std::unique_ptr<PendingFolder> stages_folder;
    std::optional<Error> cannot_open;
    auto open = [&](auto& into, const std::string& path, const char* what, auto create) {
        if (path.empty() || cannot_open) return;
        auto made = create(path, what);
        if (made) into = std::move(*made);
        else cannot_open = made.error();
    };
    auto file = [](const std::string& path, std::string what) { return PendingFile::create(path, std::move(what)); };
    open(trace_file, options.trace_path, gettext("the trace"), file);
    open(png_file, options.png_path, gettext("the picture"), file);
    if (options.svg) open(svg_file, options.png_path.empty() ? "" : svg_beside(options.png_path), gettext("the picture"), file);
    open(record_file, options.record_path, gettext("the recording"), file);
    open(stages_folder, options.stages_path, gettext("the stages"),
         [](const std::string& path, std::string what) { return PendingFolder::create(path, std::move(what)); });
    if (cannot_open) return report(*cannot_open);

    std::optional<StagePictures> stages;
    if (stages_folder) stages.emplace(*stages_folder, "", form);
    std::optional<GifRecording> gif;
    if (record_file) gif.emplace(*record_file, look, options.hold, options.zoom);
    VectorPicture vectors;
    std::vector<Recorder*> recorders;
    if (gif) recorders.push_back(&*gif);
    if (stages) recorders.push_back(&*stages);
    if (svg_file) recorders.push_back(&vectors);

    std::unique_ptr<Backend> shown;
    if (options.headless) shown = std::make_unique<HeadlessBackend>(options.keys);
    else shown = open_window(options);
    std::optional<RecordingBackend> recording;
    if (!recorders.empty()) recording.emplace(*shown, recorders);
    Backend& backend = recording ? *recording : *shown;

    Trace trace(trace_file ? &trace_file->stream() : nullptr);
    RunSettings settings;
    settings.pass_time = pass_time(options);
    settings.taps = taps;
    if (options.headless && !recorders.empty()) settings.clock = &nominal_clock();
    void (*start)() = program;
    if (options.start) {
        settings.opening = keys_to_reach(*options.start);
        start = find_lesson(find_solid(options.start->solid)->lesson)->start;  // the lesson that holds the solid
    }
    const ProgramRun run = run_program(start, backend, trace, settings);
    recording.reset();
    shown.reset();
    int status = kExitOk;
    if (run.failure) {
        std::cerr << "soridora: " << *run.failure << '\n';
        status = kExitFailure;
    }
    auto keep = [&](const Result<void>& written) {
        if (!written) status = report(written.error());
    };
    auto keep_all = [&](auto... steps) {
        Result<void> written;
        ((written ? void(written = steps()) : void()), ...);
        keep(written);
    };
    if (trace_file) keep(trace_file->commit());
    if (png_file)
        keep_all([&] { return encode_png(*png_file, look.rendered(run.frame, run.graphics), *look.palette, options.zoom); },
                 [&] { return png_file->commit(); });
    if (svg_file) {
        svg_file->stream() << vectors.svg(look, options.zoom);
        keep(svg_file->commit());
    }
    if (gif) keep_all([&] { return gif->finish(); }, [&] { return record_file->commit(); });
    if (stages)
        keep_all([&] { return stages->write_index(worksheet_for(options.start)); },
                 [&] { return stages_folder->commit(); });
    return status;
}

void report_no_display(const NoDisplay& error) {
    std::cerr << "soridora: " << formatted(gettext("%s (without a display, try --headless)"), error.what()) << '\n';
}

int host_main(int argc, char** argv, void (*program)(), const WindowFactory& open_window, const TapMap* taps) {
    remove_pending_files_on_termination_signals();
    use_message_catalogue();
    try {
        const HostOptions options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << usage_text();
            return kExitOk;
        }
        if (options.version) {
            std::cout << "soridora " SORIDORA_VERSION "\n";
            return kExitOk;
        }
        return run_host(options, program, open_window, taps);
    } catch (const UsageError& error) {
        std::cerr << "soridora: " << error.what() << "\n" << usage_text();
        return kExitUsage;
    } catch (const NoDisplay& error) {
        report_no_display(error);
        return kExitNoDisplay;
    } catch (const std::exception& error) {
        std::cerr << "soridora: " << error.what() << '\n';
        return kExitFailure;
    }
}

}  // namespace soridora
