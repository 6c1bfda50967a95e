// The whole screen model: the graphics surface, the text grid over it and the
// current text colour and attribute.  It knows nothing of windows; compose()
// renders what a viewer sees as palette indices.
#pragma once

#include <cstdint>

#include "screen/font.h"
#include "screen/image.h"
#include "screen/surface.h"
#include "screen/text_grid.h"

namespace soridora {

class Screen {
public:
    Screen() : font_(Font::shinonome()) {}

    Surface& graphics() { return graphics_; }
    TextGrid& text() { return text_; }
    const Surface& graphics() const { return graphics_; }
    const TextGrid& text() const { return text_; }
    const Font& font() const { return font_; }

    // Text over graphics: an ordinary cell shows its glyph's pixels in its
    // colour and lets the graphics through elsewhere; a reverse cell is filled
    // with its colour and shows the glyph's pixels in colour 0.
    void compose(IndexedImage& frame) const;
    IndexedImage compose() const {
        IndexedImage frame;
        compose(frame);
        return frame;
    }

private:
    const Font& font_;
    Surface graphics_;
    TextGrid text_;
};

}  // namespace soridora
