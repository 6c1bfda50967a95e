// Running the program on a backend, from its start to its end.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image.h"
#include "result.h"
#include "runtime.h"
#include "text_grid.h"

namespace soridora {

struct RunSettings {
    std::chrono::nanoseconds pass_time{};  // the nominal time of one pass of a pause
    const Clock* clock = &steady_clock();  // what paces it (nominal_clock(): no waiting)
    const TapMap* taps = nullptr;          // what turns taps into keys
    std::vector<HostKey> opening;          // keys typed first, one at each key wait
};

struct ProgramRun {
    EndReason reason = EndReason::Closed;
    std::optional<Error> failure;        // why the program failed, when it did
    IndexedImage frame;                  // the final screen
    IndexedImage graphics;               // its graphics, without the text
    TextGrid text;                       // the final text grid
    std::chrono::nanoseconds nominal_time{};  // what its passes were meant to take
};

// Runs `program` in a runtime on the backend until it ends, the window is
// closed, or it fails.
ProgramRun run_program(const std::function<void()>& program, Backend& backend, Trace& trace,
                       const RunSettings& settings);

}  // namespace soridora
