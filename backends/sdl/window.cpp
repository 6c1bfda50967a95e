#include "window.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "beep.h"
#include "pending_file.h"
#include "sdl_keys.h"
#include "signal_watch.h"
#include "snapshot.h"

namespace soridora {
namespace {

// alsa-lib prints its own errors (a missing sound card, say) on stderr;
// SDL reports the same in one line of its own.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// Owners of SDL's handles and subsystems.
struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;

class Subsystem {
public:
    explicit Subsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~Subsystem() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;
    explicit operator bool() const { return flags_ != 0; }

private:
    Uint32 flags_;
};

class AudioDevice {
public:
    AudioDevice() = default;
    explicit AudioDevice(SDL_AudioDeviceID id) : id_(id) {}
    ~AudioDevice() {
        if (id_) SDL_CloseAudioDevice(id_);
    }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    AudioDevice& operator=(AudioDevice&& other) noexcept {
        std::swap(id_, other.id_);
        return *this;
    }
    SDL_AudioDeviceID id() const { return id_; }

private:
    SDL_AudioDeviceID id_ = 0;
};

PixelColours window_colours(const SDL_PixelFormat* format) {
    return pixel_colours([format](Rgb c) { return SDL_MapRGB(format, c.r, c.g, c.b); });
}

// The frame is kept as a surface in the window's colours; each present
// converts and copies to the window only the box that was drawn on, scaled,
// so that a step that draws one line sends a strip of pixels, not the whole
// picture.
class WindowBackend final : public Backend {
public:
    explicit WindowBackend(const WindowOptions& options) : fixed_scale_(options.scale) {
        if (!video_) fail_no_display();
        SDL_StopTextInput();  // keys come from key-down events; no input method between
        if (!shows_anything()) throw NoDisplay{"cannot open a window: no display was found"};
        if (fixed_scale_) fixed_scale_ = scale_that_fits(fixed_scale_);
        const int scale = fixed_scale_ ? fixed_scale_ : initial_scale();
        window_.reset(SDL_CreateWindow("soridora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                       kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) fail_no_display();
        set_icon(options.icon);
        // The picture in the window's own pixel format, so that scaling it is a plain stretch.
        const SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        const Uint32 format = target && target->format->BytesPerPixel == 4 ? target->format->format
                                                                           : Uint32{SDL_PIXELFORMAT_ARGB8888};
        picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, format));
        if (!picture_) throw std::runtime_error(std::string("cannot make the picture: ") + SDL_GetError());
        colours_ = window_colours(picture_->format);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
        open_audio();
    }

    void gather_events(EventSink& sink) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, sink);
    }

    // SDL counts its timeout in whole milliseconds: rounded up, so that a
    // wait never ends before its time and is then repeated.
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        SDL_Event event;
        const bool arrived =
            timeout ? SDL_WaitEventTimeout(&event, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count()))
                    : SDL_WaitEvent(&event);
        if (arrived) handle(event, sink);
        gather_events(sink);
    }

    void present(const IndexedImage& frame, const Box& changed) override {
        auto* pixels = static_cast<Uint8*>(picture_->pixels) + changed.top * picture_->pitch + changed.left * 4;
        to_pixels(frame, changed, colours_, reinterpret_cast<std::uint32_t*>(pixels), picture_->pitch / 4);
        for (int y = changed.top; y < changed.bottom; ++y) {
            const std::size_t at = std::size_t(y) * frame.width + changed.left;
            std::memcpy(&shown_.pixels[at], &frame.pixels[at], changed.width());
        }
        show(SDL_Rect{changed.left, changed.top, changed.width(), changed.height()});
    }

    std::chrono::nanoseconds frame_interval() const override { return frame_interval_; }

    void beep() override {
        if (!audio_.id()) return;
        SDL_ClearQueuedAudio(audio_.id());
        SDL_QueueAudio(audio_.id(), beep_.data(), static_cast<Uint32>(beep_.size() * sizeof beep_[0]));
    }

