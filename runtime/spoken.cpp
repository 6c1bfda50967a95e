#include "spoken.h"

#include <algorithm>
#include <cstdint>

#include "charset.h"

namespace soridora {
namespace {

bool is_kana(std::uint32_t scalar) { return scalar >= 0x3041 && scalar <= 0x30FF; }

bool is_blank(std::uint32_t scalar) { return scalar == ' ' || scalar == 0x3000; }

// A character as a reader should say it: the full-width minus after kana is
// the long vowel mark it stands for on this screen, the full-width comma the
// Japanese one, arrows the directions they name, other full-width letters and
// signs their plain twins; lines, blocks and shapes are left out (0).
std::uint32_t said_as(std::uint32_t scalar, std::uint32_t before) {
    if (scalar == 0xFF0D && (is_kana(before) || before == 0x30FC)) return 0x30FC;  // ー
    if (scalar == 0xFF0C) return 0x3001;                                          // 、
    if (scalar == 0x3000) return ' ';
    if (scalar >= 0xFF01 && scalar <= 0xFF5E) return scalar - 0xFEE0;
    switch (scalar) {
        case 0x2190: return 0x5DE6;  // ← 左
        case 0x2191: return 0x4E0A;  // ↑ 上
        case 0x2192: return 0x53F3;  // → 右
        case 0x2193: return 0x4E0B;  // ↓ 下
        default: break;
    }
    if (scalar >= 0x2500 && scalar <= 0x25FF) return 0;
    return scalar;
}

// The runs of cells that `taken` keeps in one row, as read: each run starts
// at its first character that is not blank and ends at its last.
template <typename Keep>
void row_runs(const TextGrid& text, int row, Keep taken, auto&& found) {
    std::string run;
    int start = -1;
    std::size_t kept = 0;  // the length of the run up to its last character that is not blank
    std::uint32_t before = 0;
    const auto end_run = [&] {
        run.resize(kept);
        if (!run.empty()) found(start, run);
        run.clear(), start = -1, kept = 0, before = 0;
    };
    for (int column = 0; column < kTextColumns; ++column) {
        const Cell& cell = text.cell(column, row);
        if (cell.part == Cell::Part::Trail) continue;
        if (!taken(cell)) {
            end_run();
            continue;
        }
        const std::uint32_t scalar = unicode_of(cell.code);
        const std::uint32_t said = scalar ? said_as(scalar, before) : 0;
        before = scalar;
        if (said == 0 || (run.empty() && is_blank(said))) continue;
        if (start < 0) start = column;
        append_utf8(run, said);
        if (!is_blank(said)) kept = run.size();
    }
    end_run();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

std::string SpokenText::at_key_wait(const TextGrid& text) {
    std::vector<Item> highlighted;
    for (int row = 0; row < kTextRows; ++row)
        row_runs(text, row, [](const Cell& cell) { return cell.attribute == kAttributeReverse; },
                 [&](int column, const std::string& run) { highlighted.push_back({row, column, run}); });
    if (!highlighted.empty()) {
        std::vector<std::string> lines;
        for (const Item& item : highlighted)
            if (std::find(highlighted_.begin(), highlighted_.end(), item) == highlighted_.end()) lines.push_back(item.text);
        highlighted_ = std::move(highlighted);
        return joined(lines);
    }
    highlighted_.clear();
    std::vector<std::string> lines;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        row_runs(text, row, [](const Cell&) { return true; }, [&](int, const std::string& run) { line = run; });
        if (!line.empty()) lines.push_back(line);
    }
    return joined(lines);
}

}  // namespace soridora
