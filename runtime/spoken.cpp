#include "spoken.h"

#include "charset.h"

namespace soridora {
namespace {

// The rows' text from the cells `taken` keeps, blanks at the ends of each row
// dropped and rows with nothing left out, one line each.
template <typename Keep>
std::string rows_text(const TextGrid& text, Keep taken) {
    std::string out;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        std::size_t kept = 0;  // the length of the line up to its last character that is not blank
        for (int column = 0; column < kTextColumns; ++column) {
            const Cell& cell = text.cell(column, row);
            if (cell.part == Cell::Part::Trail || !taken(cell)) continue;
            const std::uint32_t scalar = unicode_of(cell.code);
            if (scalar == 0) continue;
            if (line.empty() && (scalar == ' ' || scalar == 0x3000)) continue;
            append_utf8(line, scalar);
            if (scalar != ' ' && scalar != 0x3000) kept = line.size();
        }
        line.resize(kept);
        if (line.empty()) continue;
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

std::string spoken_text(const TextGrid& text) {
    std::string highlighted = rows_text(text, [](const Cell& cell) { return cell.attribute == kAttributeReverse; });
    if (!highlighted.empty()) return highlighted;
    return rows_text(text, [](const Cell&) { return true; });
}

}  // namespace soridora
