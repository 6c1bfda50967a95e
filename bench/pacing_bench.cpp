// Measures what pacing and presenting cost in the window, against their
// targets: a paced animation at every size the window is shown at (and the
// solids of revolution beside it at scale 1), and
// while it records a GIF, a key wait, the time from a key press to the
// changed picture, start-up; the headless tours of every animation; and the
// headless recordings: the prism's GIF and the album.  Each figure that a
// run may change is the median of several runs, printed beside its target;
// the exit status is 1 when one is over it.
//
//   soridora_bench            (make bench runs it under a virtual display)
//   soridora_bench --prism         the paced prism's figures alone (scale 1, recording, filling each
//                                  screen), as when profiling them
//   soridora_bench --prism-share   the window's CPU share for the prism's sweep alone
//   soridora_bench --tour          the headless tours alone
//   soridora_bench --recordings    the headless recordings alone
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "album.h"
#include "catalogue.h"
#include "choice_taps.h"
#include "gif_file.h"
#include "headless.h"
#include "host.h"
#include "icon.h"
#include "lessons.h"
#include "operations.h"
#include "pending_file.h"
#include "recording.h"
#include "routines.h"
#include "run.h"
#include "runtime.h"
#include "solids.h"
#include "state.h"
#include "window.h"

namespace soridora {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr auto kPassTime = kWindowPassTime;
constexpr int kRuns = 3;  // runs of each measurement in the window, whose figures are their medians
int misses = 0;

double cpu_ms() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times the main thread was woken from a blocking wait.
long wake_ups() {
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return 0;
}

struct Span {
    double wall_ms = 0, cpu_ms = 0;
    long wake_ups = 0;
};

template <class F>
Span measure(F work) {
    const double cpu = cpu_ms();
    const long woken = wake_ups();
    const auto start = steady_clock::now();
    work();
    return {duration<double, std::milli>(steady_clock::now() - start).count(), cpu_ms() - cpu, wake_ups() - woken};
}

// When the last figure was printed.  A bench that prints none for
// kStuckAfter is stuck (a wait that nothing ends): it says so and ends.
std::atomic<steady_clock::rep> last_figure{steady_clock::now().time_since_epoch().count()};
constexpr auto kStuckAfter = 240s;

void end_when_stuck() {
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(5s);
            const steady_clock::time_point last{steady_clock::duration{last_figure.load()}};
            if (steady_clock::now() - last < kStuckAfter) continue;
            std::printf("\nno figure came for %lld s after the last one: the bench is stuck, and ends\n",
                        static_cast<long long>(duration_cast<seconds>(kStuckAfter).count()));
            std::fflush(stdout);
            std::_Exit(1);
        }
    }).detach();
}

