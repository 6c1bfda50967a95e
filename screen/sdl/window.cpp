#include "screen/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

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

class WindowBackend final : public Backend {
public:
    explicit WindowBackend(const HostOptions& options) : fixed_scale_(options.scale) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay{std::string("cannot open a window: ") + SDL_GetError()};
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        const int scale = fixed_scale_ ? fixed_scale_ : initial_scale();
        window_ = SDL_CreateWindow("soridora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                   kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) fail_no_display();
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) fail_no_display();
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
        if (!texture_) fail_no_display();
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
        open_audio();
    }

    ~WindowBackend() override {
        if (audio_) SDL_CloseAudioDevice(audio_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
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
        frame_ = frame;
        draw();
    }

    bool wants_frames() const override { return true; }
    std::chrono::nanoseconds frame_interval() const override { return frame_interval_; }

    void beep() override {
        if (!audio_) return;
        SDL_ClearQueuedAudio(audio_);
        SDL_QueueAudio(audio_, beep_.data(), static_cast<Uint32>(beep_.size() * sizeof beep_[0]));
    }

private:
    [[noreturn]] void fail_no_display() {
        throw NoDisplay{std::string("cannot open a window: ") + SDL_GetError()};
    }

    // Twice the picture's size where the display's usable area holds it.
    static int initial_scale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        return usable.w >= 2 * kScreenWidth && usable.h >= 2 * kScreenHeight ? 2 : 1;
    }

    void open_audio() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the beep stays silent
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        SDL_AudioSpec got;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (!audio_) return;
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
                if (const auto key = host_key(event.key.keysym)) sink.key_pressed(*key);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) sink.close_requested();
                else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    draw();
                break;
            default: break;
        }
    }

    // Converts the latest frame to the palette's colours and shows it at the
    // largest whole scale that fits the window's pixels, centred on black.
    void draw() {
        void* pixels;
        int pitch;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
        for (int y = 0; y < kScreenHeight; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
            for (int x = 0; x < kScreenWidth; ++x) {
                const Rgb& c = kPalette[frame_.at(x, y) & 15];
                row[x] = 0xFF000000u | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
            }
        }
        SDL_UnlockTexture(texture_);
        int width, height;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        const int scale = fixed_scale_ ? fixed_scale_ : std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
        const SDL_Rect target{(width - kScreenWidth * scale) / 2, (height - kScreenHeight * scale) / 2,
                              kScreenWidth * scale, kScreenHeight * scale};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
    }

    int fixed_scale_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    std::vector<Sint16> beep_;
    std::chrono::nanoseconds frame_interval_ = std::chrono::nanoseconds(1'000'000'000 / 60);
    IndexedImage frame_;
};

}  // namespace

std::unique_ptr<Backend> open_window(const HostOptions& options) { return std::make_unique<WindowBackend>(options); }

}  // namespace soridora
