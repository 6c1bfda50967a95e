#include "input_ready.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace soridora {

InputReady::InputReady(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        display_ = info.info.x11.display;
        descriptor_ = ConnectionNumber(info.info.x11.display);
    }
}

// Events come from the X connection, or were read from it already into
// Xlib's queue; other displays are always asked.
bool InputReady::operator()() const {
    if (descriptor_ < 0) return true;
    if (QLength(static_cast<Display*>(const_cast<void*>(display_))) > 0) return true;
    pollfd readable{descriptor_, POLLIN, 0};
    return ::poll(&readable, 1, 0) != 0;
}

}  // namespace soridora
