// The host program around the runtime: the command line, the choice of
// backend, and the exit status.  The window backend is handed in by the entry
// point, so that this part builds and runs without SDL.
#pragma once

#include <functional>
#include <memory>

#include "backend.h"
#include "settings.h"
#include "taps.h"

namespace soridora {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoDisplay = 3;

// The line for a window that cannot be opened (the program then ends with kExitNoDisplay).
void report_no_display(const NoDisplay& error);

// Opens the window the options ask for; throws NoDisplay when it cannot.
using WindowFactory = std::function<std::unique_ptr<Backend>(const Settings&)>;

// Runs the program on the backend chosen by the settings, with taps read as
// keys by `taps`; writes the trace, the PNG, the recording and the stages
// asked for, or the album; returns the exit status.
int run_host(const Settings& settings, void (*program)(), const WindowFactory& open_window,
             const TapMap* taps = nullptr);

// The whole host: reads argv, says what went wrong on standard error.  A
// refusal of the command line is said in one line, with where to find --help.
int host_main(int argc, char** argv, void (*program)(), const WindowFactory& open_window,
              const TapMap* taps = nullptr);

}  // namespace soridora
