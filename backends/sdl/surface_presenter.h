// The window's surface put on the display.  SDL's own update waits for the
// X server to answer each time: a round trip, and a wake-up of the thread
// for its reply, at every changed frame.  On X the window puts the changed
// rectangles itself and only flushes them, where the display keeps the
// surface's pixels as they are (32 bits, the same masks); elsewhere SDL's
// update shows them.
#pragma once

#include <SDL.h>

#include <memory>

namespace soridora {

class SurfacePresenter {
public:
    explicit SurfacePresenter(SDL_Window* window);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    // Shows the rectangles `rects` of `surface`, the window's surface.
    void show(SDL_Surface* surface, const SDL_Rect* rects, int count);

private:
    struct X11;
    bool put_on_x11(SDL_Surface* surface, const SDL_Rect* rects, int count);

    SDL_Window* window_;
    std::unique_ptr<X11> x11_;  // none where the display is not X or keeps its pixels otherwise
};

}  // namespace soridora
