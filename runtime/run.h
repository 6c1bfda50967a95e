// Running the program on a backend, from its start to its end.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "image.h"
#include "runtime.h"
#include "text_grid.h"

namespace soridora {

struct ProgramRun {
    EndReason reason = EndReason::Closed;
    std::optional<std::string> failure;  // what went wrong, when the program failed
    IndexedImage frame;                  // the final screen
    TextGrid text;                       // the final text grid
};

// Runs `program` in a runtime on the backend until it ends, the window is
// closed, or it fails; `clock` paces it, `taps` turns taps into keys.
ProgramRun run_program(const std::function<void()>& program, Backend& backend, Trace& trace,
                       std::chrono::nanoseconds pass_time, const Clock& clock = steady_clock(),
                       const TapMap* taps = nullptr);

}  // namespace soridora
