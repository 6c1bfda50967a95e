// Pictures as SVG, for print and slides at any size: the program's lines,
// arcs and points as strokes in a look's colours, its symbols and the text
// grid as text in Japanese at the grid's places, over a viewBox of the
// screen's 640 x 400 pixels.  Drawn at that size, it shows what the PNG
// shows, but for the smoothing of its edges and the font of its text.
#pragma once

#include <string>
#include <vector>

#include "look.h"
#include "recorder.h"
#include "text_grid.h"

namespace soridora {

// Keeps the screen as the operations that made it: the graphics drawn
// since the latest clear, in order, and the text grid.
class VectorPicture final : public Recorder {
public:
    void frame(const RecordedFrame&) override {}
    void key_wait(std::chrono::nanoseconds) override {}
    void operation(const ScreenOperation& operation) override;

    // The screen as it is now, in `look`, `zoom` times the screen's size.
    std::string svg(const Look& look, int zoom = 1) const;

private:
    struct Shape {
        ScreenOperation::Kind kind;
        float x, y, x2, y2, radius, ratio, start, end;
        int magnification;
        std::uint8_t colour;
        std::string text;  // a symbol's, in Shift-JIS
    };
    std::vector<Shape> shapes_;
    TextGrid text_;
};

// The SVG's name beside a PNG: NAME.svg for NAME.png, PATH.svg for another.
std::string svg_beside(const std::string& png);

}  // namespace soridora
