// Owners of SDL's handles and subsystems.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>

namespace soridora {

struct SdlDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;

// A 32-bit surface of `width` x `height` in `format`, or none.
inline SurfaceHandle make_surface(int width, int height, Uint32 format) {
    return SurfaceHandle(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
}

// One of SDL's subsystems, started for the owner's lifetime.
class Subsystem {
public:
    explicit Subsystem(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    // Video on the first driver that can show a window (see the .cpp).
    static Subsystem video();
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

}  // namespace soridora
