// The window backend: one resizable SDL2 window that shows the 640 x 400
// picture scaled by the largest whole factor that fits, centred on black;
// keys from key-down events; the beep through SDL's audio.  The window keeps
// a few keys for itself: Alt+Enter toggles fullscreen, F12 saves the
// picture, Shift+F12 starts and stops a recording.
#pragma once

#include <memory>

#include "backend.h"
#include "image.h"

namespace soridora {

struct WindowOptions {
    int scale = 0;  // a fixed whole factor; 0: the largest that the display allows, up to 2
    IndexedImage icon;
    bool fullscreen = false;  // start on the whole screen
};

// Throws NoDisplay when no window can be opened.
std::unique_ptr<Backend> open_window(const WindowOptions& options);

}  // namespace soridora
