// Runs routines of the program headless, in this process, on a scripted key
// list, and gives back the trace and the final screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image.h"
#include "key_script.h"
#include "look.h"
#include "runtime.h"

namespace soridora::testing {

struct Run {
    std::vector<std::string> trace;  // one entry per line
    IndexedImage frame;
    EndReason reason = EndReason::Closed;
    TextGrid text;
    IndexedImage graphics;  // the final screen's graphics, without the text

    std::size_t count(std::string_view prefix) const;    // lines that begin with prefix
    std::vector<std::string> lines(std::string_view prefix) const;
    std::string joined() const;
};

// The keys of a script a test writes; one it does not take throws its reason.
std::vector<ScriptedInput> script_keys(const std::string& keys);

// Resets the program state, calls `prepare`, then `routine`, until it
// returns or the program ends.
Run run(void (*routine)(), const std::string& keys, const std::function<void()>& prepare = {});

// The whole program from start-up.
Run run_program(const std::string& keys);

// Compares the frame with tests/golden/NAME.png.  On a difference, writes
// the actual picture, trace and text grid to the output folder and names
// them.  With
// SORIDORA_UPDATE_GOLDEN=1 in the environment (refused under CI) it writes
// the golden instead.
::testing::AssertionResult matches_golden(const Run& run, const std::string& name);

// The 80 x 25 text grid as UTF-8, a line per row from "00|", trailing blanks dropped.
std::string text_dump(const TextGrid& text);

// How the actual picture differs from the expected one; empty when it does not.
std::string picture_difference(const IndexedImage& expected, const IndexedImage& actual);

// The picture of a PNG file; an empty picture, and a failure of the test, where it cannot be read.
IndexedImage picture(const std::string& path, const Palette& palette = kPalette);

// A folder of this test process's own under the build's test output, so
// that builds tested side by side do not meet.
std::string output_folder();

// An empty folder of that process's own, for one test's files.
std::filesystem::path fresh_folder(const std::string& name);

// The whole command line (soridora ARGUMENTS) in this process, with no
// display to open a window on: the exit status and what it printed.
struct HostRun {
    int status;
    std::string error, output;
};
HostRun host_command(std::vector<std::string> arguments);

}  // namespace soridora::testing