// Prints a figure beside its upper bound and counts a miss.
void at_most(const std::string& what, double value, double target, const char* unit) {
    last_figure = steady_clock::now().time_since_epoch().count();
    const bool missed = value > target;
    std::printf("  %-44s %9.3f %-4s (target at most %g)%s\n", what.c_str(), value, unit, target,
                missed ? "  MISSED" : "");
    misses += missed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of `runs` figures measured one after another.
template <class F>
double median_of(int runs, F figure) {
    std::vector<double> figures;
    for (int run = 0; run < runs; ++run) figures.push_back(figure());
    return median(figures);
}

// Gives the window an event from outside the program, as its display would.
void push_event(SDL_Event& event) {
    if (!push_to_window(event)) std::fprintf(stderr, "an event came after its window had gone\n");
}

// Clicks the window at `when` at point (x, y), from outside the program.
void click_at(steady_clock::time_point when, int x, int y) {
    std::thread([=] {
        std::this_thread::sleep_until(when);
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push_event(event);
    }).detach();
}

// Presses `key` `count` times in the window at `when`, from outside the program.
void press_keys_at(steady_clock::time_point when, int count = 1, SDL_Keycode key = SDLK_RETURN) {
    std::thread([=] {
        std::this_thread::sleep_until(when);
        for (int i = 0; i < count; ++i) {
            SDL_Event event{};
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = key;
            push_event(event);
        }
    }).detach();
}

// Stamps the moments frames are shown.
class FrameWatch final : public Backend {
public:
    explicit FrameWatch(Backend& inner) : inner_(inner) {}
    std::vector<steady_clock::time_point> presents;

    // How long after `when` the next frame was shown.
    double ms_to_frame_after(steady_clock::time_point when) const {
        const auto next = std::lower_bound(presents.begin(), presents.end(), when);
        return next == presents.end() ? 1e9 : duration<double, std::milli>(*next - when).count();
    }

    void gather_events(EventSink& sink) override { inner_.gather_events(sink); }
    void wait_events(EventSink& sink, std::optional<nanoseconds> timeout) override {
        if (close_at_key_wait && !presents.empty() && !timeout) return sink.close_requested();
        if (!timeout && at_key_wait) std::exchange(at_key_wait, nullptr)();
        inner_.wait_events(sink, timeout);
    }
    void present(const IndexedImage& frame, const Box& changed) override {
        inner_.present(frame, changed);
        presents.push_back(steady_clock::now());
    }
    nanoseconds frame_interval() const override { return inner_.frame_interval(); }
    void beep() override { inner_.beep(); }

    bool close_at_key_wait = false;
    std::function<void()> at_key_wait;  // called once, as the next key wait starts

private:
    Backend& inner_;
};

// This program again, run as --first-frame: it opens the window as soridora
// does, shows the title, prints the moment its first frame was shown and
// ends.  So start-up is timed from exec, libraries, SDL and the sound device
// included.
int first_frame() {
    auto window = open_window({0, title_icon()});
    FrameWatch watch(*window);
    watch.close_at_key_wait = true;
    Trace trace;
    RunSettings settings;
    settings.pass_time = kPassTime;
    run_program(START, watch, trace, settings);
    std::printf("%lld\n", static_cast<long long>(watch.presents.front().time_since_epoch().count()));
    std::fflush(stdout);
    std::_Exit(0);
}

// Milliseconds from exec to the first frame shown, with SDL's audio set by
// `audio` (NAME=VALUE pairs of the environment); none where no frame was.
std::optional<double> exec_to_first_frame(const std::vector<std::string>& audio) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "SDL_AUDIODRIVER=", 16) != 0 && std::strncmp(*variable, "AUDIODEV=", 9) != 0)
            environment.push_back(*variable);
    environment.insert(environment.end(), audio.begin(), audio.end());
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char name[] = "soridora_bench", option[] = "--first-frame";
    char* argv[] = {name, option, nullptr};
    pid_t child = 0;
    const auto start = steady_clock::now();
    const int failed = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string shown;
    char buffer[64];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) shown.append(buffer, std::size_t(got));
    ::close(out[0]);
    int status = 0;
    if (!failed) ::waitpid(child, &status, 0);
    if (failed || shown.empty()) return std::nullopt;
    const steady_clock::time_point first{steady_clock::duration{std::stoll(shown)}};
    return duration<double, std::milli>(first - start).count();
}

