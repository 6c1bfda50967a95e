#include "window.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <libintl.h>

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
#include <utility>
#include <vector>

#include "beep.h"
#include "gif_file.h"
#include "pending_file.h"
#include "labels.h"
#include "sdl_keys.h"
#include "sharp_scale.h"
#include "signal_watch.h"
#include "snapshot.h"

namespace soridora {
namespace {

using Clock = std::chrono::steady_clock;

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
    // Video on the first driver that can show a window: never the drivers
    // that show nothing (offscreen, dummy, evdev) unless asked for by name
    // (SDL_VIDEODRIVER), and Wayland only where its runtime folder is set,
    // since libwayland prints a complaint of its own otherwise.
    static Subsystem video() {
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
    Subsystem(Subsystem&& other) noexcept : flags_(std::exchange(other.flags_, 0)) {}
    ~Subsystem() {
        if (flags_) SDL_QuitSubSystem(flags_);
    }
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;
    explicit operator bool() const { return flags_ != 0; }

private:
    Subsystem() : flags_(0) {}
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
// converts and scales into the window only the box that was drawn on, so
// that a step that draws one line sends a strip of pixels, not the whole
// picture.  The picture fills the window, sharp (sharp_scale.h), or stands at
// a fixed whole factor, centred.  While Shift+F12 records, the frames go to
// a GIF in the pictures folder too, with their nominal times.
class WindowBackend final : public Backend, private Recorder {
public:
    explicit WindowBackend(const WindowOptions& options) : fixed_scale_(options.scale) {
        if (!video_) fail_no_display();
        SDL_StopTextInput();  // keys come from key-down events; no input method between
        window_.reset(SDL_CreateWindow("ソリドーラ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                       kScreenHeight,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) fail_no_display();
        SDL_SetWindowMinimumSize(window_.get(), kScreenWidth, kScreenHeight);
        size_to_fit();
        // Asked once the window is up, so that the window manager takes it.
        if (options.fullscreen) SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
        set_icon(options.icon);
        // The picture in the window's own pixel format, so that scaling it only mixes bytes.
        const SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        const Uint32 format = target && target->format->BytesPerPixel == 4 ? target->format->format
                                                                           : Uint32{SDL_PIXELFORMAT_ARGB8888};
        picture_.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, format));
        if (!picture_) throw std::runtime_error(std::string(gettext("cannot make the picture: ")) + SDL_GetError());
        colours_ = window_colours(picture_->format);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
        open_audio();
    }

    // A recording still going when the window closes is kept.
    ~WindowBackend() override {
        if (recording_) stop_recording();
    }

    void gather_events(EventSink& sink) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, sink);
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
        SDL_Event event;
        const bool arrived =
            timeout ? SDL_WaitEventTimeout(&event, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count()))
                    : SDL_WaitEvent(&event);
        if (notice_until_ && Clock::now() >= *notice_until_) {
            notice_until_.reset();
            relabel();
        }
        if (!arrived) return;
        handle(event, sink);
        gather_events(sink);
    }

    void present(const IndexedImage& frame, const Box& changed) override {
        auto* pixels = static_cast<Uint8*>(picture_->pixels) + changed.top * picture_->pitch + changed.left * 4;
        to_pixels(frame, changed, colours_, reinterpret_cast<std::uint32_t*>(pixels), picture_->pitch / 4);
        for (int y = changed.top; y < changed.bottom; ++y) {
            const std::size_t at = std::size_t(y) * frame.width + changed.left;
            std::memcpy(&shown_.pixels[at], &frame.pixels[at], changed.width());
        }
        show(changed);
    }

    std::chrono::nanoseconds frame_interval() const override { return frame_interval_; }

    void show_paused(bool paused) override {
        paused_ = paused;
        relabel();
    }

    Recorder* recorder() override { return recording_ ? this : nullptr; }

