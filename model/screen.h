// The whole screen model: the graphics surface and the text grid over it.  It
// knows nothing of windows; compose() renders what a viewer sees as palette
// indices, for the part that changed or for all of it.
#pragma once

#include <cstdint>

#include "font.h"
#include "image.h"
#include "surface.h"
#include "text_grid.h"

namespace soridora {

class Screen {
public:
    Screen() : font_(Font::shinonome()) {}

    Surface& graphics() { return graphics_; }
    TextGrid& text() { return text_; }
    const Surface& graphics() const { return graphics_; }
    const TextGrid& text() const { return text_; }
    const Font& font() const { return font_; }

    // The pixels that may look different since the last take_damage: what
    // the graphics drew and the cells the text changed.
    Box take_damage();

    // Text over graphics, within `box` of the frame (the rest of the frame is
    // left as it was): an ordinary cell shows its glyph's pixels in its
    // colour and lets the graphics through elsewhere; a reverse cell is
    // filled with its colour and shows the glyph's pixels in colour 0.
    void compose(IndexedImage& frame, const Box& box) const;
    IndexedImage compose() const {
        IndexedImage frame;
        compose(frame, kWholeScreen);
        return frame;
    }

private:
    const Font& font_;
    Surface graphics_;
    TextGrid text_;
};

}  // namespace soridora
