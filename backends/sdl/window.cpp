#include "window.h"

#include <SDL.h>
#include <libintl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "capture.h"
#include "display_input.h"
#include "messages.h"
#include "pending_file.h"
#include "sdl_handles.h"
#include "sdl_keys.h"
#include "signal_watch.h"
#include "sound.h"
#include "texts_of_the_window.h"
#include "window_picture.h"

namespace soridora {

// Video on the first driver that can show a window: never the drivers that
// show nothing (offscreen, dummy, evdev) unless asked for by name
// (SDL_VIDEODRIVER), and Wayland only where its runtime folder is set, since
// libwayland prints a complaint of its own otherwise.
Subsystem Subsystem::video() {
    if (std::getenv("SDL_VIDEODRIVER")) return Subsystem(SDL_INIT_VIDEO);
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        const bool shows_nothing = driver == "offscreen" || driver == "dummy" || driver == "evdev";
        if (shows_nothing || (driver == "wayland" && !std::getenv("XDG_RUNTIME_DIR"))) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (Subsystem video(SDL_INIT_VIDEO); video) return video;
    }
    SDL_SetError("no display was found");
    return Subsystem();
}

namespace {

using Clock = std::chrono::steady_clock;

// Where the display does not answer, the program ends as it does without one.
constexpr int kNoDisplayStatus = 3;

// A display that takes the connection and then never answers (a window
// manager starting at the same moment, a stuck server) would hold the
// window's creation for ever: past its time, the program ends as it does
// without a display.
class CreationDeadline {
public:
    static constexpr std::chrono::seconds kTime{5};

    explicit CreationDeadline(std::function<void(const NoDisplay&)> gave_up)
        : thread_([this, gave_up = std::move(gave_up)] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, kTime, [this] { return finished_; })) return;
              const NoDisplay error{std::string(gettext("cannot open a window: ")) +
                                    gettext("the display did not answer within 5 seconds")};
              remove_pending_files();
              if (gave_up) gave_up(error);
              else say(error.what());
              std::_Exit(kNoDisplayStatus);
          }) {}
    ~CreationDeadline() { finish(); }
    CreationDeadline(const CreationDeadline&) = delete;
    CreationDeadline& operator=(const CreationDeadline&) = delete;

    void finish() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// The frame a window manager puts round a window, where it does not say
// before the window is shown: a title bar and thin borders.
constexpr int kAssumedTitleBar = 40, kAssumedBorder = 8;

class WindowBackend;

// The window that is up, for events pushed from other threads (a signal's
// close request, a benchmark's keys); the lock keeps it up while one is.
std::mutex window_up_lock;
WindowBackend* window_up = nullptr;

// The keys, clicks and touches, the beep and the window's own keys (window.h).
class WindowBackend final : public Backend {
public:
    explicit WindowBackend(const WindowOptions& options) : deadline_(options.gave_up), fixed_scale_(options.scale) {
        if (!video_) fail_no_display(N_("no display was found"));
        SDL_StopTextInput();  // keys come from key-down events; no input method between
        // Made at its size and place, so that nothing waits for the window manager to move it.
        const SDL_Rect place = fitted(0, 1).value_or(
            SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * std::max(1, fixed_scale_),
                     kScreenHeight * std::max(1, fixed_scale_)});
        window_.reset(SDL_CreateWindow("ソリドーラ", place.x, place.y, place.w, place.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) fail_no_display(N_("the display did not make the window"));
        SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
        if (fixed_scale_ && window_pixels() != kScreenWidth * fixed_scale_) refit();
        // Asked once the window is up, so that the window manager takes it.
        if (options.fullscreen) SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        set_icon(options.icon);
        picture_.emplace(window_.get(), fixed_scale_);
        input_.emplace(window_.get());
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
        deadline_.finish();
        set_up(true);
        Sound::open();
    }

    ~WindowBackend() override { set_up(false); }

    void push(SDL_Event& event) { input_->push(event); }

    // What the display has for the window, taken in only where it has something.
    void gather_events(EventSink& sink) override {
        if (input_->pending()) SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(event, sink);
        fit_to_frame();
        redraw_if_asked();
    }