void start_up() {
    const struct {
        const char* what;
        std::vector<std::string> audio;
    } cases[] = {
        {"with a sound device (SDL's dummy)", {"SDL_AUDIODRIVER=dummy"}},
        {"without one (ALSA, no such device)", {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99"}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("exec to the first frame ") + c.what;
        std::vector<double> times;
        for (int run = 0; run < 7; ++run)
            if (const auto ms = exec_to_first_frame(c.audio)) times.push_back(*ms);
        if (times.size() < 7) {
            std::printf("  %s: %zu of 7 runs showed no frame  MISSED\n", what.c_str(), 7 - times.size());
            ++misses;
        } else {
            at_most(what + ", median of 7", median(times), 60, "ms");
        }
    }
}

// An animation measured in the window: the prism, and the solids of
// revolution beside it, whose steps draw more lines a pause.
struct PacedSolid {
    const char* name;
    void (*routine)();
    int prompts;
};
const PacedSolid kPacedPrism{"the prism", GENPRISM, 7};
const PacedSolid kPacedRevolved[] = {
    {"the turned cylinder", REVCYLINDER, 6}, {"the turned cone", REVCONE, 6}, {"the turned sphere", REVSPHERE, 6}};

// Speed "速い", spacing "狭い", height "高い".
void fast_narrow_high() {
    reset_state();
    TT_str = "1", HB_str = "1", HB = 1, HH_str = "3", HH = 300;
}

// The lines an animation draws, counted in a headless run, so that the
// window's run needs no trace.
std::size_t lines_drawn(const PacedSolid& solid) {
    HeadlessBackend backend(std::vector<ScriptedInput>(solid.prompts, {false, {HostKey::Kind::Character, 'a'}, {}}));
    std::ostringstream lines;
    Trace trace(&lines);
    run_program([&] { fast_narrow_high(), solid.routine(); }, backend, trace, {});
    std::size_t drawn = 0;
    for (std::size_t at = lines.str().find("\nLINE "); at != std::string::npos; at = lines.str().find("\nLINE ", at + 1))
        ++drawn;
    return drawn;
}

// What a paced run of an animation cost.
struct PacedFigures {
    double cpu_per_line_ms, wake_ups_per_second, cpu_share, wall_off;
};

// An animation paced in the window, every prompt answered at once from keys
// typed ahead, and recorded as a GIF in memory where asked.
PacedFigures paced_run(const PacedSolid& solid, std::size_t drawn, const WindowOptions& options, bool record) {
    auto window = open_window(options);
    auto gif_file = PendingFile::create("/dev/null", "the recording");
    if (!gif_file) throw std::runtime_error(gif_file.error().reason);
    GifRecording gif(**gif_file);
    RecordingBackend recording(*window, {&gif});
    Trace trace;
    Runtime runtime(record ? static_cast<Backend&>(recording) : *window, trace, kPassTime);
    PsCLS();
    // Before measuring, the first frame is shown, and the window manager has
    // made the window fullscreen, which has it drawn whole at its new size.
    PbCheckTrapMsg();
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 2 * int(Pacer::kPassesPerLook); ++i) PbCheckTrapMsg();
    fast_narrow_high();
    press_keys_at(steady_clock::now(), solid.prompts);
    const std::uint64_t before = runtime.passes();
    const Span span = measure(solid.routine);
    const double nominal_ms = double(runtime.passes() - before) * duration<double, std::milli>(kPassTime).count();
    if (record && !gif.finish()) ++misses;
    return {span.cpu_ms / double(drawn), span.wake_ups / (span.wall_ms / 1000), 100 * span.cpu_ms / span.wall_ms,
            100 * std::abs(span.wall_ms - nominal_ms) / nominal_ms};
}

// What an animation in the window may cost at most.
struct PacedTargets {
    double cpu_per_line_ms, wake_ups_per_second;
};
constexpr PacedTargets kPrismAtScale1{0.15, 40}, kPrismAt1920{0.2, 40}, kPrismAt3840{0.3, 40};
// Recording may add 1% of wall to scale 1's figure: at the sweep's 34 lines
// a second, 0.3 ms a line.
constexpr PacedTargets kPrismRecording{kPrismAtScale1.cpu_per_line_ms + 0.3, 40};

// The medians of kRuns paced runs of an animation, beside their targets.
// Returns the CPU's median share of wall, in per cent.
double paced(const PacedSolid& solid, const char* where, const WindowOptions& options, PacedTargets targets,
             bool record = false) {
    const std::size_t drawn = lines_drawn(solid);
    std::vector<double> per_line, wake_ups, share, off;
    for (int run = 0; run < kRuns; ++run) {
        const PacedFigures figures = paced_run(solid, drawn, options, record);
        per_line.push_back(figures.cpu_per_line_ms);
        wake_ups.push_back(figures.wake_ups_per_second);
        share.push_back(figures.cpu_share);
        off.push_back(figures.wall_off);
    }
    std::printf("%s at 速い, 狭い, 高い in the window, %s: %zu lines, median of %d\n", solid.name, where, drawn, kRuns);
    at_most("CPU per drawn line", median(per_line), targets.cpu_per_line_ms, "ms");
    at_most("CPU, share of wall", median(share), 1.5, "%");
    at_most("main-thread wake-ups per second", median(wake_ups), targets.wake_ups_per_second, "/s");
    at_most("wall off nominal", median(off), 1, "%");
    return median(share);
}

// The window's CPU share of wall for the prism's sweep at scale 1, the
// median of kRuns runs, alone on a line: the page's bench prints it beside the
// page's figure for the same sweep.
int print_prism_share() {
    const std::size_t drawn = lines_drawn(kPacedPrism);
    std::vector<double> share;
    for (int run = 0; run < kRuns; ++run)
        share.push_back(paced_run(kPacedPrism, drawn, {1, title_icon()}, false).cpu_share);
    std::printf("%.3f\n", median(share));
    return 0;
}

// A key wait of five seconds in the window, and then keys at key waits:
// its CPU's share of wall, and the slowest of 20 presses to the picture they
// change, which is shown before the program's next key wait blocks.
std::pair<double, double> key_wait_and_response_run() {
    auto window = open_window({0, title_icon()});
    FrameWatch watch(*window);
    Trace trace;
    Runtime runtime(watch, trace, kPassTime);
    PsCLS();
    PsPRINT5(0, "a");
    press_keys_at(steady_clock::now() + 300ms);  // the window is up and shows its first frame
    PfINPUT241();
    press_keys_at(steady_clock::now() + 5s);
    const Span wait = measure([] { PfINPUT241(); });
    double slowest = 0;
    for (int i = 0; i < 20; ++i) {
        const auto pressed = steady_clock::now() + 30ms;
        press_keys_at(pressed);
        PfINPUT241();
        PsPRINT5(0, i % 2 ? "b" : "c");
        press_keys_at(steady_clock::now() + 50ms);
        PfINPUT241();
        slowest = std::max(slowest, watch.ms_to_frame_after(pressed));
    }
    return {100 * wait.cpu_ms / wait.wall_ms, slowest};
}

void key_wait_and_response() {
    std::vector<double> shares, slowest;
    for (int run = 0; run < kRuns; ++run) {
        const auto [share, response] = key_wait_and_response_run();
        shares.push_back(share);
        slowest.push_back(response);
    }
    std::printf("a key wait of 5 s in the window, median of %d\n", kRuns);
    at_most("CPU, share of wall", median(shares), 0.1, "%");
    at_most("key press to the changed picture, slowest of 20", median(slowest), 16.7, "ms");
}

// Paused in the middle of an animation for five seconds: the CPU's share of wall.
double paused_run() {
    auto window = open_window({0, title_icon()});
    Trace trace;
    Runtime runtime(*window, trace, kPassTime);
    PsCLS();
    PsPRINT5(0, "a");
    PbCheckTrapMsg();  // the first frame is shown before measuring
    // Paused 100 ms into 200 ms of a dot drawn every 10 ms, and resumed five seconds later.
    const auto start = steady_clock::now();
    press_keys_at(start + 100ms, 1, SDLK_PAUSE);
    press_keys_at(start + 5100ms, 1, SDLK_PAUSE);
    const Span held = measure([] {
        for (int dot = 0; dot < 20; ++dot) {
            PsPSET(static_cast<float>(dot), 100, 7);
            for (int i = 0; i < 1000; ++i) PbCheckTrapMsg();
        }
    });
    return 100 * held.cpu_ms / held.wall_ms;
}

void paused() {
    const double share = median_of(kRuns, paused_run);
    std::printf("paused in the window for 5 s, median of %d\n", kRuns);
    at_most("CPU, share of wall", share, 0.1, "%");
}

// A click on an item of the main menu marks it at once: the slowest of 10
// clicks to their marks shown.
double tap_response_run() {
    auto window = open_window({1, title_icon()});
    FrameWatch watch(*window);
    const ChoiceListTaps taps;
    Trace trace;
    Runtime runtime(watch, trace, kPassTime, steady_clock(), &taps);
    reset_state();
    INITMENUS();
    MENU1 = 0;
    double slowest = 0;
    for (int i = 0; i < 10; ++i) {
        steady_clock::time_point tapped;
        watch.at_key_wait = [&] {  // the list is shown and waits
            tapped = steady_clock::now() + 30ms;
            click_at(tapped, 9 * 8 + 4, (i % 2 ? 9 : 7) * 16 + 8);  // the label of item 1 or 2, at scale 1
        };
        TITLEMENU();  // the tap gives the item's digit and Enter, so the list ends
        slowest = std::max(slowest, watch.ms_to_frame_after(tapped));
    }
    return slowest;
}

void tap_response() {
    const double slowest = median_of(kRuns, tap_response_run);
    std::printf("taps in the window, median of %d\n", kRuns);
    at_most("tap on an item to its mark shown, slowest of 10", slowest, 16.7, "ms");
}

// The median time of 7 headless runs of `routine` on `script`, which is to take it to its end.
double headless_ms(void (*routine)(), const std::vector<ScriptedInput>& script) {
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        HeadlessBackend backend(script);
        Trace trace;
        ProgramRun tour;
        times.push_back(measure([&] { tour = run_program(routine, backend, trace, {}); }).wall_ms);
        if (tour.reason != EndReason::Ended) {
            std::printf("  the tour did not reach the program's end\n");
            ++misses;
        }
    }
    return median(times);
}

