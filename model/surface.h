// The 640 x 400 graphics surface and its rasterizers.  Coordinates arrive as
// singles; every pixel that falls outside the surface is dropped.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "image.h"

namespace soridora {

class Font;

class Surface {
public:
    void clear();
    void pset(int x, int y, std::uint8_t colour);
    void pset(float x, float y, std::uint8_t colour);
    void line(float x1, float y1, float x2, float y2, std::uint8_t colour);
    // Arc of the ellipse centred (x, y) with horizontal radius r and vertical
    // radius r * ratio, from `start` to `end` in fractions of a turn,
    // counterclockwise as seen from the right end of the horizontal axis.
    void arc(float x, float y, float r, float ratio, float start, float end, std::uint8_t colour);
    // Shift-JIS text with its top left at (x, y), each glyph pixel drawn as a
    // magnification x magnification block; the rest is left as it was.
    void text(float x, float y, int magnification, std::uint8_t colour, std::string_view sjis, const Font& font);

    const IndexedImage& image() const { return image_; }
    // The pixels drawn on since the last take_damage, as one box.
    Box take_damage() { return std::exchange(damage_, Box{}); }

private:
    // A point of an ellipse's outline, from its centre, with its angle in
    // fractions of a turn.
    struct OutlinePoint {
        int dx, dy;
        double fraction;
    };
    // The outline of the ellipse of these radii, in the order it is drawn;
    // kept for the latest radii, since the animations draw one ellipse again
    // and again at other places.
    const std::vector<OutlinePoint>& outline(long rx, long ry);

    IndexedImage image_;
    Box damage_ = kWholeScreen;
    long outline_rx_ = -1, outline_ry_ = -1;
    std::vector<OutlinePoint> outline_;
};

}  // namespace soridora