    // SDL counts its timeout in whole milliseconds: rounded up, so that a
    // wait never ends before its time and is then repeated.  A wait that
    // ends with an event takes the others that came with it.  A notice that
    // is shown ends the wait in its time, to be taken away.
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        if (notice_until_) {
            const auto left = std::max<std::chrono::nanoseconds>(*notice_until_ - Clock::now(), {});
            if (!timeout || left < *timeout) timeout = left;
        }
        // The frame comes with no event of its own.
        if (frame_until_ && (!timeout || *timeout > kFrameLook)) timeout = kFrameLook;
        SDL_Event event;
        bool arrived = false;
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0 && !input_->wait(timeout))
            arrived = timeout ? SDL_WaitEventTimeout(&event, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count()))
                              : SDL_WaitEvent(&event);
        if (notice_until_ && Clock::now() >= *notice_until_) {
            notice_until_.reset();
            marks_.notice.clear();
            picture_->mark(marks());
        }
        if (arrived) handle(event, sink);
        gather_events(sink);
    }

    void present(const IndexedImage& frame, const Box& changed) override {
        picture_->present(frame, changed, std::exchange(redraw_asked_, false));
        if (!presented_ && !framed_) frame_until_ = Clock::now() + kFrameWait;
        presented_ = true;
    }

    std::chrono::nanoseconds frame_interval() const override { return frame_interval_; }

    void show_paused(bool paused) override {
        marks_.paused = paused;
        picture_->mark(marks());
    }

    Recorder* recorder() override { return capture_.recorder(); }

    void beep() override { Sound::beep(); }

