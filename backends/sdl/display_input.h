// The display's input, asked for and waited on without SDL's own loop: SDL
// asks the display server each time it polls, a system call or two, and a
// paced animation polls many times a frame; its wait pumps the display once
// more on the way.  On X the window looks at the connection itself; on
// other displays it leaves both to SDL.
#pragma once

#include <SDL.h>

#include <chrono>
#include <optional>

namespace soridora {

class DisplayInput {
public:
    explicit DisplayInput(SDL_Window* window);
    ~DisplayInput();
    DisplayInput(const DisplayInput&) = delete;
    DisplayInput& operator=(const DisplayInput&) = delete;

    // True where the display may have input that SDL has not taken in yet;
    // right after a wait, as the wait found it, with no look of its own.
    bool pending();
    // Blocks until the display has input, an event comes by push() or the
    // timeout passes (none: however long it takes).  False where the window
    // cannot wait on the display itself: SDL's wait is to be used.
    bool wait(std::optional<std::chrono::nanoseconds> timeout);
    // Puts `event` into SDL's queue, from any thread, and ends a wait.
    void push(SDL_Event& event);

private:
    void* display_ = nullptr;  // the X connection, or none where the display is not X
    int descriptor_ = -1;      // its socket
    int woken_ = -1;           // an eventfd that wake() writes
    bool looked_ = false;      // the last wait looked at the socket, and pending() has not asked since
    bool readable_ = false;    // what that look found
};

}  // namespace soridora
