// Measures the pacing of pauses and key waits: wall time against the nominal
// time of the passes, and the CPU time the process spends meanwhile.  Uses
// the real window where there is a display, the headless backend elsewhere.
//
//   soridora_bench            (make bench runs it under a virtual display)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include "flow/icon.h"
#include "flow/routines.h"
#include "flow/state.h"
#include "screen/headless.h"
#include "screen/host.h"
#include "screen/operations.h"
#include "screen/runtime.h"
#include "screen/sdl/window.h"
#include "solids/solids.h"

namespace soridora {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

double cpu_ms() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Span {
    double wall_ms = 0, cpu_ms = 0;
};

template <class F>
Span measure(F work) {
    const double cpu = soridora::cpu_ms();
    const auto start = steady_clock::now();
    work();
    return {duration<double, std::milli>(steady_clock::now() - start).count(), soridora::cpu_ms() - cpu};
}

void report_cpu(const char* what, const Span& span) {
    std::printf("%-34s CPU %6.1f ms = %4.1f%% of wall (target below 5%%)\n", what, span.cpu_ms,
                100 * span.cpu_ms / span.wall_ms);
}

void report_pace(const char* what, double nominal_ms, const Span& span) {
    const double off = 100 * (span.wall_ms - nominal_ms) / nominal_ms;
    std::printf("%-34s nominal %8.1f ms  wall %8.1f ms  (%+.1f%%; target within 5%%)\n", what, nominal_ms, span.wall_ms,
                off);
    report_cpu("", span);
}

// Presses a key in the window after `delay`, as a pupil would.
void press_key_later(bool window, milliseconds delay) {
    if (!window) return;
    std::thread([delay] {
        std::this_thread::sleep_for(delay);
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_RETURN;
        SDL_PushEvent(&event);
    }).detach();
}

std::unique_ptr<Backend> open_backend(bool& window, std::vector<ScriptedInput> script) {
    window = std::getenv("DISPLAY") != nullptr;
    if (window) {
        try {
            return open_window(HostOptions{}, title_icon());
        } catch (const NoDisplay&) {
            window = false;
        }
    }
    return std::make_unique<HeadlessBackend>(std::move(script));
}

void paced_passes_and_key_wait() {
    bool window = false;
    auto backend = open_backend(window, parse_key_script("Enter a a a a a a a"));
    std::printf("backend: %s, pass time 10 us\n\n", window ? "window" : "headless");
    Trace trace;
    Runtime runtime(*backend, trace, 10us);
    for (int i = 0; i < 2000; ++i) PbCheckTrapMsg();  // the window's first frame is shown before measuring
    const Span passes = measure([] {
        for (int i = 0; i < 20000; ++i) PbCheckTrapMsg();
    });
    report_pace("20000 passes of a pause", 200, passes);
    press_key_later(window, 1000ms);
    const Span wait = measure([] { PfINPUT241(); });
    std::printf("%-34s wall %8.1f ms\n", "a key wait", wait.wall_ms);
    if (window) report_cpu("", wait);

    // A whole animation: the prism at spacing 3, speed 1: 138 steps of 3000 passes.
    reset_state();
    TT_str = "1", HB = 3, HH = 300;
    for (int i = 0; i < 7; ++i) press_key_later(window, 0ms);
    const Span prism = measure([] { GENPRISM(); });
    report_pace("prism, spacing 3, speed 1", 138 * 3000 * 0.01, prism);
}

void headless_tour() {
    const char* solids[] = {"Enter Enter", "Enter 2 Enter", "Enter 3 Enter", "Enter 4 Enter", "2 Enter Enter",
                            "2 Enter 2 Enter"};
    const char* prompts[] = {"a a a a a a a", "a a a", "a a a a a a a", "a a a", "a a", "a a"};
    std::string keys;
    for (int solid = 0; solid < 6; ++solid)
        for (int spacing = 1; spacing <= 3; ++spacing)
            for (int height = 1; height <= 3; ++height) {
                keys += std::string(solids[solid]) + " 1 Enter " + std::to_string(spacing) + " Enter " +
                        std::to_string(height) + " Enter " + prompts[solid] + " ";
                keys += solid < 4 ? "Down Down Down Down Enter " : "Up Enter ";  // back to the main menu
            }
    HeadlessBackend backend(parse_key_script(keys + "Up Enter"));
    Trace trace;
    Runtime runtime(backend, trace, 0ns);
    reset_state();
    const Span tour = measure([] {
        try {
            START();
        } catch (const ProgramEnd&) {
        }
    });
    std::printf("\n%-34s wall %8.1f ms  (target well under 1000 ms)\n", "headless tour, 54 animations", tour.wall_ms);
}

}  // namespace
}  // namespace soridora

int main() {
    soridora::paced_passes_and_key_wait();
    soridora::headless_tour();
}
