#include "screen/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "screen/pending_file.h"
#include "screen/snapshot.h"

namespace soridora {
namespace {

std::optional<HostKey> host_key(const SDL_Keysym& keysym) {
    using Kind = HostKey::Kind;
    const SDL_Keycode code = keysym.sym;
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return HostKey{Kind::Enter};
        case SDLK_UP: return HostKey{Kind::Up};
        case SDLK_DOWN: return HostKey{Kind::Down};
        case SDLK_LEFT: return HostKey{Kind::Left};
        case SDLK_RIGHT: return HostKey{Kind::Right};
        case SDLK_ESCAPE: return HostKey{Kind::Escape};
        case SDLK_SPACE: return HostKey{Kind::Space};
        default: break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) return HostKey{Kind::Function, 0, int(code - SDLK_F1) + 1};
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return HostKey{Kind::Character, char('1' + (code - SDLK_KP_1))};
    if (code == SDLK_KP_0) return HostKey{Kind::Character, '0'};
    if (code > ' ' && code < 0x7F) {
        char character = static_cast<char>(code);
        const bool upper = ((keysym.mod & KMOD_SHIFT) != 0) != ((keysym.mod & KMOD_CAPS) != 0);
        if (upper && character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
        return HostKey{Kind::Character, character};
    }
    return std::nullopt;  // modifiers alone and keys without a character
}

// The frame is kept as a surface in the window's colours; each present
// converts and copies to the window only the rectangle that changed since the
// last one, scaled, so that a step that draws one line sends a strip of
// pixels, not the whole picture.
class WindowBackend final : public Backend {
public:
    WindowBackend(const HostOptions& options, const IndexedImage& icon) : fixed_scale_(options.scale) {
        // The window's own framebuffer (X11 shared memory and the like), not one
        // behind a GL renderer, which without a GPU runs on many CPU threads.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) fail_no_display();
        SDL_StopTextInput();  // keys come from key-down events; no input method between
        if (!shows_anything()) {
            SDL_Quit();
            throw NoDisplay{"cannot open a window: no display was found"};
        }
        const int scale = fixed_scale_ ? fixed_scale_ : initial_scale();
        window_ = SDL_CreateWindow("soridora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                   kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) fail_no_display();
        set_icon(icon);
        // The picture in the window's own pixel format, so that scaling it is a plain stretch.
        const SDL_Surface* target = SDL_GetWindowSurface(window_);
        const Uint32 format = target && target->format->BytesPerPixel == 4 ? target->format->format
                                                                           : Uint32{SDL_PIXELFORMAT_ARGB8888};
        picture_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, format);
        if (!picture_) throw std::runtime_error(std::string("cannot make the picture: ") + SDL_GetError());
        for (int i = 0; i < 16; ++i) colours_[i] = SDL_MapRGB(picture_->format, kPalette[i].r, kPalette[i].g, kPalette[i].b);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
        open_audio();
    }

