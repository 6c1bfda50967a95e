#include "display_input.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace soridora {

DisplayInput::DisplayInput(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    woken_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (woken_ < 0) return;
    display_ = info.info.x11.display;
    descriptor_ = ConnectionNumber(info.info.x11.display);
    SDL_AddEventWatch(on_event, this);
}

DisplayInput::~DisplayInput() {
    if (woken_ < 0) return;
    SDL_DelEventWatch(on_event, this);
    ::close(woken_);
}

int DisplayInput::on_event(void* input, SDL_Event*) {
    auto* self = static_cast<DisplayInput*>(input);
    if (self->waiting_) self->wake();
    return 0;
}

// Events come from the X connection, or were read from it already into
// Xlib's queue.
bool DisplayInput::pending() {
    if (!display_) return true;
    if (XQLength(static_cast<Display*>(display_)) > 0) return true;
    pollfd readable{descriptor_, POLLIN, 0};
    return ::poll(&readable, 1, 0) != 0;
}

// An event that comes between the look at SDL's queue and the poll finds
// `waiting_` set, and its wake-up ends the poll at once.
bool DisplayInput::wait(std::optional<std::chrono::nanoseconds> timeout) {
    if (!display_) return false;
    Display* display = static_cast<Display*>(display_);
    XFlush(display);  // what the window asked of the display goes before it sleeps
    waiting_ = true;
    if (XQLength(display) == 0 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
        pollfd ready[] = {{descriptor_, POLLIN, 0}, {woken_, POLLIN, 0}};
        const int milliseconds =
            timeout ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count()) : -1;
        while (::poll(ready, 2, milliseconds) < 0 && errno == EINTR) {}
    }
    waiting_ = false;
    // SDL tells its watchers of an event just before it queues it: where the
    // event is not in the queue yet, the thread pushing it is about to.
    std::uint64_t count = 0;
    if (::read(woken_, &count, sizeof count) == sizeof count &&
        SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0)
        SDL_Delay(1);
    return true;
}

void DisplayInput::wake() {
    const std::uint64_t one = 1;
    if (woken_ >= 0 && ::write(woken_, &one, sizeof one) < 0) {
        // the counter is full: a wake-up is on its way already
    }
}

}  // namespace soridora
