/*
 * Runs a routine of the program to its end on scripted keys and turns what happened into values a
 * test can compare. run collects the trace and the final screen; matches_golden compares its frame
 * through picture_difference and, when they differ, leaves the picture, the trace and a text_dump
 * for inspection. The program's state is global and is reset at the start of a run, so a test can
 * still read the variables a run left until the next one begins. host_command goes through the
 * command line instead and captures what it prints.
 */
#include <gtest/gtest.h>

#include "harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "charset.h"
#include "routines.h"
#include "state.h"
#include "headless.h"
#include "host.h"
#include "run.h"
#include "pending_file.h"
#include "png_file.h"

namespace soridora::testing {

std::size_t Run::count(std::string_view prefix) const { return lines(prefix).size(); }

std::vector<std::string> Run::lines(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& line : trace)
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

std::string Run::joined() const {
    std::string out;
    for (const auto& line : trace) out += line + '\n';
    return out;
}

std::vector<ScriptedInput> script_keys(const std::string& keys) {
    Result<std::vector<ScriptedInput>> script = parse_key_script(keys);
    if (!script) throw std::runtime_error(script.error().reason);
    return std::move(*script);
}

Run run(void (*routine)(), const std::string& keys, const std::function<void()>& prepare) {
    HeadlessBackend backend(script_keys(keys));
    std::ostringstream stream;
    Trace trace(&stream);
    const ProgramRun program = soridora::run_program(
        [&] {
            // The reset comes first, or it would wipe what prepare sets. Both run inside the
            // program's run, so prepare can use the program's operations as well as its variables.
            reset_state();
            if (prepare) prepare();
            routine();
        },
        backend, trace, {});
    // A failure of the run is thrown, so a test cannot go on with a half-finished trace.
    if (program.failure) throw std::runtime_error(program.failure->reason);
    Run result{{}, program.frame, program.reason, program.text, program.graphics};
    std::istringstream lines(stream.str());
    for (std::string line; std::getline(lines, line);) result.trace.push_back(line);
    return result;
}

Run run_program(const std::string& keys) { return run(START, keys); }

IndexedImage picture(const std::string& path, const Palette& palette) {
    auto read = read_png(path, palette);
    if (read) return std::move(*read);
    // The failure is recorded without stopping the test, which goes on with a picture of no size.
    ADD_FAILURE() << read.error().reason;
    return IndexedImage{0, 0, {}};
}

::testing::AssertionResult matches_golden(const Run& run, const std::string& name) {
    const std::string golden = std::string(SORIDORA_GOLDEN_DIR) + "/" + name + ".png";
    // Only the value 1 turns updating on, and then nothing is compared. CI counts as set whatever
    // its value, even an empty one.
    if (const char* update = std::getenv("SORIDORA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        if (std::getenv("CI")) return ::testing::AssertionFailure() << "SORIDORA_UPDATE_GOLDEN is refused under CI";
        if (auto written = write_png(golden, run.frame); !written) return ::testing::AssertionFailure() << written.error().reason;
        return ::testing::AssertionSuccess();
    }
    // A golden that cannot be read counts as a difference, with the reason as its text, so the
    // actual picture is still written for a new test.
    const auto read = read_png(golden);
    const std::string difference = read ? picture_difference(*read, run.frame) : read.error().reason;
    if (difference.empty()) return ::testing::AssertionSuccess();
    const std::string actual = output_folder() + "/" + name;
    if (auto written = write_png(actual + ".png", run.frame); !written) ADD_FAILURE() << written.error().reason;
    std::ofstream(actual + ".trace") << run.joined();
    std::ofstream(actual + ".txt") << text_dump(run.text);
    return ::testing::AssertionFailure() << golden << ": " << difference << "\n  actual: " << actual << ".png, "
                                         << actual << ".trace and " << actual << ".txt";
}

std::string text_dump(const TextGrid& text) {
    std::string dump;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        for (int column = 0; column < kTextColumns; ++column) {
            const Cell& cell = text.cell(column, row);
            // A wide character covers two cells; its second is skipped so that the character
            // appears once.
            if (cell.part == Cell::Part::Trail) continue;
            // UTF-8 of the cell's character; '?' for a control byte or a code without one.
            std::uint32_t c = unicode_of(cell.code);
            if (c < 0x20) c = '?';
            // UTF-8 in one, two or three bytes, enough up to U+FFFF. The shifts bind tighter than
            // the |, so U+FF11 becomes EF BC 91.
            if (c < 0x80) line += static_cast<char>(c);
            else if (c < 0x800) line += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            else
                line += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                         static_cast<char>(0x80 | (c & 0x3F))};
        }
        // For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        char number[8];
        std::snprintf(number, sizeof number, "%02d|", row);
        dump += number + line + "\n";
    }
    return dump;
}

std::string picture_difference(const IndexedImage& expected, const IndexedImage& actual) {
    // Sizes are compared first, because the loop below uses one index for both pictures.
    if (expected.width != actual.width || expected.height != actual.height)
        return "the size is " + std::to_string(actual.width) + " x " + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + " x " + std::to_string(expected.height);
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i)
        if (expected.pixels[i] != actual.pixels[i] && differing++ == 0) first = i;
    if (differing == 0) return {};
    // Pixels are numbered row by row: in a picture 640 wide, 1290 is at (10, 2).
    const auto x = first % actual.width, y = first / actual.width;
    return std::to_string(differing) + " pixels differ; the first, at (" + std::to_string(x) + ", " +
           std::to_string(y) + "), is colour " + std::to_string(actual.pixels[first]) + ", expected " +
           std::to_string(expected.pixels[first]);
}

std::string output_folder() {
    // The static makes the folder on the first call only; later calls return the same path.
    static const std::string folder = [] {
        const std::string path = std::string(SORIDORA_OUTPUT_DIR) + "/" + std::to_string(::getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::filesystem::path fresh_folder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(output_folder()) / name;
    // Emptied first, since an earlier process may have had the same number. A second call with the
    // same name therefore deletes the files of the first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

HostRun host_command(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "soridora");
    std::vector<char*> argv;
    // The pointers go into the strings themselves, so they are taken after the insert above, which
    // may move the strings, and the vector must not change while host_main runs.
    for (auto& argument : arguments) argv.push_back(argument.data());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    HostRun run;
    // Takes the place of opening a window: a command that asks for one meets the error of a
    // machine without a display.
    run.status = host_main(static_cast<int>(argv.size()), argv.data(), START, [](const Settings&) -> std::unique_ptr<Backend> {
        throw NoDisplay{"cannot open a window: no display"};
    });
    // Fetching the text also ends the capture and gives the stream back to the test's own output.
    run.error = ::testing::internal::GetCapturedStderr();
    run.output = ::testing::internal::GetCapturedStdout();
    return run;
}

}  // namespace soridora::testing
