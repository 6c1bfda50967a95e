/*
 * Keeps a vector copy of the screen and writes it as SVG. operation gathers what is drawn: a clear
 * empties everything, text goes to a grid of character cells, and other shapes are stored in
 * drawing order. svg then replays the shapes, joining neighbouring strokes of one colour, and lays
 * the text cells over them. It changes nothing stored, so it can be called at each stage while the
 * drawing goes on.
 */
#include "svg_file.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "charset.h"

namespace soridora {
namespace {

using Kind = ScreenOperation::Kind;

// The nearest pixel, as the surface rounds; the centre of that pixel.
long pixel(float v) { return std::lround(std::clamp(v, -float(1 << 20), float(1 << 20))); }
std::string centre(float v) { return std::to_string(pixel(v)) + ".5"; }

// The mask keeps the index within the 16 colours. "#rrggbb" and its terminator fill the 8 bytes
// exactly.
std::string colour(const Palette& palette, int index) {
    char text[8];
    const Rgb c = palette[index & 15];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

// A character of SVG text: XML's own characters escaped, control characters as blanks.
void append_xml_text(std::string& out, std::uint32_t scalar) {
    if (scalar == '&') out += "&amp;";
    else if (scalar == '<') out += "&lt;";
    else if (scalar == '>') out += "&gt;";
    else if (scalar < 0x20) out += ' ';
    else append_utf8(out, scalar);
}

// NaN or infinity would put words in the path data where numbers belong, so svg leaves out a shape
// with such a value.
bool finite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A text placed by its top left corner in cells of 8 x 16 pixels (times
// `magnification`), stretched to the cells it fills so that it keeps the
// grid whatever the font.
std::string text_element(long left, long top, int cells, int magnification, const std::string& fill,
                         const std::string& utf8) {
    // SVG places text by its baseline, hence the step down from the top: a top of 16 gives y =
    // 29.5 at magnification 1. Two cells at magnification 2 are 32 wide.
    return "<text x=\"" + std::to_string(left) + "\" y=\"" + number(top + 13.5 * magnification) + "\" font-size=\"" +
           std::to_string(16 * magnification) + "\" textLength=\"" + std::to_string(cells * 8 * magnification) +
           "\" fill=\"" + fill + "\">" + utf8 + "</text>\n";
}

}  // namespace

// A name without the ending keeps all of itself: "a.gif" becomes "a.gif.svg".
std::string svg_beside(const std::string& png) {
    return (png.ends_with(".png") ? png.substr(0, png.size() - 4) : png) + ".svg";
}

void VectorPicture::operation(const ScreenOperation& op) {
    switch (op.kind) {
        case Kind::Clear:
            shapes_.clear();
            text_.clear();
            return;
        case Kind::Locate:
            text_.locate(int(op.x), int(op.y));
            return;
        case Kind::Print:
            text_.print(op.text, op.colour, op.attribute);
            if (op.end_line) text_.end_line();
            return;
        default:
            // The text is copied into a string, so the shape does not lean on the operation's own
            // text.
            shapes_.push_back({op.kind, op.x, op.y, op.x2, op.y2, op.radius, op.ratio, op.start, op.end,
                               op.magnification, op.colour, std::string(op.text)});
    }
}

// The zoom changes only the outer width and height. The viewBox stays 640 x 400, so all
// coordinates below are in unzoomed pixels.
std::string VectorPicture::svg(const Look& look, int zoom) const {
    const Palette& palette = *look.palette;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" lang=\"ja\" viewBox=\"0 0 640 400\" width=\"" +
                      std::to_string(kScreenWidth * zoom) + "\" height=\"" + std::to_string(kScreenHeight * zoom) +
                      "\">\n<rect width=\"640\" height=\"400\" fill=\"" + colour(palette, 0) + "\"/>\n" +
                      "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\" font-family=\"'Noto Sans Mono CJK JP', "
                      "'Source Han Code JP', 'BIZ UDGothic', 'MS Gothic', 'Osaka-Mono', monospace\">\n";
    // Strokes of one colour in a row go in one path; the order is kept, for what later shapes draw over.
    std::string path, path_colour;
    // Must run before any other element is written and once after the last shape, or strokes would
    // land out of order or be lost.
    auto flush = [&] {
        if (!path.empty()) out += "<path stroke=\"" + path_colour + "\" d=\"" + path + "\"/>\n";
        path.clear();
    };
    auto stroke = [&](std::uint8_t index, const std::string& d) {
        const std::string c = colour(palette, index);
        // The flush has to come before path_colour changes, because the pending path is written in
        // the old colour.
        if (c != path_colour) flush();
        path_colour = c;
        path += d;
    };
    auto point = [&](std::uint8_t index, long x, long y) {
        stroke(index, "M" + std::to_string(x) + " " + std::to_string(y) + ".5h1");
    };
    for (const Shape& s : shapes_) {
        if (s.kind == Kind::Point && finite({s.x, s.y})) {
            point(s.colour, pixel(s.x), pixel(s.y));
        } else if (s.kind == Kind::Line && finite({s.x, s.y, s.x2, s.y2})) {
            // A line whose ends round to the same pixel has no length, so it is drawn as a point.
            if (pixel(s.x) == pixel(s.x2) && pixel(s.y) == pixel(s.y2)) point(s.colour, pixel(s.x), pixel(s.y));
            else stroke(s.colour, "M" + centre(s.x) + " " + centre(s.y) + "L" + centre(s.x2) + " " + centre(s.y2));
        } else if (s.kind == Kind::Arc && finite({s.x, s.y, s.radius, s.ratio, s.start, s.end})) {
            const double cx = pixel(s.x) + 0.5, cy = pixel(s.y) + 0.5;
            // The sign of a radius is dropped and its size capped at 4096. The ratio scales the
            // height alone: radius 100 with ratio 0.5 gives rx = 100 and ry = 50.
            const long rx = std::min(std::labs(pixel(s.radius)), 4096L);
            const long ry = std::min(std::labs(pixel(s.radius * s.ratio)), 4096L);
            if (rx == 0 || ry == 0) {  // a flat ellipse is a line through the centre
                stroke(s.colour, "M" + number(cx - rx) + " " + number(cy) + "H" + number(cx + rx) + "M" + number(cx) +
                                     " " + number(cy - ry) + "V" + number(cy + ry));
                continue;
            }
            const double turn = 2 * std::numbers::pi;
            double sweep = s.end - s.start;
            // Angles are fractions of a turn, and an arc may pass through 0: from 0.75 to 0.25 the
            // difference is -0.5, which becomes a sweep of 0.5.
            if (sweep < 0) sweep += 1;
            const bool whole = s.end - s.start >= 1 || (s.start <= 0 && s.end >= 1);
            auto at = [&](double fraction) {
                // The sine is subtracted because y grows downwards, so 0.25 is the top of the
                // ellipse and angles run anticlockwise.
                return number(cx + rx * std::cos(turn * fraction)) + " " + number(cy - ry * std::sin(turn * fraction));
            };
            const std::string radii = "A" + std::to_string(rx) + " " + std::to_string(ry) + " 0 ";
            if (whole) {
                // An SVG arc that ends where it starts draws nothing, so a whole ellipse is made
                // of two halves.
                stroke(s.colour, "M" + at(0) + radii + "1 0 " + at(0.5) + radii + "1 0 " + at(0));
            } else {
                // The first flag picks the longer way round for more than half a turn: from 0.25
                // to 0 the sweep is 0.75 and the flag is 1. The second, 0, keeps the arc
                // anticlockwise.
                stroke(s.colour, "M" + at(s.start) + radii + (sweep > 0.5 ? "1" : "0") + " 0 " + at(s.end));
            }
        } else if (s.kind == Kind::Symbol && finite({s.x, s.y}) && s.magnification >= 1) {
            // Text is an element of its own, so strokes drawn earlier must be written out first to
            // stay beneath it.
            flush();
            std::string utf8;
            int cells = 0;
            // next_char moves pos past each character, one byte or two, so the loop has no step of
            // its own.
            for (std::size_t pos = 0; pos < s.text.size();) {
                const SjisChar ch = next_char(s.text, pos);
                append_xml_text(utf8, unicode_of(ch.code));
                cells += ch.cells;
            }
            out += text_element(pixel(s.x), pixel(s.y), cells, std::min(s.magnification, 64), colour(palette, s.colour), utf8);
        }
    }
    flush();
    if (look.text) {
        for (int row = 0; row < kTextRows; ++row) {
            // The look is asked about the row's first screen line, not its row number.
            if (!look.shows_text_at(row * kScreenHeight / kTextRows)) continue;
            for (int column = 0; column < kTextColumns;) {
                const Cell& first = text_.cell(column, row);
                const bool reverse = first.attribute == kAttributeReverse;
                const bool blank = first.code == ' ' && first.part == Cell::Part::Single;
                int end = column;
                std::string utf8;
                // A run grows while colour, reversal and blankness all stay the same, so each run
                // needs one element at most for its background and one for its text.
                for (; end < kTextColumns; ++end) {
                    const Cell& cell = text_.cell(end, row);
                    const bool cell_blank = cell.code == ' ' && cell.part == Cell::Part::Single;
                    if (cell.colour != first.colour || (cell.attribute == kAttributeReverse) != reverse || cell_blank != blank)
                        break;
                    // The second half of a wide character adds no text but still counts towards
                    // the run's width, which keeps textLength right.
                    if (cell.part != Cell::Part::Trail) append_xml_text(utf8, unicode_of(cell.code));
                }
                if (end == column) ++end;  // a trail cell alone
                const std::string ink = colour(palette, look.dark_text ? 15 : first.colour);
                // Reversed text is a filled box with the letters in colour 0 on top, so the box
                // must be written first. A blank run gives the box alone if reversed, and
                // otherwise nothing.
                if (reverse)
                    out += "<rect x=\"" + std::to_string(column * 8) + "\" y=\"" + std::to_string(row * 16) + "\" width=\"" +
                           std::to_string((end - column) * 8) + "\" height=\"16\" fill=\"" + ink + "\"/>\n";
                if (!blank) out += text_element(column * 8, row * 16, end - column, 1, reverse ? colour(palette, 0) : ink, utf8);
                column = end;
            }
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace soridora
