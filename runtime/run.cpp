/*
 * Runs the program inside a Runtime that lives for this call, turns a thrown end or failure into a
 * result, and reads the final screen before the runtime goes.
 */
#include "run.h"

#include <exception>

namespace soridora {

ProgramRun run_program(const std::function<void()>& program, Backend& backend, Trace& trace,
                       const RunSettings& settings) {
    ProgramRun run;
    Runtime runtime(backend, trace, settings.pass_time, *settings.clock, settings.taps, settings.opening);
    try {
        program();
    } catch (const ProgramEnd& end) {
        run.reason = end.reason;
    } catch (const std::exception& error) {
        // reason stays at its initial Closed here, so failure is what marks this outcome.
        run.failure = Error{error.what()};
    }
    runtime.finish_recording();
    run.frame = runtime.screen().compose();
    run.graphics = runtime.screen().graphics().image();
    run.nominal_time = runtime.nominal_time();
    run.text = runtime.screen().text();
    return run;
}

}  // namespace soridora