// A tour's time.
void tour_figures(const std::string& what, void (*routine)(), const std::string& keys, double target_ms) {
    const auto script = parse_key_script(keys);
    if (!script) throw std::runtime_error(script.error().reason);
    at_most(what + ", median of 7", headless_ms(routine, *script), target_ms, "ms");
}

// Every solid at every speed, spacing and height, from the main menu and back.
void headless_tour() {
    const char* solids[] = {"Enter Enter", "Enter 2 Enter", "Enter 3 Enter", "Enter 4 Enter", "2 Enter Enter",
                            "2 Enter 2 Enter"};
    const char* prompts[] = {"a a a a a a a", "a a a", "a a a a a a a", "a a a", "a a", "a a"};
    std::string keys;
    int animations = 0;
    for (int solid = 0; solid < 6; ++solid)
        for (int speed = 1; speed <= 3; ++speed)
            for (int spacing = 1; spacing <= 3; ++spacing)
                for (int height = 1; height <= 3; ++height) {
                    keys += std::string(solids[solid]) + " " + std::to_string(speed) + " Enter " +
                            std::to_string(spacing) + " Enter " + std::to_string(height) + " Enter " +
                            prompts[solid] + " ";
                    keys += solid < 4 ? "Down Down Down Down Enter " : "Up Enter ";  // back to the main menu
                    ++animations;
                }
    constexpr double kTourMs = 300;
    std::printf("headless, no pacing\n");
    tour_figures("tour of the " + std::to_string(animations) + " animations", START, keys + "Up Enter", kTourMs);

    // The lesson of solids of revolution, every solid at every speed, spacing
    // and height, held to the same time an animation as the tour above.
    keys.clear();
    int turning = 0;
    for (const char solid : {'1', '2', '3'})
        for (int speed = 1; speed <= 3; ++speed)
            for (int spacing = 1; spacing <= 3; ++spacing)
                for (int height = 1; height <= 3; ++height) {
                    keys += std::string(1, solid) + " Enter " + std::to_string(speed) + " Enter " +
                            std::to_string(spacing) + " Enter " + std::to_string(height) + " Enter a a a a a a ";
                    ++turning;
                }
    tour_figures("tour of the " + std::to_string(turning) + " turning animations", REVSTART, keys + "4 Enter",
                 kTourMs * turning / animations);
}

