// Owners of SDL's handles and subsystems, and SDL's reasons for a failure.
#pragma once

#include <SDL.h>
#include <libintl.h>

#include <memory>
#include <string>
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

// Why SDL's last call failed, for a message: SDL's own reason, which is
// English only, where the user reads English; where the catalogue has `own`
// (a reason in general words) in the user's language, that, so that no line
// is half in English.
inline std::string sdl_reason(const char* own) {
    const char* translated = gettext(own);
    return translated != own || !*SDL_GetError() ? translated : SDL_GetError();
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
