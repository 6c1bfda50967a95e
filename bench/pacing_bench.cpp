// Measures start-up, the pacing of pauses and key waits, and what they cost:
// wall time against the nominal time of the passes, and the process's CPU
// time meanwhile.  The window figures need a display; the headless tour
// runs anywhere.  Each figure is printed beside its target.
//
//   soridora_bench            (make bench runs it under a virtual display)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <thread>

#include "icon.h"
#include "routines.h"
#include "state.h"
#include "headless.h"
#include "operations.h"
#include "run.h"
#include "runtime.h"
#include "window.h"
#include "solids.h"

namespace soridora {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr auto kPassTime = 10us;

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

void report_cpu(const char* what, const Span& span, double target_percent) {
    std::printf("%-36s CPU %7.1f ms = %4.1f%% of wall (target below %g%%)\n", what, span.cpu_ms,
                100 * span.cpu_ms / span.wall_ms, target_percent);
}

void report_pace(const char* what, double nominal_ms, const Span& span) {
    const double off = 100 * (span.wall_ms - nominal_ms) / nominal_ms;
    std::printf("%-36s nominal %8.1f ms  wall %8.1f ms  (%+.1f%%; target within 5%%)\n", what, nominal_ms,
                span.wall_ms, off);
    report_cpu("", span, 5);
}

// Presses `count` keys in the window after `delay`, as a pupil would.
void press_keys_later(milliseconds delay, int count = 1) {
    std::thread([delay, count] {
        std::this_thread::sleep_for(delay);
        for (int i = 0; i < count; ++i) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_RETURN;
            SDL_PushEvent(&event);
        }
    }).detach();
}

// Stamps the moment the first frame is shown.
class FirstFrameWatch final : public Backend {
public:
    explicit FirstFrameWatch(Backend& inner) : inner_(inner) {}
    std::optional<steady_clock::time_point> first_present;

    void gather_events(EventSink& sink) override { inner_.gather_events(sink); }
    void wait_events(EventSink& sink, std::optional<nanoseconds> timeout) override {
        if (first_present && !timeout) return sink.close_requested();  // the title screen is up: done
        inner_.wait_events(sink, timeout);
    }
    void present(const IndexedImage& frame, const Box& changed) override {
        inner_.present(frame, changed);
        if (!first_present) first_present = steady_clock::now();
    }
    bool wants_frames() const override { return inner_.wants_frames(); }
    nanoseconds frame_interval() const override { return inner_.frame_interval(); }
    void beep() override { inner_.beep(); }

private:
    Backend& inner_;
};

void start_up() {
    const auto start = steady_clock::now();
    auto window = open_window({0, title_icon()});
    FirstFrameWatch watch(*window);
    Trace trace;
    run_program(START, watch, trace, kPassTime);
    const double ms = duration<double, std::milli>(*watch.first_present - start).count();
    std::printf("%-36s %8.1f ms  (target below 100 ms)\n", "start-up to the first frame shown", ms);
}

// One animation of each kind at speed 1 ("速い"), spacing 3, height 300,
// every prompt answered at once from keys typed ahead.
void paced_tour(Runtime& runtime) {
    const struct {
        void (*animation)();
        int prompts;
    } animations[] = {{GENPRISM, 7}, {GENPYRAMID, 7}, {GENCYLINDER, 3}, {GENCONE, 3}, {BASEPRISM, 2}, {BASECYLINDER, 2}};
    const std::uint64_t before = runtime.passes();
    const Span tour = measure([&] {
        for (const auto& [animation, prompts] : animations) {
            reset_state();
            TT_str = "1", HB_str = "3", HB = 3, HH_str = "3", HH = 300;
            press_keys_later(0ms, prompts);
            animation();
        }
    });
    const double nominal_ms = double(runtime.passes() - before) * duration<double, std::milli>(kPassTime).count();
    report_pace("paced tour of the six animations", nominal_ms, tour);
}

void window_figures() {
    start_up();
    auto window = open_window({0, title_icon()});
    Trace trace;
    Runtime runtime(*window, trace, kPassTime);
    for (int i = 0; i < 2000; ++i) PbCheckTrapMsg();  // the first frame is shown before measuring
    const Span passes = measure([] {
        for (int i = 0; i < 20000; ++i) PbCheckTrapMsg();
    });
    report_pace("20000 passes of a pause", 200, passes);
    press_keys_later(10s);
    const Span wait = measure([] { PfINPUT241(); });
    std::printf("%-36s wall %8.1f ms\n", "a key wait of 10 s", wait.wall_ms);
    report_cpu("", wait, 1);
    paced_tour(runtime);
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
    const Span tour = measure([&] { run_program(START, backend, trace, 0ns); });
    std::printf("%-36s wall %8.1f ms  (target well under 1000 ms)\n", "headless tour, 54 animations, pass 0",
                tour.wall_ms);
}

}  // namespace
}  // namespace soridora

int main() {
    try {
        std::printf("window backend, pass time 10 us\n\n");
        soridora::window_figures();
    } catch (const soridora::NoDisplay&) {
        std::printf("no display: the window figures need one (make bench runs under Xvfb)\n");
    }
    std::printf("\n");
    soridora::headless_tour();
}
