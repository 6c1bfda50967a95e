// The window's pixels and how they reach the display.  SDL's own update
// waits for the X server to answer each time: a round trip, and a wake-up
// of the thread for its reply, at every changed frame.  On X the window
// keeps its pixels itself in memory that it shares with the server
// (MIT-SHM), where the server takes it: a changed rectangle goes as one
// short request naming it, and nothing is copied on the way.  Where the
// server does not share memory (a display on another machine), the
// rectangles' pixels go in the requests themselves (XPutImage) from SDL's
// surface, where the display keeps them as they are (32 bits, the same
// masks).  Either is only flushed, never waited for.  Elsewhere SDL's
// surface and update show them.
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

    // The window's pixels, at its present size; none where it has none.
    SDL_Surface* surface();
    // Shows the rectangles `rects` of `surface`, the latest surface().
    void show(SDL_Surface* surface, const SDL_Rect* rects, int count);

private:
    struct X11;
    struct Shared;
    std::unique_ptr<Shared> shared_image(int width, int height) const;
    bool put_on_x11(SDL_Surface* surface, const SDL_Rect* rects, int count);

    SDL_Window* window_;
    std::unique_ptr<X11> x11_;  // none where the display is not X or keeps its pixels otherwise
    std::unique_ptr<Shared> shared_;  // the pixels shared with the X server, at the window's size
};

}  // namespace soridora