    ~WindowBackend() override {
        if (audio_) SDL_CloseAudioDevice(audio_);
        if (picture_) SDL_FreeSurface(picture_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void gather_events(EventSink& sink) override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event, sink);
    }

    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        SDL_Event event;
        if (!timeout) {
            if (SDL_WaitEvent(&event)) handle(event, sink);
        } else if (*timeout < std::chrono::milliseconds(1)) {
            std::this_thread::sleep_for(*timeout);
        } else if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout->count() / 1'000'000))) {
            handle(event, sink);
        }
        gather_events(sink);
    }

    void present(const IndexedImage& frame) override {
        const SDL_Rect changed = changed_rect(frame);
        if (changed.w == 0) return;
        for (int y = changed.y; y < changed.y + changed.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture_->pixels) + y * picture_->pitch);
            for (int x = changed.x; x < changed.x + changed.w; ++x) row[x] = colours_[frame.at(x, y) & 15];
        }
        shown_ = frame;
        show(changed);
    }

    bool wants_frames() const override { return true; }
    std::chrono::nanoseconds frame_interval() const override { return frame_interval_; }
    bool polls_cheaply() const override { return false; }

    void beep() override {
        if (!audio_) return;
        SDL_ClearQueuedAudio(audio_);
        SDL_QueueAudio(audio_, beep_.data(), static_cast<Uint32>(beep_.size() * sizeof beep_[0]));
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
        int scale = 2 * density;
        while (scale > 1 && (usable.w < scale * kScreenWidth || usable.h < scale * kScreenHeight)) --scale;
        return scale;
    }

    void set_icon(const IndexedImage& icon) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        auto* pixels = static_cast<Uint32*>(surface->pixels);
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                const Rgb colour = kPalette[icon.at(x, y) & 15];
                pixels[y * surface->pitch / 4 + x] = SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
            }
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
    }

    static void report_no_sound() {
        std::fprintf(stderr, "soridora: no sound device (%s); the beep stays silent\n", SDL_GetError());
    }

    void open_audio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return report_no_sound();
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        SDL_AudioSpec got;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (!audio_) return report_no_sound();
        // 0.1 s of a 2 kHz tone, faded in and out over 5 ms to avoid clicks.
        const int count = got.freq / 10, fade = got.freq / 200;
        beep_.resize(count);
        for (int i = 0; i < count; ++i) {
            const double envelope = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
            beep_[i] = static_cast<Sint16>(8000 * envelope * std::sin(2 * std::numbers::pi * 2000 * i / got.freq));
        }
        SDL_PauseAudioDevice(audio_, 0);
    }

    void handle(const SDL_Event& event, EventSink& sink) {
        switch (event.type) {
            case SDL_QUIT: sink.close_requested(); break;
            case SDL_KEYDOWN:
                if (kept_for_the_window(event.key)) break;
                if (const auto key = host_key(event.key.keysym)) sink.key_pressed(*key);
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
        const bool fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        show(std::nullopt);
    }

    // The picture as shown, in the user's pictures folder.
    void save_picture() const {
        try {
            const auto path = save_snapshot(shown_, pictures_folder(std::getenv), std::time(nullptr));
            std::fprintf(stderr, "soridora: saved the picture as %s\n", path.c_str());
        } catch (const FileError& error) {
            std::fprintf(stderr, "soridora: %s\n", error.message.c_str());
        }
    }

    // The bounding box of the pixels that differ from the picture shown.
    SDL_Rect changed_rect(const IndexedImage& frame) const {
        int top = frame.height, bottom = -1, left = frame.width, right = -1;
        for (int y = 0; y < frame.height; ++y) {
            const std::uint8_t* now = &frame.pixels[y * frame.width];
            const std::uint8_t* was = &shown_.pixels[y * frame.width];
            if (std::memcmp(now, was, frame.width) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            int x = 0;
            while (now[x] == was[x]) ++x;
            left = std::min(left, x);
            x = frame.width - 1;
            while (now[x] == was[x]) --x;
            right = std::max(right, x);
        }
        if (bottom < 0) return {0, 0, 0, 0};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // Copies a part of the picture (all of it, on black, when none is named)
    // to the window at the largest whole scale that fits, centred.
    void show(std::optional<SDL_Rect> part) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target) return;
        const int scale = fixed_scale_ ? fixed_scale_
                                       : std::max(1, std::min(target->w / kScreenWidth, target->h / kScreenHeight));
        const int left = (target->w - kScreenWidth * scale) / 2, top = (target->h - kScreenHeight * scale) / 2;
        SDL_Rect source = part.value_or(SDL_Rect{0, 0, kScreenWidth, kScreenHeight});
        SDL_Rect scaled{left + source.x * scale, top + source.y * scale, source.w * scale, source.h * scale};
        if (!part) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        SDL_BlitScaled(picture_, &source, target, &scaled);
        if (part) SDL_UpdateWindowSurfaceRects(window_, &scaled, 1);
        else SDL_UpdateWindowSurface(window_);
    }

    int fixed_scale_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* picture_ = nullptr;
    Uint32 colours_[16]{};
    IndexedImage shown_;
    SDL_AudioDeviceID audio_ = 0;
    std::vector<Sint16> beep_;
    std::chrono::nanoseconds frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / 60);
};

}  // namespace

std::unique_ptr<Backend> open_window(const HostOptions& options, const IndexedImage& icon) {
    return std::make_unique<WindowBackend>(options, icon);
}

}  // namespace soridora
