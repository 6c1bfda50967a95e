#include "display_input.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace soridora {

DisplayInput::DisplayInput(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    woken_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (woken_ < 0) return;
    display_ = info.info.x11.display;
    descriptor_ = ConnectionNumber(info.info.x11.display);
}

DisplayInput::~DisplayInput() {
    if (woken_ >= 0) ::close(woken_);
}

// Woken only once the event is in the queue: a wait that looked at the
// queue before then is in its poll, or about to be, and the wake-up ends it.
void DisplayInput::push(SDL_Event& event) {
    SDL_PushEvent(&event);
    const std::uint64_t one = 1;
    if (woken_ >= 0 && ::write(woken_, &one, sizeof one) < 0) {
        // the counter is full: a wake-up is on its way already
    }
}

// Events come from the X connection, or were read from it already into
// Xlib's queue.
bool DisplayInput::pending() {
    if (!display_) return true;
    if (XQLength(static_cast<Display*>(display_)) > 0) return true;
    if (std::exchange(looked_, false)) return readable_;  // as the wait just found it
    pollfd readable{descriptor_, POLLIN, 0};
    return ::poll(&readable, 1, 0) != 0;
}

bool DisplayInput::wait(std::optional<std::chrono::nanoseconds> timeout) {
    if (!display_) return false;
    Display* display = static_cast<Display*>(display_);
    XFlush(display);  // what the window asked of the display goes before it sleeps
    bool woken = false;
    if (XQLength(display) == 0 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
        pollfd ready[] = {{descriptor_, POLLIN, 0}, {woken_, POLLIN, 0}};
        const int milliseconds =
            timeout ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count()) : -1;
        int result = 0;
        while ((result = ::poll(ready, 2, milliseconds)) < 0 && errno == EINTR) {}
        looked_ = result >= 0;
        readable_ = ready[0].revents != 0;
        woken = ready[1].revents != 0;
    }
    // The wake-up taken, so that the next wait sleeps.
    std::uint64_t count = 0;
    if (woken && ::read(woken_, &count, sizeof count) < 0) {
        // none was there after all: nothing to take
    }
    return true;
}

}  // namespace soridora
