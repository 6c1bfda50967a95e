// The picture in the window: the 640 x 400 frame kept in the window's own
// pixel format, and each changed box of it scaled sharply (sharp_scale.h)
// into the window, filling it or at a fixed whole factor, centred on black;
// the window's marks (labels.h) over its top left corner.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "image.h"
#include "sdl_handles.h"
#include "sharp_scale.h"
#include "surface_presenter.h"

namespace soridora {

// What the window marks in its corner: the pause, a notice (a file's name)
// and a recording in progress.
struct Marks {
    bool paused = false;
    std::string notice;  // Shift-JIS; empty for none
    bool recording = false;
    bool operator==(const Marks&) const = default;
};

class WindowPicture {
public:
    // Throws std::runtime_error where the picture cannot be made.
    WindowPicture(SDL_Window* window, int fixed_scale);

    // Shows the part `changed` of `frame`, and the rest of the window with
    // it where `whole` (the window was exposed or resized).
    void present(const IndexedImage& frame, const Box& changed, bool whole = false);
    // Draws the whole window again (exposed, resized, fullscreen).
    void redraw() { show(std::nullopt); }
    void mark(const Marks& marks);

    // The picture shown, in the screen's colours (the marks left out).
    IndexedImage shown() const;

    // The picture pixel under a point of the window, counted in the
    // window's points (which a high-density display makes several pixels).
    std::optional<std::pair<int, int>> to_picture(int x, int y) const;

private:
    void show(std::optional<Box> part);
    void relabel();
    SDL_Surface* canvas(SDL_Surface* target);
    void fill_margins(SDL_Surface* canvas) const;

    SDL_Window* window_;
    SurfacePresenter presenter_;
    int fixed_scale_;
    SurfaceHandle picture_;
    SurfaceHandle staging_;
    PixelColours colours_{};
    Placement placement_;
    std::optional<SharpScaler> scaler_;
    int target_width_ = 0, target_height_ = 0;
    Marks marks_;
    SDL_Rect label_{};  // where the marks shown stand, or nothing
};

}  // namespace soridora