// The display's screen 1 (a second screen of the bench's virtual display,
// 3840 x 2160), or nothing where the display has none.
std::optional<std::string> second_screen() {
    const char* display = std::getenv("DISPLAY");
    if (!display) return std::nullopt;
    std::string name = display;
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > name.rfind(':')) name.erase(dot);
    name += ".1";
    const std::string first = display;
    ::setenv("DISPLAY", name.c_str(), 1);
    const bool opens = [] {
        try {
            open_window({1, title_icon()});
            return true;
        } catch (const NoDisplay&) {
            return false;
        }
    }();
    ::setenv("DISPLAY", first.c_str(), 1);
    if (!opens) return std::nullopt;
    return name;
}

// The prism at scale 1, recording or not, and filling each screen.
void prism_figures() {
    paced(kPacedPrism, "scale 1", {1, title_icon()}, kPrismAtScale1);
    paced(kPacedPrism, "scale 1, recording a GIF", {1, title_icon()}, kPrismRecording, true);
    paced(kPacedPrism, "fullscreen, 1920 x 1080", {0, title_icon(), true}, kPrismAt1920);
    if (const auto screen = second_screen()) {
        const std::string first = std::getenv("DISPLAY");
        ::setenv("DISPLAY", screen->c_str(), 1);
        paced(kPacedPrism, "fullscreen, 3840 x 2160", {0, title_icon(), true}, kPrismAt3840);
        ::setenv("DISPLAY", first.c_str(), 1);
    }
}

