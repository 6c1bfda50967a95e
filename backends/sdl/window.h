// The window backend: one resizable SDL2 window.  It opens at the largest
// size of the picture's shape that fits the display with its frame, and
// shows the 640 x 400 picture filling it, sharp (sharp_scale.h), or at a
// fixed whole factor, centred on black.  Keys come from key-down events,
// clicks and touches as points of the picture; the beep sounds through
// SDL's audio (sound.h).  The window keeps a few keys for itself:
// Alt+Enter and F11 toggle fullscreen, F12 saves the picture, Shift+F12
// starts and stops a recording (capture.h).
#pragma once

#include <SDL_events.h>

#include <functional>
#include <memory>

#include "backend.h"
#include "image.h"

namespace soridora {

struct WindowOptions {
    int scale = 0;  // a fixed whole factor; 0: the largest size that the display holds
    IndexedImage icon;
    bool fullscreen = false;  // start on the whole screen
    // Reports a display that did not answer while the window was being
    // made, on a thread of its own; the program then ends with status 3.
    // Where none is given the window reports it itself.
    std::function<void(const NoDisplay&)> gave_up = {};
};

// Throws NoDisplay when no window can be opened.
std::unique_ptr<Backend> open_window(const WindowOptions& options);

// Puts `event` into the queue of the window that is up, from any thread, and
// ends its wait, as the display's own input would; false where none is up.
// SDL_PushEvent alone leaves a window asleep that waits on its display.
bool push_to_window(SDL_Event& event);

}  // namespace soridora