private:
    [[noreturn]] static void fail_no_display(const char* reason) {
        throw NoDisplay{std::string(gettext("cannot open a window: ")) + sdl_reason(reason)};
    }

    Marks marks() const {
        Marks shown = marks_;
        shown.recording = capture_.recording();
        return shown;
    }

    // Most window managers tell the window's frame only once it shows:
    // fitted again with it, once the first frame is shown, so that nothing
    // waits for it before.
    void fit_to_frame() {
        if (!frame_until_) return;
        int top = 0;
        if (framed_ || Clock::now() > *frame_until_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP))
            frame_until_.reset();
        else if (SDL_GetWindowBordersSize(window_.get(), &top, nullptr, nullptr, nullptr) == 0 && top > 0)
            refit(), frame_until_.reset();
    }

    // The window shown again, once for all the events that asked for it,
    // and only once there is a picture to show: the first frame draws it whole.
    void redraw_if_asked() {
        if (!redraw_asked_ || !presented_) return;
        redraw_asked_ = false;
        picture_->redraw();
    }

    // The window at the largest size of the picture's shape that the
    // usable area of `display` holds with the window's frame, where it
    // stands then; a fixed factor is kept where it fits, and else brought
    // down to the largest that does, with a word.  Sizes are in points,
    // which a high-density display makes `pixels_per_point` pixels.
    std::optional<SDL_Rect> fitted(int display, int pixels_per_point) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
        int top = 0, left = 0, bottom = 0, right = 0;
        framed_ = window_ && SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 && top > 0;
        if (!framed_) top = kAssumedTitleBar, left = right = bottom = kAssumedBorder;
        const int room_width = std::max(kScreenWidth, usable.w - left - right);
        const int room_height = std::max(kScreenHeight, usable.h - top - bottom);
        int width = room_width, height = room_width * kScreenHeight / kScreenWidth;
        if (height > room_height) height = room_height, width = room_height * kScreenWidth / kScreenHeight;
        if (fixed_scale_) {
            const int fits = std::max(1, std::min(room_width * pixels_per_point / kScreenWidth,
                                                  room_height * pixels_per_point / kScreenHeight));
            if (fixed_scale_ > fits) {
                say(formatted(gettext("--scale %d does not fit the display's %d x %d; using --scale %d"), fixed_scale_,
                              usable.w, usable.h, fits));
                fixed_scale_ = fits;
            }
            width = kScreenWidth * fixed_scale_ / pixels_per_point, height = kScreenHeight * fixed_scale_ / pixels_per_point;
        }
        // Before the window manager has framed the window, it places the
        // frame where the window is asked to stand; after, the window itself.
        const int x = usable.x + (usable.w - width - left - right) / 2, y = usable.y + (usable.h - height - top - bottom) / 2;
        return framed_ ? SDL_Rect{x + left, y + top, width, height} : SDL_Rect{x, y, width, height};
    }

    // Fitted again where the window is, now that its frame or pixel density is known.
    void refit() {
        int points = 0;
        SDL_GetWindowSize(window_.get(), &points, nullptr);
        const int pixels_per_point = std::max(1, window_pixels() / std::max(1, points));
        const auto place = fitted(std::max(0, SDL_GetWindowDisplayIndex(window_.get())), pixels_per_point);
        if (!place) return;
        int x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(window_.get(), &x, &y);
        SDL_GetWindowSize(window_.get(), &width, &height);
        if (width != place->w || height != place->h) SDL_SetWindowSize(window_.get(), place->w, place->h);
        if (x != place->x || y != place->y) SDL_SetWindowPosition(window_.get(), place->x, place->y);
    }

    // The window's width in pixels: more than its width in points on a
    // high-density display, which only its surface tells.  X has no points,
    // and there the surface is not asked for, since asking makes SDL a
    // framebuffer of the window's size that the picture never uses.
    int window_pixels() const {
        if (on_x11_) {
            int width = 0;
            SDL_GetWindowSize(window_.get(), &width, nullptr);
            return width > 0 ? width : kScreenWidth;
        }
        const SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        return surface ? surface->w : kScreenWidth;
    }

    void set_icon(const IndexedImage& icon) {
        const SurfaceHandle surface = make_surface(icon.width, icon.height, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        to_pixels(icon, {0, 0, icon.width, icon.height},
                  pixel_colours([&](Rgb c) { return SDL_MapRGB(surface->format, c.r, c.g, c.b); }),
                  static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
        SDL_SetWindowIcon(window_.get(), surface.get());
    }

    void handle(const SDL_Event& event, EventSink& sink) {
        switch (event.type) {
            case SDL_QUIT: sink.close_requested(); break;
            case SDL_MOUSEBUTTONDOWN:  // touches come as the left button too
                if (event.button.button == SDL_BUTTON_LEFT)
                    if (const auto point = picture_->to_picture(event.button.x, event.button.y))
                        sink.pointer_pressed(point->first, point->second);
                break;
            case SDL_KEYDOWN: {
                if (kept_for_the_window(event.key)) break;
                const auto key = host_key(event.key.keysym.sym, event.key.keysym.mod);
                if (!key || (event.key.repeat && key->kind == HostKey::Kind::Pause)) break;
                // A key with no text of its own is a clicker's press, not typing.
                if (key->kind == HostKey::Kind::Other) sink.button_pressed(*key);
                else sink.key_pressed(*key);
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) sink.close_requested();
                else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    redraw_asked_ = true;
                break;
            default: break;
        }
    }

    // Alt+Enter, F11 and F12 act on the window and never reach the program.
    bool kept_for_the_window(const SDL_KeyboardEvent& key) {
        const SDL_Keycode code = key.keysym.sym;
        if (((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) || code == SDLK_F11) {
            if (!key.repeat) toggle_fullscreen();
            return true;
        }
        if (code == SDLK_F12) {
            if (!key.repeat && (key.keysym.mod & KMOD_SHIFT)) capture_.toggle_recording();
            else if (!key.repeat) capture_.save_picture();
            return true;
        }
        return false;
    }

    // Desktop fullscreen: the display keeps its mode, the picture is scaled up.
    void toggle_fullscreen() {
        const bool fullscreen = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw_asked_ = true;
    }

    // The name of a file saved shows for two seconds.
    void show_saved(const std::filesystem::path& path) {
        marks_.notice = std::string(window_texts::kSaved) + path.filename().string();
        notice_until_ = Clock::now() + std::chrono::seconds(2);
        picture_->mark(marks());
    }

    CreationDeadline deadline_;
    // Set before the video subsystem starts: the window's own framebuffer
    // (X11 shared memory and the like), not one behind a GL renderer, which
    // without a GPU runs on many CPU threads; and termination signals
    // handled here (SDL's own handling, of two, stays off).
    const bool software_framebuffer_ = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool own_signals_ = SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Keys come from key-down events, never composed text: Xlib's input
    // method need not read the locale's table of compose sequences (some
    // thousand lines, a good part of the start) unless the user names one.
    const bool no_compose_table_ = ::setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    void set_up(bool up) {
        const std::lock_guard lock(window_up_lock);
        window_up = up ? this : nullptr;
    }
    // A termination signal closes the window as its close button does; one
    // that comes while the window is not up yet, or is being taken down,
    // ends the program at once.
    SignalWatch close_on_signal_{[] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        return push_to_window(quit);
    }};
    Subsystem video_ = Subsystem::video();
    const bool on_x11_ = std::string_view(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") == "x11";
    int fixed_scale_;
    bool framed_ = false;  // fitted with the frame the window manager gave it
    bool presented_ = false;     // a frame has been shown
    // Until when the window manager's word on the frame is looked for, and how often.
    static constexpr std::chrono::milliseconds kFrameWait{1000}, kFrameLook{50};
    std::optional<Clock::time_point> frame_until_;
    bool redraw_asked_ = false;  // the window is to be drawn whole again
    WindowHandle window_;
    std::optional<WindowPicture> picture_;
    std::optional<DisplayInput> input_;
    Marks marks_;  // the pause and the notice; the recording's mark comes from the capture
    std::optional<Clock::time_point> notice_until_;
    Capture capture_{[this] { return picture_->shown(); },
                     [this](const std::filesystem::path& path) { show_saved(path); },
                     [this] { picture_->mark(marks()); }};
    std::chrono::nanoseconds frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / 60);
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<WindowBackend>(options); }

bool push_to_window(SDL_Event& event) {
    const std::lock_guard lock(window_up_lock);
    if (!window_up) return false;
    window_up->push(event);
    return true;
}

}  // namespace soridora