void window_figures() {
    start_up();
    const double plain = paced(kPacedPrism, "scale 1", {1, title_icon()}, kPrismAtScale1);
    // The solids of revolution are held to the prism's targets.
    for (const PacedSolid& solid : kPacedRevolved) paced(solid, "scale 1", {1, title_icon()}, kPrismAtScale1);
    const double recorded = paced(kPacedPrism, "scale 1, recording a GIF", {1, title_icon()}, kPrismRecording, true);
    std::printf("recording a GIF in the window\n");
    at_most("CPU beyond scale 1's, share of wall, of the medians", std::max(0.0, recorded - plain), 1, "%");
    const double whole = paced(kPacedPrism, "scale 2", {2, title_icon()}, kPrismAt1920);
    const double filled = paced(kPacedPrism, "fullscreen, 1920 x 1080", {0, title_icon(), true}, kPrismAt1920);
    std::printf("filling the screen, sharp, against a whole factor\n");
    at_most("CPU beyond scale 2's, share of wall, of the medians", std::max(0.0, filled - whole), 1, "%");
    if (const auto screen = second_screen()) {
        const std::string first = std::getenv("DISPLAY");
        ::setenv("DISPLAY", screen->c_str(), 1);
        paced(kPacedPrism, "fullscreen, 3840 x 2160", {0, title_icon(), true}, kPrismAt3840);
        ::setenv("DISPLAY", first.c_str(), 1);
    } else {
        std::printf("no second screen of 3840 x 2160 on this display: the window there is not measured\n");
        ++misses;
    }
    key_wait_and_response();
    paused();
    tap_response();
}

// Runs the whole command line with no window, and times it.
double host_ms(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "soridora");
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    const auto no_window = [](const Settings&) -> std::unique_ptr<Backend> { throw NoDisplay{"no window here"}; };
    int status = 0;
    const double ms = measure([&] { status = host_main(int(argv.size()), argv.data(), START, no_window); }).wall_ms;
    if (status != kExitOk) {
        std::printf("  soridora ended with status %d\n", status);
        ++misses;
    }
    return ms;
}

// The size of a folder's files, in bytes.
std::uintmax_t folder_bytes(const std::filesystem::path& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
}

