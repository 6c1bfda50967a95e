#include "host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "album.h"
#include "catalogue.h"
#include "descriptor.h"
#include "outputs.h"
#include "gif_file.h"
#include "headless.h"
#include "key_script.h"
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

// A refusal of the command line: its line, and a line saying where to find --help.
int refuse(const std::string& reason) {
    say(reason + "\n" + gettext("see soridora --help"));
    return kExitUsage;
}

}  // namespace

// The keys of --keys-file, read whole: from the file, or from the standard
// input for "-"; a file that cannot be read or a token that is no key is
// refused, as a bad --keys is.
Result<std::vector<ScriptedInput>> keys_from_file(const std::string& name) {
    const auto unreadable = [&](int error) {
        return Error{formatted(gettext("cannot read the keys from %s: %s"), shown_value(name).c_str(),
                               reason(error).c_str())};
    };
    const Descriptor opened(name == "-" ? -1 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (name != "-" && !opened.valid()) return unreadable(errno);
    const int from = name == "-" ? STDIN_FILENO : opened.get();
    std::string text;
    char buffer[1 << 16];
    ssize_t got = 0;
    // Read to its end, or to a token longer than any the list takes: a file
    // without end (a device such as /dev/zero) is refused at its first.
    while ((got = ::read(from, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got <= 0) continue;
        text.append(buffer, std::size_t(got));
        const std::size_t last_blank = text.find_last_of(kKeyScriptBlanks);
        if (text.size() - (last_blank == std::string::npos ? 0 : last_blank + 1) > kLongestKeyToken) break;
    }
    if (got < 0) return unreadable(errno);
    Result<std::vector<ScriptedInput>> keys = parse_key_script(text);
    if (!keys) return Error{formatted(gettext("%s in --keys-file %s"), keys.error().reason.c_str(), shown_value(name).c_str())};
    return keys;
}

// Every file is opened before the run, so that a path that cannot be
// written is named at once, and appears only once the run is over.  A
// recording follows the program's nominal clock: headless, it is made
// without waiting.
int run_host(const Settings& options, void (*program)(), const WindowFactory& open_window, const TapMap* taps) {
    if (const Result<void> once = check_each_output_once(outputs_of(options)); !once) return refuse(once.error().reason);
    std::vector<ScriptedInput> keys = options.keys;
    if (!options.keys_file.empty()) {
        Result<std::vector<ScriptedInput>> read = keys_from_file(options.keys_file);
        if (!read) return refuse(read.error().reason);
        keys = std::move(*read);
    }
    Look look = *look_named(options.look);
    look.text = options.text;
    look.prompt = look.prompt || options.prompt;
    const PictureForm form{look, options.zoom, options.svg};
    auto report = [](const Error& error) {
        say(error.reason);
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
    if (options.headless) shown = std::make_unique<HeadlessBackend>(std::move(keys));
    else shown = open_window(options);
    std::optional<RecordingBackend> recording;
    if (!recorders.empty()) recording.emplace(*shown, recorders);
    Backend& backend = recording ? *recording : *shown;

    Trace trace(trace_file ? &trace_file->stream() : nullptr);
    RunSettings settings;
    settings.pass_time = pass_time(options);
    settings.taps = taps;
    if (options.headless && !recorders.empty()) settings.clock = &nominal_clock();
    void (*const start)() = lesson_start(options) ? lesson_start(options) : program;
    if (options.start) settings.opening = keys_to_reach(*options.start);
    const ProgramRun run = run_program(start, backend, trace, settings);
    recording.reset();
    shown.reset();
    int status = kExitOk;
    if (run.failure) {
        say(run.failure->reason);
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
    say(formatted(gettext("%s (without a display, try --headless)"), error.what()));
}

int host_main(int argc, char** argv, void (*program)(), const WindowFactory& open_window, const TapMap* taps) {
    remove_pending_files_on_termination_signals();
    use_message_catalogue();
    const Result<Settings> settings = read_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!settings) return refuse(settings.error().reason);
    if (settings->help) {
        std::cout << usage_text();
        return kExitOk;
    }
    if (settings->version) {
        std::cout << "soridora " SORIDORA_VERSION "\n";
        return kExitOk;
    }
    try {
        return run_host(*settings, program, open_window, taps);
    } catch (const NoDisplay& error) {
        report_no_display(error);
        return kExitNoDisplay;
    } catch (const std::exception& error) {
        say(error.what());
        return kExitFailure;
    }
}

}  // namespace soridora
