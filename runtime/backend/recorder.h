// What records a run as it goes (moving pictures, stage pictures): frames
// with the program's nominal time, and the moments it waits for a key.
// Recorders get frames composed as a viewer would see them, and the
// graphics under the text, for pictures that leave the text out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "image.h"

namespace soridora {

struct RecordedFrame {
    const IndexedImage& picture;   // text over graphics, as shown
    const IndexedImage& graphics;  // the graphics alone
    Box changed;                   // what may differ from the frame before
    std::chrono::nanoseconds at;   // the program's nominal time
};

// A screen operation as the program called it, for recorders that keep what
// a picture is made of rather than its pixels: the graphics' points, lines,
// arcs and symbols, and the text's cursor and prints.
struct ScreenOperation {
    enum class Kind { Clear, Point, Line, Arc, Symbol, Locate, Print };
    Kind kind = Kind::Clear;
    float x = 0, y = 0;    // a point, a line's first end, an arc's centre, a symbol's top left; Locate's column and row
    float x2 = 0, y2 = 0;  // a line's other end
    float radius = 0, ratio = 1, start = 0, end = 1;  // an arc
    int magnification = 1;                            // a symbol
    std::uint8_t colour = 0;
    std::uint8_t attribute = 0;  // a print's
    bool end_line = false;       // a print that ends its line
    std::string_view text;       // a symbol's or a print's, in Shift-JIS

    static ScreenOperation clear() { return with(Kind::Clear); }
    static ScreenOperation point(float x, float y, std::uint8_t colour) {
        ScreenOperation op = with(Kind::Point);
        op.x = x, op.y = y, op.colour = colour;
        return op;
    }
    static ScreenOperation line(float x1, float y1, float x2, float y2, std::uint8_t colour) {
        ScreenOperation op = point(x1, y1, colour);
        op.kind = Kind::Line, op.x2 = x2, op.y2 = y2;
        return op;
    }
    static ScreenOperation arc(float x, float y, float radius, float ratio, float start, float end, std::uint8_t colour) {
        ScreenOperation op = point(x, y, colour);
        op.kind = Kind::Arc, op.radius = radius, op.ratio = ratio, op.start = start, op.end = end;
        return op;
    }
    static ScreenOperation symbol(float x, float y, int magnification, std::uint8_t colour, std::string_view text) {
        ScreenOperation op = point(x, y, colour);
        op.kind = Kind::Symbol, op.magnification = magnification, op.text = text;
        return op;
    }
    static ScreenOperation locate(int column, int row) {
        ScreenOperation op = with(Kind::Locate);
        op.x = float(column), op.y = float(row);
        return op;
    }
    static ScreenOperation print(std::string_view text, std::uint8_t colour, std::uint8_t attribute, bool end_line) {
        ScreenOperation op = with(Kind::Print);
        op.text = text, op.colour = colour, op.attribute = attribute, op.end_line = end_line;
        return op;
    }

private:
    static ScreenOperation with(Kind kind) {
        ScreenOperation op;
        op.kind = kind;
        return op;
    }
};

class Recorder {
public:
    // A recorder that has just started takes the whole picture of its first frame.
    virtual void frame(const RecordedFrame& frame) = 0;
    // The program waits for a key at nominal time `at`, on the latest frame's picture.
    virtual void key_wait(std::chrono::nanoseconds at) = 0;
    // Every screen operation of the run, from its start (the keys typed to
    // reach a solid included), before the frame that shows it.
    virtual void operation(const ScreenOperation&) {}

protected:
    ~Recorder() = default;
};

}  // namespace soridora