// The album in each of its forms: its time (the median of 3) and size.
void album_figures(const std::filesystem::path& dir) {
    std::printf("the album of every solid\n");
    const std::vector<std::pair<const char*, std::vector<std::string>>> forms{
        {"", {}}, {", --svg", {"--svg"}}, {", --zoom 2", {"--zoom", "2"}}, {", --svg --zoom 2", {"--svg", "--zoom", "2"}}};
    for (const auto& [name, options] : forms) {
        std::vector<std::string> arguments{"--album", (dir / "album").string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        at_most(std::string("time") + name + ", median of 3", median_of(3, [&] { return host_ms(arguments); }), 1000,
                "ms");
        at_most(std::string("size") + name, double(folder_bytes(dir / "album")) / 1000, 3000, "KB");
    }
}

// Counts the pixels that each frame changes, beside a recording.
class ChangedPixels final : public Recorder {
public:
    void frame(const RecordedFrame& frame) override {
        for (int y = frame.changed.top; y < frame.changed.bottom; ++y)
            for (int x = frame.changed.left; x < frame.changed.right; ++x) {
                const std::size_t at = std::size_t(y) * kScreenWidth + x;
                changed_ += seen_.pixels[at] != frame.picture.pixels[at];
                seen_.pixels[at] = frame.picture.pixels[at];
            }
    }
    void key_wait(std::chrono::nanoseconds) override {}
    long changed() const { return changed_; }

private:
    IndexedImage seen_;
    long changed_ = 0;
};

// Each solid's GIF at the middle settings: its bytes for each pixel its
// frames change, and the cone's size against the cylinder's.
void gif_figures(const std::filesystem::path& dir) {
    std::printf("GIFs of every solid at 普通, 普通, 普通, headless\n");
    std::map<std::string, double> bytes;
    for (const AlbumSolid& solid : album_solids()) {
        const std::string name(solid.name), path = (dir / (name + ".gif")).string();
        auto file = PendingFile::create(path, "the recording");
        if (!file) throw std::runtime_error(file.error().reason);
        GifRecording gif(**file);
        ChangedPixels changed;
        run_to_the_end(solid, {&gif, &changed}, kPassTime);
        if (!gif.finish() || !(*file)->commit()) ++misses;
        bytes[name] = double(std::filesystem::file_size(path));
        at_most(name + ": bytes per changed pixel (" + std::to_string(long(bytes[name]) / 1000) + " KB)",
                bytes[name] / double(changed.changed()), 2, "B");
    }
    at_most("the cone's GIF against the cylinder's", bytes["cone"] / bytes["cylinder"], 2, "x");
}

void recording_figures() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("soridora-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path gif = dir / "prism.gif";
    const double time = median_of(3, [&] {
        return host_ms({"--headless", "--solid", "prism", "--speed", "3", "--spacing", "1", "--height", "3", "--keys",
                        "a a a a a a", "--record", gif.string()});
    });
    std::printf("headless recordings at the nominal pace of 10 us a pass\n");
    at_most("GIF of the prism at 遅い, 狭い, 高い: size", double(fs::file_size(gif)) / 1000, 400, "KB");
    at_most("GIF of the prism at 遅い, 狭い, 高い: median of 3", time, 500, "ms");
    album_figures(dir);
    gif_figures(dir);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace soridora

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--first-frame") return soridora::first_frame();
    if (argc == 2 && std::string(argv[1]) == "--prism-share") {
        try {
            return soridora::print_prism_share();
        } catch (const soridora::NoDisplay&) {
            std::fprintf(stderr, "no display: the window's figure needs one\n");
            return 1;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    soridora::end_when_stuck();
    if (argc == 2 && std::string(argv[1]) == "--prism") {  // the paced prism's figures alone, to profile
        soridora::prism_figures();
        return soridora::misses ? 1 : 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--recordings") {  // the headless recordings' figures alone
        soridora::recording_figures();
        return soridora::misses ? 1 : 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--tour") {  // the headless tours' figures alone
        soridora::headless_tour();
        return soridora::misses ? 1 : 0;
    }
    try {
        std::printf("window, pass time 10 us\n");
        soridora::window_figures();
    } catch (const soridora::NoDisplay&) {
        std::printf("no display: the window figures need one (make bench runs under Xvfb)\n");
        ++soridora::misses;
    }
    soridora::headless_tour();
    soridora::recording_figures();
    std::printf(soridora::misses ? "\n%d figures missed their targets\n" : "\nevery figure met its target\n",
                soridora::misses);
    return soridora::misses ? 1 : 0;
}
