#include "run.h"

#include <exception>

namespace soridora {

ProgramRun run_program(const std::function<void()>& program, Backend& backend, Trace& trace,
                       std::chrono::nanoseconds pass_time, const Clock& clock, const TapMap* taps) {
    ProgramRun run;
    Runtime runtime(backend, trace, pass_time, clock, taps);
    try {
        program();
    } catch (const ProgramEnd& end) {
        run.reason = end.reason;
    } catch (const std::exception& error) {
        run.failure = error.what();
    }
    run.frame = runtime.screen().compose();
    run.text = runtime.screen().text();
    return run;
}

}  // namespace soridora
