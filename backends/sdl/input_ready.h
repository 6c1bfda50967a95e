// Whether the display has anything for the window, asked without a call to
// the display: SDL's own poll asks the display server each time, a system
// call or two, and a paced animation polls many times a frame.
#pragma once

#include <SDL.h>

namespace soridora {

class InputReady {
public:
    explicit InputReady(SDL_Window* window);
    // True when the display may have events that SDL has not yet taken in.
    bool operator()() const;

private:
    int descriptor_ = -1;        // the X connection, or none where the display is not X
    const void* display_ = nullptr;
};

}  // namespace soridora