private:
    [[noreturn]] static void fail_no_display() {
        throw NoDisplay{std::string("cannot open a window: ") + SDL_GetError()};
    }

    // Without a display SDL falls back to drivers that show nothing; those
    // count only when asked for by name (SDL_VIDEODRIVER).
    static bool shows_anything() {
        const std::string driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        return (driver != "offscreen" && driver != "dummy") || (asked && driver == asked);
    }

    // Twice the picture's size, and twice that again on a display of twice
    // the usual density, as far as the display's usable area holds it.
    static int initial_scale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        float dpi = 0;
        const int density = SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 ? std::max(1, int(std::lround(dpi / 96))) : 1;
        return largest_fitting(2 * density, usable);
    }

    static int largest_fitting(int scale, const SDL_Rect& usable) {
        while (scale > 1 && (usable.w < scale * kScreenWidth || usable.h < scale * kScreenHeight)) --scale;
        return scale;
    }

    // A scale asked for that the display cannot hold comes down to one it can.
    static int scale_that_fits(int wanted) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
        const int scale = largest_fitting(wanted, usable);
        if (scale < wanted)
            std::fprintf(stderr, "soridora: --scale %d does not fit the display's %d x %d; using --scale %d\n", wanted,
                         usable.w, usable.h, scale);
        return scale;
    }

    void set_icon(const IndexedImage& icon) {
        const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        to_pixels(icon, {0, 0, icon.width, icon.height}, window_colours(surface->format),
                  static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
        SDL_SetWindowIcon(window_.get(), surface.get());
    }

    static void report_no_sound() {
        std::fprintf(stderr, "soridora: no sound device (%s); the beep stays silent\n", SDL_GetError());
    }

    void open_audio() {
        snd_lib_error_set_handler(quiet_alsa);
        if (!audio_subsystem_.emplace(SDL_INIT_AUDIO)) return report_no_sound();
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        SDL_AudioSpec got;
        audio_ = AudioDevice(SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0));
        if (!audio_.id()) return report_no_sound();
        beep_ = beep::samples(got.freq);
        SDL_PauseAudioDevice(audio_.id(), 0);
    }

    void handle(const SDL_Event& event, EventSink& sink) {
        switch (event.type) {
            case SDL_QUIT: sink.close_requested(); break;
            case SDL_KEYDOWN:
                if (kept_for_the_window(event.key)) break;
                if (const auto key = host_key(event.key.keysym.sym, event.key.keysym.mod)) sink.key_pressed(*key);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) sink.close_requested();
                else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    show(std::nullopt);
                break;
            default: break;
        }
    }

    // Alt+Enter and F12 act on the window and never reach the program.
    bool kept_for_the_window(const SDL_KeyboardEvent& key) {
        const SDL_Keycode code = key.keysym.sym;
        if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
            if (!key.repeat) toggle_fullscreen();
            return true;
        }
        if (code == SDLK_F12) {
            if (!key.repeat) save_picture();
            return true;
        }
        return false;
    }

    // Desktop fullscreen: the display keeps its mode, the picture is scaled up.
    void toggle_fullscreen() {
        const bool fullscreen = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        show(std::nullopt);
    }

    // The picture as shown, in the user's pictures folder.
    void save_picture() const {
        try {
            const auto path = save_snapshot(shown_, pictures_folder(std::getenv), std::time(nullptr));
            std::fprintf(stderr, "soridora: saved the picture as %s\n", path.c_str());
        } catch (const FileError& error) {
            std::fprintf(stderr, "soridora: %s\n", error.what());
        }
    }

    // Copies a part of the picture (all of it, on black, when none is named)
    // to the window at the largest whole scale that fits, centred.
    void show(std::optional<SDL_Rect> part) {
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        if (!target) return;
        const int scale = fixed_scale_ ? fixed_scale_
                                       : std::max(1, std::min(target->w / kScreenWidth, target->h / kScreenHeight));
        const int left = (target->w - kScreenWidth * scale) / 2, top = (target->h - kScreenHeight * scale) / 2;
        SDL_Rect source = part.value_or(SDL_Rect{0, 0, kScreenWidth, kScreenHeight});
        SDL_Rect scaled{left + source.x * scale, top + source.y * scale, source.w * scale, source.h * scale};
        if (!part) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_BlitScaled(picture_.get(), &source, target, &scaled);
        if (part) SDL_UpdateWindowSurfaceRects(window_.get(), &scaled, 1);
        else SDL_UpdateWindowSurface(window_.get());
    }

    // The window's own framebuffer (X11 shared memory and the like), not one
    // behind a GL renderer, which without a GPU runs on many CPU threads.
    // Set before the video subsystem starts.
    const bool software_framebuffer_ = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Termination signals close the window as its close button does, all
    // four of them; SDL's own handling, of two, stays off.
    const bool own_signals_ = SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Subsystem video_{SDL_INIT_VIDEO};
    SignalWatch close_on_signal_{[] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }};
    int fixed_scale_;
    WindowHandle window_;
    SurfaceHandle picture_;
    PixelColours colours_{};
    IndexedImage shown_;
    std::optional<Subsystem> audio_subsystem_;
    AudioDevice audio_;
    std::vector<Sint16> beep_;
    std::chrono::nanoseconds frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / 60);
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<WindowBackend>(options); }

}  // namespace soridora
