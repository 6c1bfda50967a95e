// The host program around the runtime: the command line, the choice of
// backend, and the exit status.  The window backend is handed in by the entry
// point, so that this part builds and runs without SDL.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend.h"
#include "direct_start.h"
#include "key_script.h"
#include "taps.h"

namespace soridora {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::vector<ScriptedInput> keys;
    std::string png_path;
    std::string trace_path;
    std::optional<long> pass_us;  // default: 10 in the window, 0 headless
    int scale = 0;                // a fixed whole factor; 0: the picture fills the window
    bool fullscreen = false;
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
};

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoDisplay = 3;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option, a missing or bad value, or an
// unknown key token.
HostOptions parse_options(const std::vector<std::string>& arguments);

std::string usage_text();

// The line for a window that cannot be opened (the program then ends with kExitNoDisplay).
void report_no_display(const NoDisplay& error);

// Opens the window the options ask for; throws NoDisplay when it cannot.
using WindowFactory = std::function<std::unique_ptr<Backend>(const HostOptions&)>;

// Runs the program on the backend chosen by the options, with taps read as
// keys by `taps`; writes the trace, the PNG, the recording and the stages
// asked for, or the album; returns the exit status.
int run_host(const HostOptions& options, void (*program)(), const WindowFactory& open_window,
             const TapMap* taps = nullptr);

// The whole host: parses argv, reports errors on standard error.
int host_main(int argc, char** argv, void (*program)(), const WindowFactory& open_window,
              const TapMap* taps = nullptr);

}  // namespace soridora