    void beep() override {
        if (!audio_.id()) return;
        SDL_ClearQueuedAudio(audio_.id());
        SDL_QueueAudio(audio_.id(), beep_.data(), static_cast<Uint32>(beep_.size() * sizeof beep_[0]));
    }

private:
    [[noreturn]] static void fail_no_display() {
        throw NoDisplay{std::string(gettext("cannot open a window: ")) + SDL_GetError()};
    }

    // The largest whole factor of the picture whose window, with its frame,
    // the display's usable area holds; a fixed factor is kept where it fits,
    // and else brought down to that, with a word.
    void size_to_fit() {
        SDL_Rect usable;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0) top = kAssumedTitleBar;
        const int pixels_per_point = std::max(1, window_pixels() / kScreenWidth);
        const int fits = std::max(1, std::min((usable.w - left - right) * pixels_per_point / kScreenWidth,
                                              (usable.h - top - bottom) * pixels_per_point / kScreenHeight));
        int factor = fits;
        if (fixed_scale_ > fits) {
            std::fputs("soridora: ", stderr);
            std::fprintf(stderr, gettext("--scale %d does not fit the display's %d x %d; using --scale %d\n"),
                         fixed_scale_, usable.w, usable.h, fits);
            fixed_scale_ = fits;
        } else if (fixed_scale_) {
            factor = fixed_scale_;
        }
        SDL_SetWindowSize(window_.get(), kScreenWidth * factor / pixels_per_point, kScreenHeight * factor / pixels_per_point);
        SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }

    void set_icon(const IndexedImage& icon) {
        const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) return;
        to_pixels(icon, {0, 0, icon.width, icon.height}, window_colours(surface->format),
                  static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
        SDL_SetWindowIcon(window_.get(), surface.get());
    }

    static void report_no_sound() {
        std::fputs("soridora: ", stderr);
        std::fprintf(stderr, gettext("no sound device (%s); the beep stays silent\n"), SDL_GetError());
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
        if (!audio_.id()) {
            report_no_sound();
            audio_subsystem_.reset();  // its device watch would wake ten times a second for nothing
            return;
        }
        beep_ = beep::samples(got.freq);
        SDL_PauseAudioDevice(audio_.id(), 0);
    }

    void handle(const SDL_Event& event, EventSink& sink) {
        switch (event.type) {
            case SDL_QUIT: sink.close_requested(); break;
            case SDL_MOUSEBUTTONDOWN:  // touches come as the left button too
                if (event.button.button == SDL_BUTTON_LEFT) point_at(event.button.x, event.button.y, sink);
                break;
            case SDL_KEYDOWN:
                if (kept_for_the_window(event.key)) break;
                if (const auto key = host_key(event.key.keysym.sym, event.key.keysym.mod);
                    key && !(event.key.repeat && key->kind == HostKey::Kind::Pause))
                    sink.key_pressed(*key);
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

    // The window's width in pixels, which on a high-density display is more than its width in points.
    int window_pixels() const {
        int width = 0;
        SDL_GetWindowSizeInPixels(window_.get(), &width, nullptr);
        return width;
    }

    // A click or touch at a point of the window, as a point of the picture.
    void point_at(int x, int y, EventSink& sink) const {
        int points = 0;
        SDL_GetWindowSize(window_.get(), &points, nullptr);
        if (points <= 0) return;
        const int pixels = window_pixels();
        int picture_x = 0, picture_y = 0;
        if (placement_.to_picture(x * pixels / points, y * pixels / points, picture_x, picture_y))
            sink.pointer_pressed(picture_x, picture_y);
    }

    // Alt+Enter, F11 and F12 act on the window and never reach the program.
    bool kept_for_the_window(const SDL_KeyboardEvent& key) {
        const SDL_Keycode code = key.keysym.sym;
        if (((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) || code == SDLK_F11) {
            if (!key.repeat) toggle_fullscreen();
            return true;
        }
        if (code == SDLK_F12) {
            if (!key.repeat && (key.keysym.mod & KMOD_SHIFT)) toggle_recording();
            else if (!key.repeat) save_picture();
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

    // The picture as shown, in the user's pictures folder; its name shows
    // for two seconds.
    void save_picture() {
        try {
            announce_saved(gettext("saved the picture as %s\n"),
                           save_snapshot(shown_, pictures_folder(std::getenv), std::time(nullptr)));
        } catch (const FileError& error) {
            std::fprintf(stderr, "soridora: %s\n", error.what());
        }
    }

    // The name of a file saved shows in the terminal and, for two seconds, in the window.
    void announce_saved(const char* message, const std::filesystem::path& path) {
        std::fputs("soridora: ", stderr);
        std::fprintf(stderr, message, path.c_str());
        notice_ = std::string(window_texts::kSaved) + path.filename().string();
        notice_until_ = Clock::now() + std::chrono::seconds(2);
        relabel();
    }

    // A GIF in the pictures folder, named as the pictures are, from the
    // picture shown on; a red mark shows while it records.
    void toggle_recording() {
        if (recording_) return stop_recording();
        try {
            recording_.emplace(pictures_folder(std::getenv), std::time(nullptr));
            recording_->gif.start_from(shown_);
            std::fputs("soridora: ", stderr);
            std::fprintf(stderr, gettext("recording into the folder %s\n"), recording_->folder.c_str());
        } catch (const FileError& error) {
            std::fprintf(stderr, "soridora: %s\n", error.what());
        }
        show(std::nullopt);
    }

    void stop_recording() {
        try {
            finish_recording(recording_->gif, recording_->file);
            const auto path = commit_picture(recording_->file, recording_->folder, recording_->started, ".gif");
            recording_.reset();
            announce_saved(gettext("saved the recording as %s\n"), path);
        } catch (const FileError& error) {
            std::fprintf(stderr, "soridora: %s\n", error.what());
            recording_.reset();
            show(std::nullopt);
        }
    }

    void frame(const RecordedFrame& frame) override {
        recording_->gif.frame(frame);
        stop_if_failed();
    }
    void key_wait(std::chrono::nanoseconds at) override {
        recording_->gif.key_wait(at);
        stop_if_failed();
    }
    // A recording that cannot be written (a full disk) stops; the program goes on.
    void stop_if_failed() {
        if (!recording_->gif.failed()) return;
        std::fputs("soridora: ", stderr);
        std::fprintf(stderr, gettext("the recording into %s stopped: writing failed\n"), recording_->folder.c_str());
        recording_.reset();
        show(std::nullopt);
    }

    // Draws a part of the picture (all of it, on black, when none is named)
    // into the window: filling it, or at the fixed factor, centred.
    void show(std::optional<Box> part) {
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        if (!target) return;
        if (!part || !scaler_ || target->w != target_width_ || target->h != target_height_) {
            placement_ = place_picture(target->w, target->h, fixed_scale_);
            scaler_.emplace(placement_);
            target_width_ = target->w, target_height_ = target->h;
            part.reset();
        }
        SDL_Surface* canvas = target->format->BytesPerPixel == 4 ? target : staging(target);
        if (!part) SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
        const Box drawn = part ? scaler_->target_of(*part) : Box{0, 0, target->w, target->h};
        scaler_->draw(static_cast<const std::uint32_t*>(picture_->pixels), picture_->pitch / 4, part.value_or(kWholeScreen),
                      static_cast<std::uint32_t*>(canvas->pixels), canvas->pitch / 4);
        SDL_Rect rects[3] = {{drawn.left, drawn.top, drawn.width(), drawn.height()}};
        int count = 1;
        // Over the corner, in the margin beside the picture where there is one; the recording's mark below.
        const int scale = std::max(1, placement_.whole / 2);
        int top = 4 * scale;
        label_ = {};
        const std::string_view label = paused_ ? window_texts::kPaused : notice_until_ ? std::string_view(notice_) : "";
        if (!label.empty()) {
            rects[count] = draw_label(canvas, 4 * scale, top, scale, label);
            SDL_UnionRect(&label_, &rects[count], &label_);
            top += rects[count++].h + 2 * scale;
        }
        if (recording_) {
            rects[count] = draw_label(canvas, 4 * scale, top, scale, window_texts::kRecording, kRecordingRed);
            SDL_UnionRect(&label_, &rects[count++], &label_);
        }
        for (int i = 0; i < count; ++i) {
            if (canvas != target) SDL_BlitSurface(canvas, &rects[i], target, &rects[i]);
        }
        SDL_UpdateWindowSurfaceRects(window_.get(), rects, count);
    }

    // The label shown changed: what lay under the old one is drawn again, and the new one over it.
    void relabel() {
        SDL_Surface* target = SDL_GetWindowSurface(window_.get());
        if (!target || !scaler_ || label_.w == 0) return show(label_.w ? std::nullopt : std::optional<Box>(Box{}));
        SDL_Surface* canvas = target->format->BytesPerPixel == 4 ? target : staging(target);
        SDL_FillRect(canvas, &label_, SDL_MapRGB(canvas->format, 0, 0, 0));
        const Placement& p = placement_;
        const Box under{std::max(0, (label_.x - p.left) * kScreenWidth / p.width - 1),
                        std::max(0, (label_.y - p.top) * kScreenHeight / p.height - 1),
                        std::min(kScreenWidth, (label_.x + label_.w - p.left) * kScreenWidth / p.width + 2),
                        std::min(kScreenHeight, (label_.y + label_.h - p.top) * kScreenHeight / p.height + 2)};
        const SDL_Rect erased = label_;
        label_ = {};
        show(under);
        SDL_Rect copy = erased;
        if (canvas != target) SDL_BlitSurface(canvas, &copy, target, &copy);
        SDL_UpdateWindowSurfaceRects(window_.get(), &copy, 1);
    }

    // A window whose pixels are not 32 bits is drawn through a surface that is.
    SDL_Surface* staging(const SDL_Surface* target) {
        if (!staging_ || staging_->w != target->w || staging_->h != target->h)
            staging_.reset(SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, picture_->format->format));
        return staging_.get();
    }

    // The window's own framebuffer (X11 shared memory and the like), not one
    // behind a GL renderer, which without a GPU runs on many CPU threads.
    // Set before the video subsystem starts.
    const bool software_framebuffer_ = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Termination signals close the window as its close button does, all
    // four of them; SDL's own handling, of two, stays off.  Set before the
    // video subsystem starts.
    const bool own_signals_ = SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Subsystem video_ = Subsystem::video();
    SignalWatch close_on_signal_{[] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }};
    static constexpr int kAssumedTitleBar = 40;  // where the window manager does not say its frame
    static constexpr SDL_Color kRecordingRed{0xFF, 0x40, 0x40, 0xFF};
    int fixed_scale_;
    WindowHandle window_;
    SurfaceHandle picture_;
    SurfaceHandle staging_;
    Placement placement_;
    std::optional<SharpScaler> scaler_;
    int target_width_ = 0, target_height_ = 0;
    bool paused_ = false;
    SDL_Rect label_{};  // where the label shown stands, or nothing
    std::string notice_;
    std::optional<Clock::time_point> notice_until_;
    PixelColours colours_{};
    IndexedImage shown_;
    // A recording made under a temporary name in the pictures folder and
    // named, never over another file, when it stops.
    struct Recording {
        Recording(std::filesystem::path in, std::time_t when)
            : folder(std::move(in)), started(when), file(NewFileIn{folder}, "the recording"), gif(file.stream()) {}
        std::filesystem::path folder;
        std::time_t started;
        PendingFile file;
        GifRecording gif;
    };
    std::optional<Recording> recording_;
    std::optional<Subsystem> audio_subsystem_;
    AudioDevice audio_;
    std::vector<Sint16> beep_;
    std::chrono::nanoseconds frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / 60);
};

}  // namespace

std::unique_ptr<Backend> open_window(const WindowOptions& options) { return std::make_unique<WindowBackend>(options); }

}  // namespace soridora
